// The profile pop-up on the real layer stack and its templates, against a scripted backend: the
// card and strip it opens on, the memories' looks and touches, and the puzzle page's trade and
// reward. The small story of fixtures/ gives Proy and Gon an ending and a memory each.
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/TextManager.h"
#include "screens/profile/UIProfileBottom.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/profile/UIProfileSlot.h"
#include "screens/profile/UIPuzzleSlot.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/story/StoryFixture.h"

namespace {

namespace fs = std::filesystem;
using Farlane::GameManager;

fs::path ProfileFixtures() { return fs::path(GLIMMERHAVEN_TEST_SOURCE) / "tests/unit/screens/profile/fixtures"; }

// Proy's ending (3002) cleared, five tickets, pieces 401 ×3, 402 ×2, 403 ×1 and one trade made.
constexpr const char* kPLAYER = R"({"DT": 5, "ITEM_DATA": {"303": 5, "304": 20, "305": 10, "401": 3, "402": 2, "403": 1},
  "PUZZLE_REWARD_COUNT": 1,
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0, "PLAYER_NAME": "Mina", "CLEAR_ENDINGS": [3002]}})";

class ProfilePopup : public storytest::StoryFixture {
 protected:
  ProfilePopup() {
    host::Resources::Main().RemoveSource("scripts");
    host::Resources::Main().AddSource("scripts", std::make_shared<storytest::FolderBundle>(ProfileFixtures(), "assets/bundle/"));
    data().Initialization();
    SignInGuest();
    transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":0})");
    Manager();
  }

  UIProfilePopup* Open(const std::string& document = kPLAYER) {
    SignIn(document);
    GameManager::Instance().Push<UIProfilePopup>(UIProfilePopup::kPREFAB_PATH);
    RunFrames(1);
    return GameManager::Instance().GetObject<UIProfilePopup>();
  }
  static UIProfileBottom* Strip() { return GameManager::Instance().GetObject<UIProfileBottom>(); }
  static std::vector<int> StripCodes() {
    std::vector<int> codes;
    for (const UIProfileSlot* slot : Strip()->Slots()) codes.push_back(slot->CharCode());
    return codes;
  }
  static std::string Bundle(int n) { return Farlane::TextManager::Instance().GetBundleText(n); }
  static bool Shows(const host::SceneObject* o) { return o && o->activeSelf(); }
  // Runs frames until the backend answered and the routine resumed.
  void Answered() { RunFrames(4); }
  // The updates sent to the backend.
  // The last packet sent to the backend.
  boost::json::object LastPacket() {
    for (auto r = transport().sent.rbegin(); r != transport().sent.rend(); ++r)
      if (r->path == "/functions/onUpdateUserData")
        return boost::json::parse(boost::json::parse(r->body).at("data").at("PACKET").as_string()).as_object();
    return {};
  }
  std::size_t Sent() {
    return static_cast<std::size_t>(std::count_if(transport().sent.begin(), transport().sent.end(),
                                                  [](const auto& r) { return r.path == "/functions/onUpdateUserData"; }));
  }
};

