// The clicker in the lobby: where and when its object appears (the lobby panel only, not while
// hidden, not when the player switched it off), a touch's prize and its credit, the best
// grade's offer of ten times the prize for an ad, and the next object after the last has gone;
// and the rules of the draw, the place and the reveal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AppLovinManager.h"
#include "screens/clicker/ClickerRules.h"
#include "screens/clicker/UIClicker.h"
#include "screens/clicker/UIClickerObject.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/screens/closet/ClosetFixture.h"

namespace {

using Farlane::GameManager;

constexpr std::string_view kPLAYER = R"({"DT": 100, "ITEM_DATA": {"304": 10, "305": 100},
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 1000}})";

ClickerRewardData Row(int grade, int code, int qty, float prob) {
  ClickerRewardData row;
  row.GRADE = grade;
  row.REWARD = {code, qty, prob};
  return row;
}

class Clicker : public closettest::LobbyFixture {
 protected:
  // One row that every draw wins.
  UILobby* Open(std::string_view onlyPrize = R"({"GRADE": 2, "REWARD": {"ITEM_CODE": 305, "QTY": 50, "PROB": 101}})") {
    PutTable("CLICKER", "[" + std::string(onlyPrize) + "]");
    PutTable("ITEM", R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1}])");
    UILobby* lobby = OpenLobby(kPLAYER);
    EXPECT_NE(lobby, nullptr);
    return lobby;
  }
  static UIClicker* Layer() { return GameManager::Instance().GetObject<UIClicker>(); }
  static UIClickerObject* Object() {
    UIClicker* clicker = Layer();
    UIClickerObject* object = clicker ? clicker->ClickerObject() : nullptr;
    return object && object->sceneObject().activeInHierarchy() ? object : nullptr;
  }
  void Notify(UILobby::kNOTIFY n) {
    GameManager::Instance().Notify<UILobby>(n);
    RunFrames(3);
  }
  void TouchAndSettle() {
    Object()->OnClickObject();
    RunFrames(4);
  }
};

TEST_F(Clicker, TheObjectShowsOnTheLobbyPanelOnly) {
  UILobby* lobby = Open();
  ASSERT_NE(Object(), nullptr) << "placed on the lobby's first frames";
  EXPECT_EQ(Object()->m_SpriteClicker->spriteName(), "clicker_2");
  EXPECT_FALSE(Object()->m_SpriteRuby->sceneObject().activeSelf());
  const host::Vec3 p = Object()->transform().localPosition();
  EXPECT_LE(std::abs(p.x), 0.45f * 720);
  EXPECT_GE(p.y, 0.8f * -0.4f * 1280);

  Notify(UILobby::kNOTIFY::DirectionCloset);
  EXPECT_EQ(Object(), nullptr) << "not in the closet";
  Notify(UILobby::kNOTIFY::DirectionLobby);
  EXPECT_NE(Object(), nullptr) << "back in the lobby";
  Notify(UILobby::kNOTIFY::DirectionHotel);
  EXPECT_EQ(Object(), nullptr) << "not in the hotel";
  Notify(UILobby::kNOTIFY::DirectionLobby);
  ASSERT_NE(Object(), nullptr);

  lobby->Hide();
  RunFrames(3);
  EXPECT_EQ(Layer()->ClickerObject(), nullptr) << "not while the lobby is hidden";
  lobby->Show();
  RunFrames(3);
  EXPECT_NE(Object(), nullptr);
}

TEST_F(Clicker, AStopRightAfterARefreshPlacesNoObject) {
  ASSERT_NE(Open(), nullptr);
  Notify(UILobby::kNOTIFY::DirectionCloset);
  Farlane::GameManager::Instance().Notify<UIClicker>(UIClicker::kNOTIFY::Refresh);
  Farlane::GameManager::Instance().Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
  RunFrames(3);
  EXPECT_EQ(Layer()->ClickerObject(), nullptr) << "the stop cancels the refresh asked for before it";
}

TEST_F(Clicker, AnObjectEndingAfterTheStopBringsNoNextOne) {
  ASSERT_NE(Open(), nullptr);
  Notify(UILobby::kNOTIFY::DirectionCloset);
  Farlane::GameManager::Instance().Notify<UIClicker>(UIClicker::kNOTIFY::NextObject);
  RunFrames(3);
  EXPECT_EQ(Layer()->ClickerObject(), nullptr) << "a prize answered after the move to the closet";
  Notify(UILobby::kNOTIFY::DirectionLobby);
  RunFrames(3);
  EXPECT_NE(Layer()->ClickerObject(), nullptr) << "back in the lobby the clicker goes on";
}

TEST_F(Clicker, TheObjectNeverCoversTheEpisodeButton) {
  UILobby* lobby = Open();
  ASSERT_NE(lobby, nullptr);
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  for (int i = 0; i < 60; ++i) {
    game.Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
    game.Notify<UIClicker>(UIClicker::kNOTIFY::Refresh);
    RunFrames(1);
    ASSERT_NE(Layer()->ClickerObject(), nullptr);
    const host::Vec3 p = Layer()->ClickerObject()->transform().position();
    EXPECT_FALSE(lobby->m_SpriteEpisodeBG->Contains({p.x, p.y})) << "placed at " << p.x << ", " << p.y;
  }
}

