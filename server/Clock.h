#pragma once
// The server's wall clock in milliseconds since 1970-01-01 UTC, the unit of every stored time.
#include <chrono>
#include <cstdint>

namespace server {

inline std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace server
