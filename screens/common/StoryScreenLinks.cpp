#include "screens/common/StoryScreenLinks.h"

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/Log.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UITopbar.h"
#include "screens/hotel/UIHotel.h"
#include "screens/hotel/UISpecialMode.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UIGameProgrssBar.h"
#include "screens/lobby/UILobby.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/settings/UISharing.h"
#include "screens/title/UITitle.h"
#include "screens/tutorial/TutorialManager.h"

Farlane::StoryScreens GameStoryScreens() {
  using Farlane::GameManager;
  Farlane::StoryScreens screens;
  screens.hideLobby = [] {
    GameManager& game = GameManager::Instance();
    game.Hide<UILobby>();
    game.Hide<UITopbar>();
    game.Notify<UITopbar>(UITopbar::kNOTIFY::HideMail);
  };
  screens.showLobby = [] {
    GameManager& game = GameManager::Instance();
    if (!game.HasKey<UILobby>())
      game.Push<UILobby>(UILobby::kPREFAB_PATH);
    else {
      game.Show<UILobby>();
      game.Notify<UILobby>(UILobby::kNOTIFY::DirectionLobby);
    }
    game.Show<UITopbar>();
    game.Notify<UITopbar>(UITopbar::kNOTIFY::ShowMail);
  };
  screens.showTopbarInEpisode = [] {
    GameManager& game = GameManager::Instance();
    game.Show<UITopbar>();
    game.Notify<UITopbar>(UITopbar::kNOTIFY::InEpisode);
  };
  screens.outEpisode = [] {
    GameManager& game = GameManager::Instance();
    game.Notify<UIGameProgrssBar>(UIGameProgrssBar::kNOTIFY::UpdateUI);
    game.Notify<UITopbar>(UITopbar::kNOTIFY::OutEpisode);
  };
  screens.showReviewPopUp = [] {
    UICharPopUp* popUp = Farlane::PoolManager::Instance().Pop<UICharPopUp>();
    if (!popUp) {
      host::log::Error("review request: no character pop-up to ask with");
      return;
    }
    popUp->ReviewSetting();
    popUp->Show();
  };
  screens.shareIllustration = [](const std::string& pictureName, int illustIndex) { UISharing::Open(pictureName, illustIndex); };
  // A replay started from the profile's illustrations plays over the lobby: the profile closes.
  screens.closeProfilePopUp = [] { GameManager::Instance().Pop<UIProfilePopup>(); };
  screens.checkQuest = [] {
    if (GameManager::Instance().HasKey<UILobby>()) GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckQuest);
  };
  screens.finishPrologue = [] {
    if (GameManager::Instance().HasKey<UITitle>()) GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::FinishPrologue);
  };
  screens.endingClear = [] {
    if (GameManager::Instance().HasKey<UITitle>()) GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::EndingClear);
  };
  screens.presentReward = [](const VN_REWARD_DATA& reward, bool purchased, std::function<void()> closed) {
    Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::Item)) {
      UIItemPopUp* popUp = pools.Pop<UIItemPopUp>();
      if (!popUp) {
        if (closed) closed();
        return;
      }
      popUp->UpdateUI(reward.ITEM_CODE, reward.QTY, std::move(closed));
      popUp->Show();
      return;
    }
    UIFavorDirection* direction = pools.Pop<UIFavorDirection>();
    if (!direction) {
      if (closed) closed();
      return;
    }
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::AllFavor))
      direction->UpdateUI(reward.QTY, std::move(closed));
    else
      direction->UpdateUI(reward.ITEM_CODE, reward.QTY, std::move(closed));
    if (purchased) direction->PuchaseSelectFavor();
  };
  screens.showFavorDirection = [](int charCode, int favor, std::function<void()> done) {
    UIFavorDirection* direction = Farlane::PoolManager::Instance().Pop<UIFavorDirection>();
    if (!direction) {
      if (done) done();
      return;
    }
    direction->UpdateUI(charCode, favor, std::move(done));
  };
  screens.isCriticalTutorialFinished = [] { return TutorialManager::IsTutorialFinished(kTUTORIAL::Critical); };
  screens.playCriticalTutorial = [] { TutorialManager::Instance().PlayTutorial(kTUTORIAL::Critical); };
  screens.startSpecialMode = [] {
    GameManager& game = GameManager::Instance();
    game.Push<UISpecialMode>(UISpecialMode::kPREFAB_PATH);
    if (UIHotel* hotel = game.GetObject<UIHotel>()) hotel->SetSpecialMode(true);
    game.Notify<UILobby>(UILobby::kNOTIFY::DirectionHotel);
    if (LobbyLinks::Instance().PlayTutorial) LobbyLinks::Instance().PlayTutorial(kTUTORIAL::Special);
  };
  screens.isSpecialMode = [] {
    const UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
    return hotel && hotel->SpecialMode();
  };
  screens.leaveSpecialMode = [] {
    GameManager& game = GameManager::Instance();
    if (UIHotel* hotel = game.GetObject<UIHotel>()) hotel->SetSpecialMode(false);
    game.Notify<UILobby>(UILobby::kNOTIFY::DirectionLobby);
  };
  screens.showCriticalPopUp = [](bool purchased, const If& clothes, const DirectionSEQData& next) {
    UICharPopUp* popUp = Farlane::PoolManager::Instance().Pop<UICharPopUp>();
    if (!popUp) {
      host::log::Error("critical offer: no character pop-up to offer it with");
      return;
    }
    popUp->CriticalSetting(purchased, clothes, next);
    popUp->Show();
  };
  screens.showFavorPopUp = [](int charCode) {
    UICharPopUp* popUp = Farlane::PoolManager::Instance().Pop<UICharPopUp>();
    if (!popUp) {
      host::log::Error("favor hint: no character pop-up to show it with");
      return;
    }
    popUp->FavorSetting(charCode);
    popUp->Show();
  };
  return screens;
}
