// The settings states the player reaches only late in the story or not from the lobby, headless
// with the game's own composition: the store-review request after a chapter, the settings over an
// episode (the lobby's options gone), the language that cannot change there, and the account
// deletion question. Usage: e2e_settings_shots OUT_DIR. Exits non-zero when a layer cannot be
// made, a state is not what the step says, or a picture is blank.
#include <fmt/format.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Driver.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/json/Enum.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UITopbar.h"
#include "screens/lobby/UILobby.h"
#include "screens/settings/UIConfig.h"
#include "screens/settings/UILanguagePopUp.h"
#include "screens/shop/UIShop.h"
#include "story/StoryHooks.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Toggle.h"

namespace {

using namespace Farlane;

using Run = e2e::ShotRun;

// A guest in the third chapter, past the lobby's tutorial.
constexpr const char* kPLAYER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1004, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 3},
  "TUTORIAL_DATA": [1],
  "ITEM_DATA": {"302": 3, "303": 2, "305": 1500, "304": 40}
})";

const std::string& PopUpText() {
  static const std::string none;
  const SLayer* popUp = GameManager::Instance().OldestPopup();
  const UIPopUp* common = popUp ? popUp->sceneObject().GetComponent<UIPopUp>() : nullptr;
  return common && common->m_LabelText ? common->m_LabelText->text() : none;
}

void OpenLobby(Run& run, GameManager& game) {
  run.Expect(DataManager::Instance().SetUserData(kPLAYER, kLOGIN_TYPE::Guest), "the player's document");
  game.Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
  game.Push<UILobby>(Constants::kPREFAB_UI_LOBBY);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  run.Wait(0.5);
  // The lobby opens the shop on entry, and closing it the day's attendance: both go.
  game.Pop<UIShop>();
  run.Wait(0.1);
  game.Pop<UIAttendance>();
  run.Wait(0.3);
  run.Expect(game.HasKey<UILobby>(), "the lobby");
}

void ShootReview(Run& run) {
  // As the end of the third chapter asks for a review.
  InstalledStoryScreens().showReviewPopUp();
  run.Wait(0.5);
  // One of the characters asks, in their own words.
  const SLayer* shown = GameManager::Instance().OldestPopup();
  const UICharPopUp* ask = shown ? shown->sceneObject().GetComponent<UICharPopUp>() : nullptr;
  const std::string asked = ask && ask->m_LabelCharacterText ? ask->m_LabelCharacterText->text() : std::string();
  bool oneOfTheirs = false;
  for (int text = 10019; text <= 10022; ++text) oneOfTheirs |= asked == TextManager::Instance().GetBundleText(text);
  run.Expect(oneOfTheirs, "the review request");
  run.Shot("settings_review_request");
  // Each character's wording fits the pop-up's text box in every language.
  if (ask && ask->m_LabelCharacterText) {
    ui::Label& label = *ask->m_LabelCharacterText;
    for (const SystemLanguage language :
         {SystemLanguage::Korean, SystemLanguage::English, SystemLanguage::Spanish, SystemLanguage::Russian})
      for (int text = 10019; text <= 10022; ++text) {
        label.SetText(TextManager::Instance().GetLanguageText(language, text, false).value_or(""));
        run.Expect(!label.text().empty() && label.TextHeight() <= label.m_Height,
                   fmt::format("the review request {} in {} fits its box", text, host::json::EnumName(language)));
      }
    label.SetText(asked);
  }
  if (SLayer* popUp = GameManager::Instance().OldestPopup()) popUp->OnEscapeEvent();
  run.Wait(0.3);
}

void ShootOverEpisode(Run& run, GameManager& game) {
  // As an episode hides the lobby and shows the bar in its episode form.
  InstalledStoryScreens().hideLobby();
  InstalledStoryScreens().showTopbarInEpisode();
  UIConfig::Open();
  UIConfig* settings = game.GetObject<UIConfig>();
  run.Expect(settings != nullptr, "the settings");
  if (!settings) return;
  run.Wait(0.5);
  run.Expect(!settings->m_ObjectOfGridAOS->activeSelf(), "the lobby's options are gone over an episode");
  run.Shot("settings_over_episode");

  settings->OnClickLanguage();
  UILanguagePopUp* language = game.GetObject<UILanguagePopUp>();
  run.Expect(language != nullptr && language->m_ListToggleButton.size() == 4, "the language pop-up");
  if (!language) return;
  language->m_ListToggleButton[0]->SetValue(true);
  language->OnTouchConfirm();
  run.Wait(0.4);
  run.Expect(game.HasKey<UILanguagePopUp>(), "the language stays as it is");
  run.Shot("settings_language_only_in_lobby");
  game.Pop<UILanguagePopUp>();
  run.Wait(2.5);

  settings->OnClickDropAccount();
  run.Wait(0.5);
  run.Expect(PopUpText() == TextManager::Instance().GetBundleText(UIConfig::kTEXT_ACCOUNT_DROP_POPUP),
             "the account deletion question");
  run.Shot("settings_account_deletion_question");
  if (SLayer* popUp = GameManager::Instance().OldestPopup()) popUp->OnEscapeEvent();
  run.Wait(0.3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_settings_shots OUT_DIR\n");
    return 2;
  }
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  host::Resources::Main().Mount(GLIMMERHAVEN_GAME_TABLES_DIR);
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    e2e::OpenSignedInFrame(world);
    GameManager& game = GameManager::Instance();
    PoolManager& pools = PoolManager::Instance();
    pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
    pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    Run run{*driver, world, argv[1]};
    OpenLobby(run, game);
    ShootReview(run);
    ShootOverEpisode(run, game);
    failures = run.Finish();
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
