#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace server {

// Counters shown on /metrics.
struct Metrics {
  std::atomic<std::uint64_t> requests{0};
  std::atomic<std::uint64_t> updates{0};
  std::atomic<std::uint64_t> commits{0};
  std::atomic<std::uint64_t> errors{0};

  std::string Text() const;
};

}  // namespace server
