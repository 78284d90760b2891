#pragma once
// A one-shot answer that a frame routine waits for: a server call's result, a pop-up's button, the
// end of an animation. Hand `Callback()` to whatever answers through a callable, then `co_await`
// the answer; the routine resumes on the frame after the callback ran, with its arguments:
//
//   host::Answer<bool> sent;
//   NetworkManager::Instance().ReqEpisodeUpdate(episode, sent.Callback());
//   if (!co_await sent) co_return;
//   host::Answer<> closed;
//   popUp->SetCallback(closed.Callback());
//   co_await closed;
//
// Only the first call of the callback counts. The routine still belongs to its component: when the
// component goes first, a late answer lands in the shared slot and resumes nothing.
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/Routine.h"

namespace host {

namespace detail {
// What `co_await` yields: nothing, the one argument, or a tuple of them.
template <class... Args>
struct AnswerValue {
  using type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct AnswerValue<> {
  using type = std::tuple<>;
};
template <class Arg>
struct AnswerValue<Arg> {
  using type = std::decay_t<Arg>;
};
}  // namespace detail

template <class... Args>
class Answer {
 public:
  using Value = typename detail::AnswerValue<Args...>::type;

  Answer() : m_Slot(std::make_shared<Slot>()) {}

  // The callable to hand over. It may outlive the routine; it only fills the shared slot.
  auto Callback() const {
    return [slot = m_Slot](Args... args) {
      if (slot->raised) return;
      slot->value.emplace(std::forward<Args>(args)...);
      slot->raised = true;
    };
  }

  bool Arrived() const { return m_Slot->raised; }

  bool await_ready() const noexcept { return Arrived(); }
  void await_suspend(Routine::Handle h) const {
    // The wait shares the slot's ownership through its flag, so a late answer never dangles.
    Signal{std::shared_ptr<const bool>(m_Slot, &m_Slot->raised)}.await_suspend(h);
  }
  auto await_resume() {
    if constexpr (sizeof...(Args) == 0)
      return;
    else
      return std::move(*m_Slot->value);
  }

 private:
  struct Slot {
    std::optional<Value> value;
    bool raised = false;
  };
  std::shared_ptr<Slot> m_Slot;
};

}  // namespace host