TEST_F(ProfilePopup, ItOpensOnTheFirstOpenCharacterAndSwitchingUpdatesTheCard) {
  UIProfilePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(Strip(), nullptr);
  EXPECT_EQ(StripCodes(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(popup->CharCode(), 2);
  EXPECT_EQ(popup->m_LabelCharName->text(), Bundle(40200));
  EXPECT_EQ(popup->m_LabelCharJob->text(), Bundle(40201));
  EXPECT_EQ(popup->m_LabelComment->text(), Bundle(40005));
  EXPECT_EQ(popup->m_SpriteThumbnail->spriteName(), "card_profile_02");
  EXPECT_EQ(Strip()->Slots()[0]->m_Sprite->spriteName(), "bt_profile_on_02");
  EXPECT_EQ(Strip()->Slots()[1]->m_Sprite->spriteName(), "bt_profile_off_03");

  Strip()->Slots()[1]->OnClickProfileSlot();
  EXPECT_EQ(popup->CharCode(), 3);
  EXPECT_EQ(Strip()->CharCode(), 3);
  EXPECT_EQ(popup->m_LabelCharName->text(), Bundle(40300));
  EXPECT_EQ(popup->m_LabelComment->text(), Bundle(40006));
  EXPECT_EQ(popup->m_SpriteThumbnail->spriteName(), "card_profile_03");
  EXPECT_EQ(Strip()->Slots()[0]->m_Sprite->spriteName(), "bt_profile_off_02");
  EXPECT_EQ(Strip()->Slots()[1]->m_Sprite->spriteName(), "bt_profile_on_03");
}

TEST_F(ProfilePopup, AnEarlyPlayerSeesOnlyTheCharactersTheStoryHasMet) {
  Open(R"({"DT": 5, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1002, "LAST_INDEX": 0}})");
  EXPECT_EQ(StripCodes(), (std::vector<int>{2, 3, 5}));
}

TEST_F(ProfilePopup, MemoriesAnswerTheirTextsUntilTheyCanBeBoughtThenPlayForTheirPrice) {
  UIProfilePopup* popup = Open(R"({"DT": 5, "ITEM_DATA": {"303": 5},
    "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0, "CLEAR_ENDINGS": [3002]}})");
  ASSERT_NE(popup, nullptr);
  // Proy: her ending is cleared, her first memory is for sale and her second switched off.
  EXPECT_TRUE(Shows(popup->m_ObjectMemoryPay[0]));
  EXPECT_FALSE(Shows(popup->m_ObjectMemoryOk[0]));
  EXPECT_EQ(popup->m_LabelMemoryPrice[0]->text(), "2");
  EXPECT_TRUE(Shows(popup->m_ObjectMemoryOff[1]));
  popup->OnClickMemory2();
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{Bundle(UIProfilePopup::kTEXT_MEMORY_NOT_AVAILABLE)});
  EXPECT_EQ(Sent(), 0u);

  // Gon: his ending is not cleared.
  Strip()->Slots()[1]->OnClickProfileSlot();
  EXPECT_TRUE(Shows(popup->m_ObjectMemoryOff[0]));
  popup->OnClickMemory1();
  EXPECT_EQ(ToastTexts().back(), Bundle(UIProfilePopup::kTEXT_ENDING_FIRST));
  EXPECT_EQ(Sent(), 0u);

  // Back to Proy: one touch buys the memory and plays it; the profile closes.
  Strip()->Slots()[0]->OnClickProfileSlot();
  popup->OnClickMemory1();
  Answered();
  ASSERT_EQ(Sent(), 1u);
  const boost::json::object packet = LastPacket();
  EXPECT_EQ(boost::json::serialize(packet.at("ITEM_DATA")), R"({"303":3})") << "two tickets spent";
  EXPECT_EQ(boost::json::serialize(packet.at("PLAYER_EPISODE_DATA").at("PURCHASE_EPIOSDE")), R"({"0":4201})");
  EXPECT_EQ(packet.at("LOG").at("USED"), "MEMORY_EPISODE");
  EXPECT_EQ(EpisodeManager::Instance().PlayDirection().INDEX, 4201);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIProfilePopup>());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIProfileBottom>()) << "the strip goes with the pop-up";
}

TEST_F(ProfilePopup, ABoughtMemoryPlaysWithoutAskingTheServer) {
  UIProfilePopup* popup = Open(R"({"DT": 5, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0,
    "CLEAR_ENDINGS": [3002], "PURCHASE_EPIOSDE": [4201]}})");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shows(popup->m_ObjectMemoryOk[0]));
  popup->OnClickMemory1();
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(EpisodeManager::Instance().PlayDirection().INDEX, 4201);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIProfilePopup>());
}

TEST_F(ProfilePopup, ARefusedPurchaseLeavesTheProfileAndTheTicketsAsTheyWere) {
  transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":4})");
  UIProfilePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnClickMemory1();
  Answered();
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(data().GetItemCount(303), 5);
  EXPECT_FALSE(data().IsPurchaseEpisode(4201));
  EXPECT_TRUE(GameManager::Instance().HasKey<UIProfilePopup>());
  EXPECT_TRUE(Shows(popup->m_ObjectMemoryPay[0])) << "still for sale";
}

