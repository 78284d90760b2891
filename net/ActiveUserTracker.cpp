/*
 * Gathers frame time into one-second ticks, and a tick's check starts a report coroutine once the
 * stored activity time is old enough. The check raises the in-flight flag and the coroutine lowers
 * it.
 */
#include "net/ActiveUserTracker.h"

#include <memory>
#include <string>

#include <boost/json/object.hpp>

#include "data/DataManager.h"
#include "platform/FirebaseManager.h"
#include "platform/standin/CloudSdk.h"

void ActiveUserTracker::OnUpdate(float dt) {
  m_Tick += dt;
  if (m_Tick < 1) return;
  // Subtracting keeps the remainder. A 3.5-second frame checks once and leaves 2.5 for the next
  // frames.
  m_Tick -= 1;
  Check();
}

void ActiveUserTracker::Check() {
  DataManager& data = DataManager::Instance();
  const ServerData* server = data.GetServerData();
  const UserData* user = data.GetUserData();
  if (m_IsNetworkConnect || !server || !server->ACTIVE_USER_TACKING || !user) return;
  const std::int64_t dt = data.GetCurrentUTCTime();
  if (dt - user->ACTIVE_DT < kREPORT_INTERVAL_MS) return;
  m_IsNetworkConnect = true;
  StartRoutine(Report(dt));
}

host::Routine ActiveUserTracker::Report(std::int64_t dt) {
  struct State {
    bool done = false;
    bool isError = false;
  };
  auto state = std::make_shared<State>();
  boost::json::object dic{{"UUID", FirebaseManager::Instance().GetUUID()}, {"PACKET", std::to_string(dt)}};
  standin::CloudSdk::Main().CallFunction("onUpdateActiveDT", dic, [state](const std::string& error, const std::string&) {
    state->done = true;
    state->isError = !error.empty();
  });
  while (!state->done) co_await host::NextFrame{};
  m_IsNetworkConnect = false;
  if (state->isError) co_return;
  // Moves only after a success, so a failed report leaves the old time and the next check is due
  // at once.
  if (UserData* user = DataManager::Instance().GetUserData()) user->ACTIVE_DT = dt;
}
