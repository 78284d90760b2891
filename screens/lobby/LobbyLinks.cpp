#include "screens/lobby/LobbyLinks.h"

#include <concepts>
#include <optional>
#include <vector>

#include "data/DataManager.h"
#include "host/Device.h"
#include "host/Log.h"
#include "net/NetworkManager.h"
#include "platform/LocalPushManager.h"
#include "story/EpisodeManager.h"
#if __has_include("platform/EventManager.h")
#include "platform/EventManager.h"
#define LOBBY_HAS_EVENT_MANAGER 1
#endif

namespace {

// The episode manager, the story requests and the notification bridge are written beside the
// lobby; each call binds to its manager as soon as the manager offers it, and until then says
// in the log what could not be done, so the lobby builds and runs at every step.
template <class M>
concept PlaysEpisodes = requires(M& m, int index) { m.PlayEpisode(index); };
template <class M>
concept FindsEpisodeRows = requires(M& m, int index) {
  { m.GetEpisodeData(index) } -> std::convertible_to<const DirectionSEQData*>;
};
template <class M>
concept FindsEpisodeCopies = requires(M& m, int index) {
  { *m.GetEpisodeData(index) } -> std::convertible_to<const DirectionSEQData&>;
  static_cast<bool>(m.GetEpisodeData(index));
};
template <class M>
concept GrantsEpisodeRewards = requires(M& m, int count, const ItemData& reward, std::function<void()> cb) {
  m.ReqMainEpisodeReward(count, reward, cb);
};
template <class M>
concept SchedulesLocalPushes = requires(M& m, std::string s, int n) {
  m.LocalPushSetting(s, s, n, n);
  m.LocalPushCancel(n);
};

class ManagerLinks final : public LobbyLinks {
 public:
  void PlayEpisode(int episodeIndex) override { Play(EpisodeManager::Instance(), episodeIndex); }

  const DirectionSEQData* GetEpisodeData(int episodeIndex) override {
    return Row(EpisodeManager::Instance(), episodeIndex);
  }

  void ReqMainEpisodeReward(int rewardCount, const ItemData& reward, std::function<void()> callback) override {
    Reward(NetworkManager::Instance(), rewardCount, reward, std::move(callback));
  }

  void ScheduleNotification(const std::string& title, const std::string& text, int id, int seconds) override {
    Schedule(LocalPushManager::Instance(), title, text, id, seconds);
  }
  void CancelNotification(int id) override { Cancel(LocalPushManager::Instance(), id); }

  void ClickButton(std::string_view button) override {
#ifdef LOBBY_HAS_EVENT_MANAGER
    EventManager::Instance().ClickButton(std::string(button));
#else
    host::log::Debug("lobby: button '{}' (no journey reports yet)", button);
#endif
  }
  void UserLoginStep(std::string_view step) override {
#ifdef LOBBY_HAS_EVENT_MANAGER
    EventManager::Instance().UserLoginStep(std::string(step));
#else
    host::log::Debug("lobby: login step '{}' (no journey reports yet)", step);
#endif
  }
  void SavePlayTime(bool hasFocus) override {
#ifdef LOBBY_HAS_EVENT_MANAGER
    EventManager::Instance().SavePlayTime(hasFocus);
#else
    host::log::Debug("lobby: play time not saved (focus {})", hasFocus);
#endif
  }
  void Quit() override { host::Device::Quit(); }

 private:
  template <class M>
  static void Play(M& manager, int episodeIndex) {
    if constexpr (PlaysEpisodes<M>)
      manager.PlayEpisode(episodeIndex);
    else
      host::log::Error("lobby: episode {} cannot start: the episode manager does not play episodes", episodeIndex);
  }

  template <class M>
  const DirectionSEQData* Row(M& manager, int episodeIndex) {
    if constexpr (FindsEpisodeRows<M>) {
      return manager.GetEpisodeData(episodeIndex);
    } else if constexpr (FindsEpisodeCopies<M>) {
      auto row = manager.GetEpisodeData(episodeIndex);
      if (!row) return nullptr;
      m_Copy = *row;
      return &*m_Copy;
    } else {
      if (!m_Table) m_Table = DataManager::LoadTable<DirectionSEQData>("DIRECTION_SEQ");
      for (const DirectionSEQData& r : *m_Table)
        if (r.INDEX == episodeIndex) return &r;
      return nullptr;
    }
  }

  template <class M>
  static void Reward(M& manager, int rewardCount, const ItemData& reward, std::function<void()> callback) {
    if constexpr (GrantsEpisodeRewards<M>)
      manager.ReqMainEpisodeReward(rewardCount, reward, std::move(callback));
    else
      host::log::Error("lobby: the episode reward {} x{} stays pending: no reward request", reward.ITEM_CODE, reward.QTY);
  }

  template <class M>
  static void Schedule(M& manager, const std::string& title, const std::string& text, int id, int seconds) {
    if constexpr (SchedulesLocalPushes<M>)
      manager.LocalPushSetting(title, text, id, seconds);
    else
      host::log::Warn("lobby: reminder {} in {} s not scheduled: no notification service", id, seconds);
  }
  template <class M>
  static void Cancel(M& manager, int id) {
    if constexpr (SchedulesLocalPushes<M>)
      manager.LocalPushCancel(id);
    else
      host::log::Debug("lobby: reminder {} not cancelled: no notification service", id);
  }

  std::optional<DirectionSEQData> m_Copy;
  std::optional<std::vector<DirectionSEQData>> m_Table;
};

std::unique_ptr<LobbyLinks>& Slot() {
  static std::unique_ptr<LobbyLinks> links;
  return links;
}

}  // namespace

LobbyLinks& LobbyLinks::Instance() {
  if (!Slot()) Slot() = std::make_unique<ManagerLinks>();
  return *Slot();
}

void LobbyLinks::Install(std::unique_ptr<LobbyLinks> links) { Slot() = std::move(links); }
