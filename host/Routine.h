#pragma once
// Frame routines: C++20 coroutines that wait across frames.
//
//   host::Routine Blink(Widget* w) {
//     while (true) { w->SetAlpha(0); co_await host::Seconds{0.5f}; w->SetAlpha(1); co_await host::NextFrame{}; }
//   }
//   component->StartRoutine(Blink(w));
//
// A routine belongs to the component that started it: it stops when that component is destroyed
// or its object is deactivated, so a stale continuation never runs over a new screen. A routine
// runs at once up to its first wait when it is started, then is resumed by the frame loop.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace host {

using RoutineId = std::uint64_t;

struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, Until, Signal, Child } kind = Kind::None;
  std::uint64_t frame = 0;  // the frame in which the wait began
  double until = 0;         // Seconds: scaled time; RealSeconds: real time
  std::function<bool()> predicate;
  std::shared_ptr<const bool> signal;  // Signal: set by whoever answers
  RoutineId child = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool failed = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_Handle(h) {}
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle Release() { return std::exchange(m_Handle, {}); }
  explicit operator bool() const { return static_cast<bool>(m_Handle); }

  // Awaiting a routine inside another one runs it as a child of the same owner and resumes the
  // parent when the child ends.
  bool await_ready() const noexcept { return !m_Handle; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle m_Handle;
};

// Resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of frame time (scaled, virtual in headless runs) have passed.
struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of real time have passed.
struct RealSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume on the first frame at which the predicate holds (checked from the next frame on).
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume on the first frame after the flag was set (host::Answer sets it from a callback).
struct Signal {
  std::shared_ptr<const bool> raised;
  bool await_ready() const noexcept { return raised && *raised; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace host
