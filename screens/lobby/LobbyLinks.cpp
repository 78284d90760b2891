#include "screens/lobby/LobbyLinks.h"

#include "framework/GameManager.h"
#include "host/Device.h"
#include "net/NetworkManager.h"
#include "platform/EventManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "platform/MobileNotificationManager.h"
#include "platform/TapjoyManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UITutorial.h"
#include "story/EpisodeManager.h"

LobbyLinks& LobbyLinks::Instance() {
  static LobbyLinks links;
  return links;
}

void LobbyLinks::Install(LobbyLinks links) { Instance() = std::move(links); }

LobbyLinks GameLobbyLinks() {
  LobbyLinks l;
  l.PlayEpisode = [](int episodeIndex) { EpisodeManager::Instance().PlayEpisode(episodeIndex); };
  l.GetEpisodeData = [](int episodeIndex) { return EpisodeManager::Instance().GetEpisodeData(episodeIndex); };
  l.ReqMainEpisodeReward = [](int rewardCount, const ItemData& reward, std::function<void()> callback) {
    NetworkManager::Instance().ReqMainEpisodeReward(rewardCount, reward, std::move(callback));
  };
  l.ReqQuestUpdate = [](std::function<void()> callback) { NetworkManager::Instance().ReqQuestUpdate(std::move(callback)); };
  l.ReqMiniGameReward = [](int itemCode, int qty, std::function<void()> callback) {
    NetworkManager::Instance().ReqMiniGameReward(itemCode, qty, std::move(callback));
  };
  l.ReqFreeChargeRubies = [](int qty) {
    NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, static_cast<int>(kITEM::RUBY), qty);
  };
  l.ShowOfferwall = [](std::function<void(int)> reward) { TapjoyManager::Instance().ShowOfferwall(std::move(reward)); };
  l.IsTutorialFinished = [](kTUTORIAL kind) { return TutorialManager::IsTutorialFinished(kind); };
  l.PlayTutorial = [](kTUTORIAL kind) { TutorialManager::Instance().PlayTutorial(kind); };
  l.TutorialFinishEvent = [] { Farlane::GameManager::Instance().Notify<UITutorial>(UITutorial::kNOTIFY::FinishEvent); };
  l.SetVibration = [](bool on) { EpisodeManager::Instance().SetVibration(on); };
  l.LogEvent = [](std::string_view name) {
    FirebaseManager::Instance().LogEvent(std::string(name));
    FacebookManager::Instance().LogAppEvent(name, 0.f);
  };
  l.ScheduleNotification = [](const std::string& title, const std::string& text, int id, int seconds) {
    MobileNotificationManager::Instance().ScheduleNotitication(title, text, id, seconds);
  };
  l.CancelNotification = [](int id) { MobileNotificationManager::Instance().CancelNotification(id); };
  l.ClickButton = [](std::string_view button) { EventManager::Instance().ClickButton(std::string(button)); };
  l.UserLoginStep = [](std::string_view step) { EventManager::Instance().UserLoginStep(std::string(step)); };
  l.SavePlayTime = [](bool hasFocus) { EventManager::Instance().SavePlayTime(hasFocus); };
  l.Quit = [] { host::Device::Quit(); };
  return l;
}
