/*
 * Routes the lobby's requests to the game's singleton managers through one replaceable object.
 * Most methods only forward their arguments, so results and timing are those of the manager behind
 * them; the tutorial methods hold the little logic there is. The object sits in a single slot that
 * Instance fills on demand and Install overwrites. Callers should therefore ask Instance each time
 * rather than keep the reference.
 */
#include "screens/lobby/LobbyLinks.h"

#include "data/DataManager.h"
#include "host/Device.h"
#include "net/NetworkManager.h"
#include "host/Log.h"
#include "platform/EventManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "platform/LocalPushManager.h"
#include "platform/TapjoyManager.h"
#include "screens/placeholder/UIPlaceholder.h"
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
  void ReqQuestUpdate(std::function<void()> callback) override {
    NetworkManager::Instance().ReqQuestUpdate(std::move(callback));
  }
  void ReqMiniGameReward(int itemCode, int qty, std::function<void()> callback) override {
    NetworkManager::Instance().ReqMiniGameReward(itemCode, qty, std::move(callback));
  }
  void ReqFreeChargeRubies(int qty) override {
    // Uses the general item update, with FREE_CHARGE as the logged reason. It takes no callback,
    // so the caller is not told here when the rubies are booked.
    NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, static_cast<int>(kITEM::RUBY), qty);
  }
  void ShowOfferwall(std::function<void(int)> reward) override {
    TapjoyManager::Instance().ShowOfferwall(std::move(reward));
  }
  bool IsTutorialFinished(kTUTORIAL kind) override {
    const UserData* user = DataManager::Instance().GetUserData();
    // Without user data the tutorial counts as unfinished, so PlayTutorial would open its
    // placeholder.
    if (!user) return false;
    for (int finished : user->TUTORIAL_DATA)
      if (finished == static_cast<int>(kind)) return true;
    return false;
  }
  // The tutorial's overlay is a screen of its own that is not built yet: its placeholder says so.
  void PlayTutorial(kTUTORIAL kind) override {
    // A finished tutorial is skipped here, so callers may ask without checking first.
    if (!IsTutorialFinished(kind)) UIPlaceholder::Open(UIPlaceholder::kACTIVITY::Tutorial);
  }
  void TutorialFinishEvent() override { host::log::Debug("lobby: no tutorial overlay to hand the touch to"); }
  void SetVibration(bool on) override { EpisodeManager::Instance().SetVibration(on); }
  void LogEvent(std::string_view name) override {
    FirebaseManager::Instance().LogEvent(std::string(name));
    // The same name goes to both services; this one also takes a value, which is passed as zero.
    FacebookManager::Instance().LogAppEvent(name, 0.f);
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
  // A function-local static is built on first use, so Install can be called early without
  // depending on the initialization order of other files.
  static std::unique_ptr<LobbyLinks> links;
  return links;
}

}  // namespace

LobbyLinks& LobbyLinks::Instance() {
  // Creates the manager-backed object on the first call, and again after Install(nullptr) has
  // emptied the slot.
  if (!Slot()) Slot() = std::make_unique<ManagerLinks>();
  return *Slot();
}

// The previous object is destroyed by this assignment, so a reference obtained from Instance
// before it must not be used afterwards.
void LobbyLinks::Install(std::unique_ptr<LobbyLinks> links) { Slot() = std::move(links); }
