#pragma once
// The attribution SDK as it runs here: starting it and every event it would send go to the
// event log "attribution" (platform/standin/EventLog.h). An empty application token disables
// sending, with one warning, the way the real SDK refuses to start without one.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/standin/EventLog.h"

namespace standin {

struct AttributionConfig {
  std::string appToken;
  bool sandbox = false;
  std::string logLevel;
};

class AttributionSdk {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static AttributionSdk& Main();

  void Start(const AttributionConfig& config);
  bool IsEnabled() const { return m_Enabled; }
  // Sends one event with its callback parameters; dropped while the SDK is not enabled.
  void TrackEvent(std::string_view eventToken, const Parameters& callbackParameters);

  const EventLog& Log() const { return m_Log; }
  // Forgets the start (tests, a fresh process state); the log file stays.
  void Reset() {
    m_Enabled = false;
    m_Environment.clear();
  }

 private:
  EventLog m_Log{"attribution"};
  bool m_Enabled = false;
  std::string m_Environment;
};

}  // namespace standin