TEST_F(Clicker, SwitchedOffInTheSettingsNoObjectComes) {
  Open();
  data().GetConfigData().CLICKER = false;
  data().SaveConfigData();
  data().LoadDefaultResources();
  ASSERT_FALSE(data().GetConfigData().CLICKER) << "the switch is kept in the stored settings";
  Open();
  RunFrames(5);
  EXPECT_EQ(Layer()->ClickerObject(), nullptr);
  EXPECT_FALSE(Layer()->IsClicker());
}

TEST_F(Clicker, ATouchCreditsThePrizeRevealsItsGradeAndTheNextObjectFollows) {
  Open();
  UIClickerObject* first = Object();
  ASSERT_NE(first, nullptr);
  TouchAndSettle();
  first->OnClickObject();  // only the first touch counts
  RunFrames(3);
  EXPECT_EQ(TakePackets(), std::vector<std::string>{R"({"ITEM_DATA":{"305":150}})"});
  RunFrames(30);  // into the hiding clip
  ASSERT_EQ(Layer()->ClickerObject(), first) << "the object stays while its hiding clip plays";
  EXPECT_EQ(first->m_SpriteClicker->spriteName(), "clicker_1");
  EXPECT_TRUE(first->m_SpriteRuby->sceneObject().activeSelf());
  EXPECT_EQ(first->m_LabelPrize->text(), "+50");
  RunFrames(120);  // the clip ends: the object goes and the next one comes
  ASSERT_NE(Object(), nullptr);
  EXPECT_FALSE(Object()->IsReward());
  EXPECT_EQ(Object()->m_SpriteClicker->spriteName(), "clicker_2");
}

TEST_F(Clicker, ThePrizeOfZeroIsNotCredited) {
  Open(R"({"GRADE": 1, "REWARD": {"ITEM_CODE": 305, "QTY": 0, "PROB": 101}})");
  TouchAndSettle();
  EXPECT_TRUE(TakePackets().empty());
  RunFrames(150);
  EXPECT_NE(Object(), nullptr) << "the next object";
}

TEST_F(Clicker, TheBestGradeOffersTenTimesThePrizeForAnAd) {
  struct Case {
    const char* name;
    int button;  // 1 cancel, 2 watch
    bool adRewarded;
    std::string packet;
  };
  const std::vector<Case> cases = {
      {"declined", 1, false, R"({"ITEM_DATA":{"304":15}})"},
      {"watched", 2, true, R"({"ITEM_DATA":{"304":60}})"},
      // The ad ended without its reward: the prize itself is still the player's.
      {"the ad failed", 2, false, R"({"ITEM_DATA":{"304":15}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(R"({"GRADE": 3, "REWARD": {"ITEM_CODE": 304, "QTY": 5, "PROB": 101}})");
    // The waiver makes every ad answer rewarded at once; without the SDK started none is.
    AppLovinManager::Instance().SetAdsIgnore(c.adRewarded);
    ASSERT_NE(Object(), nullptr);
    TouchAndSettle();
    ASSERT_NE(OpenPopUp(), nullptr);
    EXPECT_EQ(OpenPopUp()->m_LabelText->text(), BundleText(341));
    world.input().backDown = true;
    RunFrames(2);
    ASSERT_NE(OpenPopUp(), nullptr) << "the back key does not close the offer";
    EXPECT_TRUE(TakePackets().empty());
    PressPopUpButton(c.button);
    RunFrames(4);
    EXPECT_EQ(TakePackets(), std::vector<std::string>{c.packet});
  }
}

TEST(ClickerRules, TheDrawWinsTheFirstRowItReaches) {
  const std::vector<ClickerRewardData> table = {Row(1, 305, 10, 60), Row(2, 305, 50, 30), Row(3, 304, 5, 10)};
  struct Case {
    float draw;
    std::optional<int> grade;
  };
  for (const Case& c :
       std::vector<Case>{{0, 1}, {60, 1}, {60.01f, 2}, {90, 2}, {99.9f, 3}, {100, 3}, {100.00001f, std::nullopt}}) {
    const std::optional<ClickerRewardData> prize = clicker::PrizeOf(table, c.draw);
    EXPECT_EQ(prize ? std::optional<int>(prize->GRADE) : std::nullopt, c.grade) << c.draw;
  }
  EXPECT_EQ(clicker::PrizeOf({}, 0), std::nullopt);
  EXPECT_GT(clicker::kDRAW_TOP, 100.f) << "a draw above the weights is possible";
}

TEST(ClickerRules, PlacesSpanTheLobbyAndRevealsFollowTheGrade) {
  const host::Vec2 low = clicker::PlaceOf({720, 1280}, 1.25f, 0, 0), high = clicker::PlaceOf({720, 1280}, 1.25f, 1, 1);
  EXPECT_FLOAT_EQ(low.x, -324);
  EXPECT_FLOAT_EQ(low.y, 0.8f * -512);
  EXPECT_FLOAT_EQ(high.x, 324);
  EXPECT_FLOAT_EQ(high.y, 0.8f * 800);
  struct Case {
    int grade;
    const char* sprite;
    bool prize, miss;
  };
  for (const Case& c :
       std::vector<Case>{{1, "clicker_1", false, true}, {2, "clicker_1", true, false}, {3, "clicker_3", true, false}}) {
    const std::optional<clicker::Reveal> reveal = clicker::RevealOf(c.grade);
    ASSERT_TRUE(reveal) << c.grade;
    EXPECT_EQ(reveal->sprite, c.sprite);
    EXPECT_EQ(reveal->prizeMark, c.prize);
    EXPECT_EQ(reveal->missMark, c.miss);
  }
  EXPECT_EQ(clicker::RevealOf(4), std::nullopt);
}

}  // namespace
