#pragma once

// Keeps a repeated log line from flooding the log: one line per kind per interval, and the next
// line that is let through says how many were left out in between.

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

class LogLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LogLimiter(Clock::duration interval = std::chrono::seconds(1)) : interval_(interval) {}

  // Logs `line` at `level` unless a line of the same kind went out less than an interval ago.
  void Log(spdlog::level::level_enum level, const std::string& kind, const std::string& line) {
    std::uint64_t dropped = 0;
    {
      std::lock_guard lock(mutex_);
      Kind& entry = kinds_[kind];
      const Clock::time_point now = Clock::now();
      if (entry.logged && now - entry.last < interval_) {
        ++entry.dropped;
        return;
      }
      entry.logged = true;
      entry.last = now;
      dropped = entry.dropped;
      entry.dropped = 0;
    }
    if (dropped == 0) {
      spdlog::log(level, "{}", line);
    } else {
      spdlog::log(level, "{} ({} more like it left out)", line, dropped);
    }
  }

 private:
  struct Kind {
    bool logged = false;
    Clock::time_point last;
    std::uint64_t dropped = 0;
  };

  Clock::duration interval_;
  std::mutex mutex_;
  std::map<std::string, Kind> kinds_;
};

}  // namespace server
