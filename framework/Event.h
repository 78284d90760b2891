#pragma once
// A list of subscribers called in the order they subscribed. Subscribing gives a token that
// unsubscribes. Raising walks a copy, so a handler may subscribe or unsubscribe.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Farlane {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;
  Token Add(std::function<void(Args...)> fn) {
    m_List.push_back({++m_Next, std::move(fn)});
    return m_Next;
  }
  void Remove(Token token) {
    std::erase_if(m_List, [token](const auto& e) { return e.first == token; });
  }
  void Clear() { m_List.clear(); }
  bool empty() const { return m_List.empty(); }
  void Raise(Args... args) const {
    if (m_List.empty()) return;
    const auto copy = m_List;
    for (const auto& [token, fn] : copy) fn(args...);
  }

 private:
  std::vector<std::pair<Token, std::function<void(Args...)>>> m_List;
  Token m_Next = 0;
};

}  // namespace Farlane
