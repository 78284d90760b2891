#pragma once
// How long a request to the outside (the backend, the content server) may take: in all, and
// with no byte arriving (a stalled transfer). A request past either has failed. Settings
// "net.timeout_s" and "net.stall_timeout_s".
#include <algorithm>

#include "host/Settings.h"

namespace host {

struct RequestTimeouts {
  long totalSeconds = 60;
  long stallSeconds = 15;
};

inline RequestTimeouts ReadRequestTimeouts() {
  RequestTimeouts timeouts;
  const Settings& settings = Settings::Main();
  if (const auto total = settings.GetInt("net.timeout_s"); total && *total > 0)
    timeouts.totalSeconds = static_cast<long>(std::min<std::int64_t>(*total, 86400));
  if (const auto stall = settings.GetInt("net.stall_timeout_s"); stall && *stall > 0)
    timeouts.stallSeconds = static_cast<long>(std::min<std::int64_t>(*stall, 86400));
  return timeouts;
}

}  // namespace host
