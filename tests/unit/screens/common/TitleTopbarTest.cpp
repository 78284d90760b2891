// The title puts up the top bar when the player signs in, in its title form, puts that form
// back when it resets the screens, and takes the bar down when the player signs out.
#include <gtest/gtest.h>

#include "framework/GameManager.h"
#include "screens/common/UITopbar.h"
#include "unit/screens/title/TitleFixture.h"

namespace {

using titletest::TitleFixture;
using kSTATE = UITitle::kSTATE;
constexpr int kRUBY = static_cast<int>(kITEM::RUBY);

bool ShowsLobbyItems(const UITopbar& bar) {
  for (const host::SceneObject* object : bar.m_ArrayTopbarObject)
    if (object->activeSelf()) return true;
  return false;
}

TEST_F(TitleFixture, EachSignInPutsUpAFreshTopBarAndSigningOutTakesItDown) {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  StoreConfig(false, kLOGIN_TYPE::Guest);
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  UITopbar* bar = game.GetObject<UITopbar>();
  ASSERT_NE(bar, nullptr) << "signed in: the bar is up";
  EXPECT_EQ(bar->ShownCount(kRUBY), 5) << "the signed-in player's rubies";
  EXPECT_FALSE(ShowsLobbyItems(*bar)) << "the title form: counts only";

  // The lobby shows the buttons; resetting the story puts the title form back.
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  ASSERT_TRUE(ShowsLobbyItems(*bar));
  game.Notify<UITitle>(UITitle::kNOTIFY::EpisodeReset);
  EXPECT_FALSE(ShowsLobbyItems(*bar));
  EXPECT_EQ(game.GetObject<UITopbar>(), bar) << "a reset keeps the player's bar";

  NetworkManager::OnAccountDropped.Raise();
  RunFrames(1);
  EXPECT_FALSE(game.HasKey<UITopbar>()) << "signed out: no one's goods to show";

  transport().answers["/functions/onGetAll"] = nettest::Result(R"({"DT": 200, "ITEM_DATA": {"304": 12}})");
  title->OnTouchLoginWithGeust();
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  bar = game.GetObject<UITopbar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ShownCount(kRUBY), 12) << "the next account's own count, with no toast of a gain";
  EXPECT_FALSE(ShowsLobbyItems(*bar));
}

}  // namespace
