#include "platform/AdjustManager.h"

#include <fmt/format.h>
#include <boost/json/serialize.hpp>

#include "host/json/Enum.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AttributionSdk.h"

AdjustSetting AdjustSetting::Load() { return PlatformSettings::Section<AdjustSetting>("adjust"); }

void AdjustManager::Initialization() {
  const AdjustSetting setting = AdjustSetting::Load();
  standin::AttributionSdk::Main().Start(
      {setting.m_AppToken, setting.m_IsSandboxMode, std::string(host::json::EnumName(setting.m_LogLevel))});
  m_Initialized = true;
}

void AdjustManager::Event(std::string eventName, boost::json::object dicParam, bool isImmediate) {
  AdjustEventData data{std::move(eventName), std::move(dicParam)};
  if (isImmediate)
    Send(data);
  else
    m_QueueOfEvent.push_back(std::move(data));
}

void AdjustManager::OnUpdate(float dt) {
  if (m_QueueOfEvent.empty()) return;
  m_Tick += dt;
  if (m_Tick < kLOG_INTERVAL_SEC) return;
  // The surplus is kept: a tick of 0.16 plus a frame of 0.05 gives 0.21, one event leaves and
  // 0.044 remains.
  m_Tick -= kLOG_INTERVAL_SEC;
  const AdjustEventData data = std::move(m_QueueOfEvent.front());
  m_QueueOfEvent.pop_front();
  Send(data);
}

namespace {

std::string AsText(const boost::json::value& value) {
  // Strings are passed bare because serialize would put quotes around them, and doubles go through
  // fmt because serialize writes 1.5 as 1.5E0.
  if (value.is_string()) return std::string(value.as_string());
  if (value.is_double()) return fmt::format("{}", value.as_double());
  return boost::json::serialize(value);
}

}  // namespace

void AdjustManager::Send(const AdjustEventData& data) {
  standin::AttributionSdk::Parameters parameters;
  for (const auto& [key, value] : data.ARGS) parameters.emplace_back(std::string(key), AsText(value));
  standin::AttributionSdk::Main().TrackEvent(data.NAME, parameters);
}

void AdjustManager::DisposeObject() {
  m_QueueOfEvent.clear();
  m_Tick = 0;
  SingletonSceneObject::DisposeObject();
}