TEST_F(ProfilePopup, ThePuzzlePageShowsHeldPiecesAndTradesDuplicatesAtTheThreshold) {
  UIProfilePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnTouchPuzzle();
  ASSERT_TRUE(popup->IsPuzzlePage());
  EXPECT_TRUE(Shows(popup->m_ObjectPuzzle));
  EXPECT_FALSE(Shows(popup->m_ObjectCharProfile));
  EXPECT_EQ(Strip()->SelectedSlot(), nullptr) << "no character is selected on the puzzle page";
  ASSERT_EQ(popup->PuzzleSlots().size(), 24u);
  EXPECT_EQ(popup->PuzzleSlots()[0]->m_SpritePuzzleIcon->spriteName(), "On_1");
  EXPECT_EQ(popup->PuzzleSlots()[2]->m_SpritePuzzleIcon->spriteName(), "On_3");
  EXPECT_EQ(popup->PuzzleSlots()[3]->m_SpritePuzzleIcon->spriteName(), "Off_4");
  EXPECT_EQ(popup->PuzzleSlots()[3]->m_LabelPuzzleNumber->text(), "4");
  // Extras 2 + 1, less one trade of 2: one duplicate, below the threshold of 2.
  EXPECT_EQ(popup->m_LabelPuzzleExchange->text(), "1 duplicate pieces");
  EXPECT_EQ(popup->m_LabelPuzzleTip->text(), "Trade 2 duplicate pieces for 15 rubies.");
  popup->OnTouchPuzzleExchange();
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{Bundle(UIProfilePopup::kTEXT_PUZZLE_FEW_DUPLICATES)});
  EXPECT_EQ(Sent(), 0u);

  Update(R"({"ITEM_DATA": {"404": 3}})");  // two more extras: three in all
  transport().answers["/functions/onUpdateUserData"] =
      nettest::Result(R"({"ERROR":0,"ITEM_DATA":{"304":35},"PUZZLE_REWARD_COUNT":2})");
  popup->OnTouchPuzzleExchange();
  Answered();
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(boost::json::serialize(LastPacket().at("ITEM_DATA")), R"({"304":35})") << "the trade's rubies";
  EXPECT_EQ(data().GetItemCount(304), 35);
  EXPECT_EQ(data().GetUserData()->PUZZLE_REWARD_COUNT, 2);
  EXPECT_EQ(popup->m_LabelPuzzleExchange->text(), "1 duplicate pieces") << "the page is drawn again";
  EXPECT_EQ(popup->PuzzleSlots()[3]->m_SpritePuzzleIcon->spriteName(), "On_4");

  // Touching a character leaves the puzzle page.
  Strip()->Slots()[0]->OnClickProfileSlot();
  EXPECT_FALSE(popup->IsPuzzlePage());
  EXPECT_TRUE(Shows(popup->m_ObjectCharProfile));
}

TEST_F(ProfilePopup, TheRewardOfACompletePuzzleIsClaimedOnceThenTheButtonIsGrey) {
  UIProfilePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnTouchPuzzle();
  EXPECT_EQ(popup->m_SpriteRewardButtonBG->spriteName(), "bt_gold");
  EXPECT_EQ(popup->m_LabelRewardButton->text(), Bundle(UIProfilePopup::kTEXT_PUZZLE_CLAIM));
  popup->OnTouchPuzzleReward();
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{Bundle(UIProfilePopup::kTEXT_PUZZLE_NOT_COMPLETE)});
  EXPECT_EQ(Sent(), 0u);

  std::string allPieces;
  for (int code = 404; code <= 424; ++code) allPieces += (allPieces.empty() ? "" : ",") + fmt::format(R"("{}": 1)", code);
  Update(R"({"ITEM_DATA": {)" + allPieces + "}}");
  transport().answers["/functions/onUpdateUserData"] =
      nettest::Result(R"({"ERROR":0,"ITEM_DATA":{"304":120,"305":60},"PUZZLE_COMPLETE":true})");
  popup->OnTouchPuzzleReward();
  Answered();
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(boost::json::serialize(LastPacket().at("ITEM_DATA")), R"({"304":120,"305":60})") << "the table's reward";
  EXPECT_TRUE(data().GetUserData()->PUZZLE_COMPLETE);
  EXPECT_EQ(data().GetItemCount(304), 120);
  EXPECT_EQ(data().GetItemCount(305), 60);
  EXPECT_EQ(popup->m_SpriteRewardButtonBG->spriteName(), "bt_gray");
  EXPECT_EQ(popup->m_LabelRewardButton->text(), Bundle(UIProfilePopup::kTEXT_PUZZLE_CLAIMED));
  EXPECT_FALSE(popup->PuzzleSlots()[0]->m_LabelPuzzleNumber->sceneObject().activeSelf()) << "a complete puzzle shows no numbers";
  popup->OnTouchPuzzleReward();
  RunFrames(2);
  EXPECT_EQ(Sent(), 1u) << "claimed once";
}

}  // namespace
