#pragma once
// Tells the server once a minute that the player is active, while the server data asks for it.
// It checks every second; one report is in flight at a time and a failed one is tried again at
// the next check.
#include <cstdint>

#include "framework/Singleton.h"
#include "host/Routine.h"

class ActiveUserTracker : public Farlane::SingletonSceneObject<ActiveUserTracker> {
 public:
  static constexpr std::int64_t kREPORT_INTERVAL_MS = 60'000;

  void OnUpdate(float dt) override;
  // One check now (the title's first one, when it opens the lobby).
  void Check();
  bool IsReporting() const { return m_IsNetworkConnect; }

 private:
  host::Routine Report(std::int64_t dt);

  float m_Tick = 0;
  bool m_IsNetworkConnect = false;
};
