#pragma once
// How long a run may last (--max-seconds). It is spent only once both the game's clock and the
// real clock have passed it: headless, the game's clock steps 1/60 s a frame without waiting,
// so it runs far ahead of a server that answers in real time, while a real-time limit alone
// would let a game that races on without a server go on for ever.
#include <chrono>
#include <functional>

class RunBudget {
 public:
  // Real seconds since some fixed point.
  using RealClock = std::function<double()>;

  // 0 or less: no limit.
  explicit RunBudget(double seconds, RealClock realSeconds = SteadySeconds())
      : m_Seconds(seconds), m_RealSeconds(std::move(realSeconds)), m_RealStart(m_RealSeconds()) {}

  bool Spent(double gameSeconds) const {
    return m_Seconds > 0 && gameSeconds >= m_Seconds && m_RealSeconds() - m_RealStart >= m_Seconds;
  }

  static RealClock SteadySeconds() {
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  }

 private:
  double m_Seconds;
  RealClock m_RealSeconds;
  double m_RealStart;
};
