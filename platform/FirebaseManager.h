#pragma once
// The cloud backend's manager. For now only what the boot asks of it: creating itself and the
// dependency check, answered on the main thread on a later frame tick. The stand-in's answer
// is the setting "platform.cloud.dependencies" ("ok", the default, or "fail").
#include <functional>

#include "framework/Singleton.h"

class FirebaseManager : public Farlane::SingletonSceneObject<FirebaseManager> {
 public:
  void Initialization();
  void CheckAndFixDependenciesAsync(std::function<void(bool)> callback);
  void OnUpdate(float dt) override;

  bool IsInitialized() const { return m_Initialized; }

 private:
  enum class Check { None, Running, Done };
  bool m_Initialized = false;
  Check m_Check = Check::None;
  bool m_CheckResult = false;  // set when the check completes; read on the next tick
  std::function<void(bool)> m_CheckCallback;
};

// Starts the host's online services (environment "production"); nothing waits for it.
class HostServicesInitializer : public Farlane::SingletonSceneObject<HostServicesInitializer> {
 public:
  void Initialization();
  bool IsStarted() const { return m_Started; }

 private:
  bool m_Started = false;
};
