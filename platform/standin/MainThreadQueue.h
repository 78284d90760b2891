#pragma once
// Where the platform stand-ins hand their answers to the game: an answer posted now runs on a
// later frame, from the game's own thread, never from inside the call that asked for it, the
// way the real SDKs call back. Worker threads may post too.
#include <functional>
#include <mutex>
#include <vector>

namespace standin {

class MainThreadQueue {
 public:
  static MainThreadQueue& Main();

  // Runs `answer` on the first Pump that starts after this call.
  void Post(std::function<void()> answer);
  // Runs what was posted before this call; answers posted while it runs wait for the next one.
  // Called once a frame (by the platform pump of the scene) and by tests.
  void Pump();
  // Drops what is waiting (tests, and a fresh process state).
  void Clear();
  bool Empty() const;

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::function<void()>> m_Waiting;
};

}  // namespace standin
