// The closet in the lobby: each outfit's button for what the player holds and wears, wearing
// (the favor of every character follows the bonus, with its message), buying, trading a copy
// back, the shortage, the mail box's refresh, the critical episode's "outfit needed", a refused
// request; and the rules of the favor message and of the outfit achievements.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/closet/ClosetRules.h"
#include "screens/closet/UICloset.h"
#include "screens/closet/UIClothes.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/screens/closet/ClosetFixture.h"

namespace {

using Farlane::GameManager;

// 17001 costs 300 gold and gives 5 favor; 17002 and 17004 cost rubies and give 2; 17003 gives 3.
constexpr std::string_view kWARDROBE = R"([
  {"INDEX": 17000, "DEFAULT": 1, "NEED_ITEM": 0, "NEED_QTY": 0, "REWARD": {"TYPE": 6, "ITEM_CODE": 0, "QTY": 0}},
  {"INDEX": 17001, "DEFAULT": 0, "NEED_ITEM": 305, "NEED_QTY": 300, "REWARD": {"TYPE": 6, "ITEM_CODE": 0, "QTY": 5}},
  {"INDEX": 17002, "DEFAULT": 0, "NEED_ITEM": 304, "NEED_QTY": 50, "REWARD": {"TYPE": 6, "ITEM_CODE": 0, "QTY": 2}},
  {"INDEX": 17003, "DEFAULT": 0, "NEED_ITEM": 304, "NEED_QTY": 80, "REWARD": {"TYPE": 6, "ITEM_CODE": 0, "QTY": 3}},
  {"INDEX": 17004, "DEFAULT": 0, "NEED_ITEM": 304, "NEED_QTY": 60, "REWARD": {"TYPE": 6, "ITEM_CODE": 0, "QTY": 2}}
])";
constexpr std::string_view kITEMS = R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1},
  {"INDEX": 17000, "TYPE": 3}, {"INDEX": 17001, "TYPE": 3}, {"INDEX": 17002, "TYPE": 3}, {"INDEX": 17003, "TYPE": 3},
  {"INDEX": 17004, "TYPE": 3}])";

// Wears 17002; holds two of 17001, one of 17002 and 17004; 100 rubies, 50 gold.
constexpr std::string_view kPLAYER = R"({
  "DT": 100, "PLAYER_CLOTHES": 17002,
  "ITEM_DATA": {"304": 100, "305": 50, "17001": 2, "17002": 1, "17004": 1},
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 20}, "3": {"CHAR_CODE": 3, "MIN": 10},
                 "4": {"CHAR_CODE": 4, "MIN": 0}, "5": {"CHAR_CODE": 5, "MIN": 7}},
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 1000}
})";

class Closet : public closettest::LobbyFixture {
 protected:
  UILobby* Open(std::string_view document = kPLAYER) {
    PutTable("WAREHOUSE", kWARDROBE);
    PutTable("ITEM", kITEMS);
    UILobby* lobby = OpenLobby(document);
    EXPECT_NE(lobby, nullptr);
    return lobby;
  }
  static UICloset* Panel() { return GameManager::Instance().GetObject<UICloset>(); }
  static UIClothes* Button(int index) {
    for (UIClothes* b : Panel()->ClothesList())
      if (b->Data().INDEX == index) return b;
    ADD_FAILURE() << "no button for " << index;
    return nullptr;
  }
  void ToCloset() {
    GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionCloset);
    RunFrames(2);
  }
  static bool Shows(host::SceneObject* o) { return o && o->activeSelf(); }
  static std::string State(UIClothes* b) {
    std::string s = Shows(b->m_ObjectItemWear) ? "worn" : Shows(b->m_ObjectItemRetention) ? "owned" : "";
    if (Shows(b->m_ObjectLock) && Shows(b->m_ObjectItemPrice)) s += "for sale " + b->m_LabelPrice->text();
    if (Shows(b->m_ObjectRuby)) s += " +trade back";
    return s;
  }
  int Favor(int charCode) { return data().GetFavorData(charCode)->MIN; }
};

TEST_F(Closet, EachOutfitShowsWhetherItIsWornOwnedOrForSale) {
  UILobby* lobby = Open();
  ASSERT_EQ(Panel()->ClothesList().size(), 5u) << "one button per wardrobe row, in table order";
  const std::vector<std::pair<int, std::string>> expected = {
      {17000, "owned"},  // a default outfit is never for sale, held or not
      {17001, "owned +trade back"},
      {17002, "worn"},
      {17003, "for sale 80"},
      {17004, "owned"},
  };
  for (const auto& [index, state] : expected) EXPECT_EQ(State(Button(index)), state) << index;
  EXPECT_EQ(Button(17003)->m_SpriteItem->color(), (host::Color{117 / 255.f, 119 / 255.f, 128 / 255.f, 1}));
  EXPECT_EQ(Button(17003)->m_SpritePrice->spriteName(), "304");
  EXPECT_EQ(Button(17002)->m_SpriteButtonBG->spriteName(), "bt_gold_s");
  EXPECT_EQ(Button(17002)->m_SpriteItem->spriteName(), "item_17002");
  EXPECT_EQ(Panel()->PlusClothesFavor(), 2) << "the worn outfit's bonus";
  EXPECT_EQ(lobby->m_TextureCharClothes->m_Path, "Textures/Lobby/17002") << "the lobby shows the outfit";
}

