#include "screens/lobby/LobbyLinks.h"

#include "data/DataManager.h"
#include "host/Device.h"
#include "net/NetworkManager.h"
#include "platform/EventManager.h"
#include "platform/LocalPushManager.h"
#include "story/EpisodeManager.h"

namespace {

// What the lobby asks of the game's managers.
class ManagerLinks final : public LobbyLinks {
 public:
  void PlayEpisode(int episodeIndex) override { EpisodeManager::Instance().PlayEpisode(episodeIndex); }
  const DirectionSEQData* GetEpisodeData(int episodeIndex) override {
    return EpisodeManager::Instance().GetEpisodeData(episodeIndex);
  }
  void ReqMainEpisodeReward(int rewardCount, const ItemData& reward, std::function<void()> callback) override {
    NetworkManager::Instance().ReqMainEpisodeReward(rewardCount, reward, std::move(callback));
  }
  void ScheduleNotification(const std::string& title, const std::string& text, int id, int seconds) override {
    LocalPushManager::Instance().LocalPushSetting(title, text, id, seconds);
  }
  void CancelNotification(int id) override { LocalPushManager::Instance().LocalPushCancel(id); }
  void ClickButton(std::string_view button) override { EventManager::Instance().ClickButton(std::string(button)); }
  void UserLoginStep(std::string_view step) override { EventManager::Instance().UserLoginStep(std::string(step)); }
  void SavePlayTime(bool hasFocus) override { EventManager::Instance().SavePlayTime(hasFocus); }
  void Quit() override { host::Device::Quit(); }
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
