#include "screens/common/StoryScreenLinks.h"

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/lobby/UILobby.h"
#include "screens/title/UITitle.h"
#include "story/EpisodeManager.h"

void LinkStoryScreens() {
  using Farlane::GameManager;
  Farlane::StoryScreens& screens = EpisodeManager::Instance().Screens();
  screens.hideLobby = [] {
    if (GameManager::Instance().HasKey<UILobby>()) GameManager::Instance().Hide<UILobby>();
  };
  screens.showLobby = [] {
    GameManager& game = GameManager::Instance();
    if (game.HasKey<UILobby>())
      game.Show<UILobby>();
    else
      game.Push<UILobby>(UILobby::kPREFAB_PATH);
  };
  screens.outEpisode = [] {
    if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->UpdateProgress();
  };
  screens.checkQuest = [] {
    if (GameManager::Instance().HasKey<UILobby>()) GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckQuest);
  };
  screens.finishPrologue = [] {
    if (GameManager::Instance().HasKey<UITitle>()) GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::FinishPrologue);
  };
  screens.endingClear = [] {
    if (GameManager::Instance().HasKey<UITitle>()) GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::EndingClear);
  };
  screens.showFavorDirection = [](int charCode, int favor, std::function<void()> done) {
    UIFavorDirection* direction = Farlane::PoolManager::Instance().Pop<UIFavorDirection>();
    if (!direction) {
      if (done) done();
      return;
    }
    direction->UpdateUI(charCode, favor, std::move(done));
  };
}