TEST_F(Closet, WearingMovesEveryCharactersFavorByTheDifferenceOfTheBonuses) {
  struct Case {
    const char* name;
    int wear;
    std::string packet;
    std::vector<std::string> toasts;
    int favorChange;
  };
  const std::vector<Case> cases = {
      {"up from 2 to 5",
       17001,
       R"({"PLAYER_CLOTHES":17001,"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":23},"3":{"CHAR_CODE":3,"MIN":13},"4":{"CHAR_CODE":4,"MIN":3},"5":{"CHAR_CODE":5,"MIN":10}}})",
       {"Favor rose by 3."},
       3},
      {"equal bonuses change nothing", 17004, R"({"PLAYER_CLOTHES":17004})", {}, 0},
      {"down from 2 to 0",
       17000,
       R"({"PLAYER_CLOTHES":17000,"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":18},"3":{"CHAR_CODE":3,"MIN":8},"4":{"CHAR_CODE":4,"MIN":-2},"5":{"CHAR_CODE":5,"MIN":5}}})",
       {"Favor fell by 2."},
       -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UILobby* lobby = Open();
    ToCloset();
    RunFrames(200);  // the last case's toast has gone
    const int before = Favor(2);
    Button(c.wear)->OnClickClothesButton();
    RunFrames(4);
    EXPECT_EQ(TakePackets(), std::vector<std::string>{c.packet});
    EXPECT_EQ(Toasts(), c.toasts);
    EXPECT_EQ(Favor(2), before + c.favorChange);
    EXPECT_EQ(State(Button(c.wear)).substr(0, 4), "worn");
    EXPECT_EQ(State(Button(17002)), "owned");
    EXPECT_EQ(Panel()->PlusClothesFavor(), c.favorChange + 2);
    EXPECT_EQ(lobby->m_TextureCharClothes->m_Path, "Textures/Lobby/" + std::to_string(c.wear));
  }
}

TEST_F(Closet, FromFiveToTwoTheFavorFallsByThree) {
  Open(R"({"DT": 100, "PLAYER_CLOTHES": 17001, "ITEM_DATA": {"17001": 1, "17002": 1},
           "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 20}}})");
  ToCloset();
  Button(17002)->OnClickClothesButton();
  RunFrames(4);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Favor fell by 3."});
  EXPECT_EQ(Favor(2), 17);
}

TEST_F(Closet, TouchesCountOnlyOnTheClosetPanelAndNotOnTheWornOutfit) {
  Open();
  Button(17001)->OnClickClothesButton();
  Button(17003)->OnClickClothesButton();
  RunFrames(3);
  EXPECT_TRUE(TakePackets().empty()) << "the lobby is on its middle panel";
  EXPECT_EQ(OpenPopUp(), nullptr);
  ToCloset();
  Button(17002)->OnClickClothesButton();
  RunFrames(3);
  EXPECT_TRUE(TakePackets().empty()) << "the worn outfit";
}

TEST_F(Closet, BuyingAsksThenPaysAndOwnsWithoutAFavorMessage) {
  Open();
  ToCloset();
  Button(17003)->OnClickClothesButton();
  RunFrames(2);
  ASSERT_NE(OpenPopUp(), nullptr);
  EXPECT_EQ(OpenPopUp()->m_LabelText->text(), "Buy " + BundleText(17003) + "?");
  PressPopUpButton(1);
  EXPECT_TRUE(TakePackets().empty()) << "cancelled";
  EXPECT_EQ(State(Button(17003)), "for sale 80");

  Button(17003)->OnClickClothesButton();
  RunFrames(2);
  PressPopUpButton(2);
  RunFrames(3);
  EXPECT_EQ(TakePackets(), std::vector<std::string>{R"({"ITEM_DATA":{"17003":1,"304":20}})"});
  // The outfit is bought, not put on: the favor stays, and so no favor message is shown.
  EXPECT_EQ(Toasts(), std::vector<std::string>{"You bought " + BundleText(17003) + "."});
  EXPECT_EQ(State(Button(17003)), "owned");
  EXPECT_EQ(State(Button(17002)), "worn");
  EXPECT_EQ(Favor(2), 20);
}

TEST_F(Closet, AShortPriceSendsNothingAndShowsTheShortage) {
  Open(R"({"DT": 100, "PLAYER_CLOTHES": 17000, "ITEM_DATA": {"304": 79}})");
  ToCloset();
  Button(17003)->OnClickClothesButton();
  RunFrames(2);
  PressPopUpButton(2);
  RunFrames(3);
  EXPECT_TRUE(TakePackets().empty());
  ASSERT_NE(OpenPopUp(), nullptr) << "the shortage pop-up";
  EXPECT_EQ(State(Button(17003)), "for sale 80");
  EXPECT_EQ(data().GetItemCount(304), 79);
}

TEST_F(Closet, TradingBackASecondCopyGivesThePriceAndLeavesOne) {
  Open();
  ToCloset();
  Button(17001)->OnClickOverlapRuby();
  RunFrames(4);
  EXPECT_EQ(TakePackets(), std::vector<std::string>{R"({"ITEM_DATA":{"305":350,"17001":1}})"});
  EXPECT_EQ(State(Button(17001)), "owned") << "one left, so no more trading back";
  Button(17001)->OnClickOverlapRuby();
  RunFrames(3);
  EXPECT_TRUE(TakePackets().empty());
}

TEST_F(Closet, ARefusedChangeLeavesEverythingAndTheClosetUsable) {
  Open();
  ToCloset();
  backend().refuse = true;
  Button(17001)->OnClickClothesButton();
  RunFrames(4);
  EXPECT_EQ(TakePackets().size(), 1u);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(State(Button(17002)), "worn");
  EXPECT_EQ(Favor(2), 20);
  PressPopUpButton(1);  // the update-failure pop-up
  backend().refuse = false;
  Button(17001)->OnClickClothesButton();
  RunFrames(4);
  EXPECT_EQ(TakePackets().size(), 1u);
  EXPECT_EQ(State(Button(17001)), "worn +trade back");
}

TEST_F(Closet, TheMailBoxRefreshShowsAnOutfitReceivedByMail) {
  Open();
  Update(R"({"ITEM_DATA": {"17003": 1}})");
  GameManager::Instance().Notify<UICloset>(UICloset::kNOTIFY::Refresh);
  EXPECT_EQ(State(Button(17003)), "owned");
}

TEST_F(Closet, AnOutfitNeededByAnEpisodeIsShownUntilWorn) {
  UILobby* lobby = Open();
  UICloset::OpenForOutfit(2, 17004);
  RunFrames(2);
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Closet);
  EXPECT_TRUE(Shows(Button(17004)->m_ObjectNeed));
  EXPECT_FALSE(Shows(Button(17003)->m_ObjectNeed));
  EXPECT_TRUE(Shows(&Panel()->m_LabelNeed->sceneObject()));
  EXPECT_EQ(Panel()->m_LabelNeed->text(), BundleText(2) + " hopes to see you in the " + BundleText(17004) + ".");
  Button(17004)->OnClickClothesButton();
  RunFrames(4);
  EXPECT_FALSE(Shows(Button(17004)->m_ObjectNeed));
  EXPECT_FALSE(Shows(&Panel()->m_LabelNeed->sceneObject()));
}

