#pragma once
// Frame time, scaled time and monotonic real time. The headless driver advances a virtual
// clock by a fixed step, so runs are exact and as fast as the machine allows.
#include <cstdint>

namespace host {

struct Time {
  float deltaTime = 0;  // frame time of the current frame, seconds
  double time = 0;      // sum of frame times since start
  double realTime = 0;  // monotonic real time since start (virtual in headless runs)
  std::uint64_t frameCount = 0;
};

// A monotonic clock: the steady clock, or a virtual one stepped by the driver.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds since the clock started
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double Now() const override;

 private:
  std::int64_t m_StartNs;
};

class VirtualClock final : public Clock {
 public:
  double Now() const override { return m_Now; }
  void Advance(double seconds) { m_Now += seconds; }

 private:
  double m_Now = 0;
};

}  // namespace host
