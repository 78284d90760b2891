/*
 * Records attribution calls as JSON lines behind one flag: Start sets the flag and the environment
 * name that TrackEvent puts on each event, so events that come before a successful Start are
 * dropped.
 */
#include "platform/standin/AttributionSdk.h"

#include "host/Log.h"

namespace standin {

AttributionSdk& AttributionSdk::Main() {
  static AttributionSdk sdk;
  return sdk;
}

void AttributionSdk::Start(const AttributionConfig& config) {
  if (config.appToken.empty()) {
    m_Enabled = false;
    host::log::Warn("attribution: no application token is set (platform settings \"adjust\"); events are not sent");
    return;
  }
  m_Enabled = true;
  m_Environment = config.sandbox ? "sandbox" : "production";
  // The token identifies the game to the service; the log keeps only whether one was given.
  m_Log.Append({{"kind", "start"}, {"environment", m_Environment}, {"log_level", config.logLevel}});
}

void AttributionSdk::TrackEvent(std::string_view eventToken, const Parameters& callbackParameters) {
  if (!m_Enabled) return;
  boost::json::object parameters;
  // A key given twice keeps its last value: ("a", "1") followed by ("a", "2") logs {"a": "2"}.
  for (const auto& [key, value] : callbackParameters) parameters[key] = value;
  m_Log.Append({{"kind", "event"},
                {"environment", m_Environment},
                {"event_token", eventToken},
                {"callback_parameters", std::move(parameters)}});
}

}  // namespace standin