TEST(ClosetRules, FavorMessages) {
  using closet::FavorMessage;
  EXPECT_EQ(closet::FavorChangeMessage(5, 2), (FavorMessage{10040, 3}));
  EXPECT_EQ(closet::FavorChangeMessage(2, 5), (FavorMessage{10039, 3}));
  EXPECT_EQ(closet::FavorChangeMessage(3, 3), std::nullopt);
}

TEST(ClosetRules, OutfitAchievementsCountOnlyOutfitsForSale) {
  std::vector<ClothesData> wardrobe(3);
  wardrobe[0].INDEX = 17000, wardrobe[0].DEFAULT = 1;
  wardrobe[1].INDEX = 17001;
  wardrobe[2].INDEX = 17002;
  struct Case {
    const char* name;
    std::vector<ItemData> held;
    bool first, leader;
  };
  const std::vector<Case> cases = {
      {"none", {}, false, false},
      {"only the default", {{17000, 1}}, false, false},
      {"one of two", {{17001, 1}}, true, false},
      {"a count of zero is not held", {{17001, 1}, {17002, 0}}, true, false},
      {"both", {{17001, 1}, {17002, 2}}, true, true},
      {"both and the default", {{17000, 1}, {17001, 1}, {17002, 1}}, true, true},
  };
  for (const Case& c : cases) {
    const closet::OutfitAchievements reached = closet::OutfitAchievementsOf(c.held, wardrobe);
    EXPECT_EQ(reached.firstPurchase, c.first) << c.name;
    EXPECT_EQ(reached.fashionLeader, c.leader) << c.name;
  }
}

}  // namespace
