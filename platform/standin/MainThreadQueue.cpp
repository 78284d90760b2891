/*
 * Collects callbacks under a mutex until Pump takes the whole batch and runs it in the order
 * posted.
 */
#include "platform/standin/MainThreadQueue.h"

namespace standin {

MainThreadQueue& MainThreadQueue::Main() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> answer) {
  const std::lock_guard lock(m_Mutex);
  m_Waiting.push_back(std::move(answer));
}

void MainThreadQueue::Pump() {
  std::vector<std::function<void()>> due;
  {
    // The lock ends before the answers run, because an answer that calls Post would otherwise lock
    // the same mutex twice.
    const std::lock_guard lock(m_Mutex);
    due.swap(m_Waiting);
  }
  for (std::function<void()>& answer : due)
    if (answer) answer();
}

void MainThreadQueue::Clear() {
  const std::lock_guard lock(m_Mutex);
  m_Waiting.clear();
}

bool MainThreadQueue::Empty() const {
  const std::lock_guard lock(m_Mutex);
  return m_Waiting.empty();
}

}  // namespace standin
