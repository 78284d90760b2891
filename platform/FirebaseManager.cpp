#include "platform/FirebaseManager.h"

#include "host/Log.h"
#include "host/Settings.h"

void FirebaseManager::Initialization() { m_Initialized = true; }

void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void(bool)> callback) {
  m_CheckCallback = std::move(callback);
  // The stand-in completes at once; the answer is handed over on the next frame tick, as the
  // real check completes on another thread.
  m_CheckResult = host::Settings::Main().GetString("platform.cloud.dependencies").value_or("ok") != "fail";
  m_Check = Check::Running;
}

void FirebaseManager::OnUpdate(float) {
  if (m_Check != Check::Running) return;
  m_Check = Check::Done;
  if (!m_CheckResult) host::log::Error("cloud backend: the dependency check failed");
  if (auto cb = std::move(m_CheckCallback)) cb(m_CheckResult);
}

void HostServicesInitializer::Initialization() {
  if (m_Started) return;
  m_Started = true;
  host::log::Debug("host services: starting (environment \"production\")");
}
