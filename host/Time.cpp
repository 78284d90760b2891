#include "host/Time.h"

#include <chrono>

namespace host {

namespace {
std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SteadyClock::SteadyClock() : m_StartNs(SteadyNs()) {}

// Subtracts as whole nanoseconds before converting, so a large clock origin costs no precision.
double SteadyClock::Now() const { return static_cast<double>(SteadyNs() - m_StartNs) * 1e-9; }

}  // namespace host
