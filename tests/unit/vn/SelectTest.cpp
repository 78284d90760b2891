// The choice layer with its shipped templates: how each option is unlocked, the hint and the
// confirm sounds by favor rank, the buttons' entry, what a pick reports and when the story goes
// on, the time limit and its automatic pick, refused picks, ads and replays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "host/SceneObject.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UISelectText.h"

namespace {

using namespace Farlane;

// Values for the TYPE of a reward. Both favor types count when options are ranked by favor; the
// item type is used for a reward that is presented.
constexpr int kFavor = 3, kAllFavor = 6, kItem = 1;

// Records the calls the layer makes on the script player instead of moving through a script, so a
// test can compare the indices and select types it was given.
class ChoicePlayer : public stagetest::FakePlayer {
 public:
  bool replay = false;
  std::map<int, std::string> captions;
  std::vector<std::pair<int, int>> moves;
  std::vector<std::pair<int, int>> replayed;
  std::function<void()> onMove;

  bool IsReplay() const override { return replay; }
  std::string GetScript(int index) const override {
    auto it = captions.find(index);
    return it == captions.end() ? std::string() : it->second;
  }
  bool MoveToSelect(int index, int scriptType) override {
    // The callback runs before the move is recorded, so a test can look at the layer at the very
    // moment the story is told to go on.
    if (onMove) onMove();
    moves.emplace_back(index, scriptType);
    return true;
  }
  void SetReplayIndex(int index, int selectType) override { replayed.emplace_back(index, selectType); }
};

// Builds an option in group 1, the same group that Open announces. A price is given as item and
// quantity, so {4, 10} asks for 10 of item 4; left out, the option has no price.
VN_SELECT_DATA Option(int selectIndex, int buttonIndex, std::vector<VN_REWARD_DATA> rewards = {}, int ad = 0,
                      VN_SELECT_PAY_DATA pay = {}) {
  VN_SELECT_DATA o;
  o.GROUP_CODE = 1;
  o.SELECT_INDEX = selectIndex;
  o.BUTTON_INDEX = buttonIndex;
  o.AD = ad;
  o.PAY = pay;
  o.REWARD = std::move(rewards);
  return o;
}

// Puts the layer on screen with each outside service replaced by a hook that answers at once. The
// effects of a click can therefore be checked on the next line, without running frames. A test
// changes an answer by setting a flag or by replacing the hook.
class Choices : public stagetest::StageFixture {
 protected:
  Choices() {
    chooser.captions = {{11, "Stay"}, {13, "Leave"}, {15, "Wait"}};
    GameManager::Instance().Push<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT);
    layer = GameManager::Instance().GetObject<UISelect>();
    // The constructor cannot end a test with a fatal assertion, so it leaves the pointer null and
    // each test asserts it first.
    if (!layer) return;
    layer->m_Hooks.selectTypeOf = [](int line) { return (line - 9) / 2; };  // 11 → 1, 13 → 2, 15 → 3
    layer->m_Hooks.playingEpisodeIndex = [] { return 5; };
    layer->m_Hooks.sendPick = [this](const SelectRequest& r, VNAction done) {
      requests.push_back(r);
      // Calling done stands for an accepted pick. When it is not called, the request is recorded
      // but the layer gets no go-ahead.
      if (acceptRequests) done();
    };
    // A hint costs one of item 302, passed as a quantity of -1.
    layer->m_Hooks.sendHint = [this](int item, int qty, VNAction done) {
      EXPECT_EQ(item, 302);
      EXPECT_EQ(qty, -1);
      ++hints;
      done();
    };
    layer->m_Hooks.showRewardedVideo = [this](std::function<void(bool)> done) { done(videoRewarded); };
    // Reports the reward window as closed straight away, so the pick can run to its end within the
    // click.
    layer->m_Hooks.presentReward = [this](const VN_REWARD_DATA& r, bool, VNAction closed) {
      presented.push_back(r);
      closed();
    };
    layer->m_Hooks.playSound = [this](std::string_view s) { sounds.emplace_back(s); };
  }
  // The captions were laid out in the UI font while the frames ran.
  ~Choices() override { ui::Fonts::CloseAll(); }
  void Open(std::vector<VN_SELECT_DATA> options, float timeLimit = 0) {
    VN_EPISODE_SELECT_DATA group;
    group.GROUP_CODE = 1;
    group.TIME_LIMIT = timeLimit;
    // A finished pick leaves this switched off, so it is set again for every opening, before the
    // options are handed over.
    layer->SetEnableDirection(true);
    layer->UpdateUI(group, options);
  }
  // Buttons start 0.3 s apart, and this waits 0.3 * 3 + 0.2 = 1.1 s, about 66 frames, plus 3 spare
  // frames against rounding. That covers the lists of up to three options used with it.
  void Arrive() { RunFrames(static_cast<int>((0.3f * 3 + 0.2f) / kFrameTime) + 3); }
  bool Touchable(UISelectText* b) const { return b->m_BoxCollider->enabled(); }

  ChoicePlayer chooser;  // after the fixture's own stand-in, so it is the current player
  UISelect* layer = nullptr;
  std::vector<SelectRequest> requests;
  std::vector<VN_REWARD_DATA> presented;
  std::vector<std::string> sounds;
  // Both flags are read when a hook fires, not when the layer opens, so a test can change the
  // answer between two clicks.
  bool acceptRequests = true;
  bool videoRewarded = true;
  int hints = 0;
};

TEST_F(Choices, EachOptionShowsHowItIsUnlocked) {
  ASSERT_TRUE(layer);
  Open({Option(1, 11), Option(2, 13, {}, 1), Option(3, 15, {}, 1, {4, 10}), Option(4, 11, {}, 0, {4, 10})});
  const auto& b = layer->Buttons();
  ASSERT_EQ(b.size(), 4u);
  struct Expect {
    UISelectText::kMODE mode;
    const char* sprite;
  };
  const Expect expected[] = {{UISelectText::kMODE::Normal, "bt_select_normal"},
                             {UISelectText::kMODE::AdverTise, "bt_select_ad"},
                             {UISelectText::kMODE::Charged, "bt_select_pay"},  // a price wins over the ad
                             {UISelectText::kMODE::Charged, "bt_select_pay"}};
  for (std::size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(b[i]->Mode(), expected[i].mode) << i;
    EXPECT_EQ(b[i]->m_SpriteBG->spriteName(), expected[i].sprite) << i;
    ASSERT_NE(b[i]->m_ObjectAd, nullptr);
    EXPECT_EQ(b[i]->m_ObjectAd->activeSelf(), expected[i].mode == UISelectText::kMODE::AdverTise) << "the ad mark of " << i;
  }
  EXPECT_EQ(b[0]->m_SelectText->text(), "Stay");
  EXPECT_FALSE(layer->IsHintShown());  // not every option is free
}

TEST_F(Choices, TheHintRevealsTheBestFavorAndRanksSetTheConfirmSounds) {
  ASSERT_TRUE(layer);
  struct Case {
    std::vector<int> favors;  // 0 in the table: no favor reward at all for that option
    float timeLimit;
    int hintAt;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {{3, 1, -1}, 0, 0, {"CONFIRM_b", "CHOICE_b", "CHOICE_c"}}, {{2, 2, -5}, 0, 0, {"CONFIRM_b", "CONFIRM_b", "CHOICE_c"}},
      {{1, 4, 0}, 0, 1, {"CHOICE_b", "CONFIRM_b", "CHOICE_b"}},  {{-1, -2, 0}, 0, -1, {"CHOICE_b", "CHOICE_b", "CHOICE_b"}},
      {{3, 1, -1}, 5, -1, {"CHOICE_b", "CHOICE_b", "CHOICE_b"}},
  };
  for (const Case& c : cases) {
    std::vector<VN_SELECT_DATA> options;
    for (std::size_t i = 0; i < c.favors.size(); ++i) {
      std::vector<VN_REWARD_DATA> rewards;
      if (c.favors[i] != 0) rewards.push_back({kFavor, 3001, c.favors[i]});
      options.push_back(Option(static_cast<int>(i) + 1, 11 + 2 * static_cast<int>(i), rewards));
    }
    Open(options, c.timeLimit);
    EXPECT_EQ(layer->IsHintShown(), c.hintAt >= 0) << c.favors[0];
    if (c.hintAt >= 0) {
      EXPECT_EQ(layer->HintIndex(), c.hintAt);
    }
    for (std::size_t i = 0; i < c.sounds.size(); ++i)
      EXPECT_EQ(layer->Buttons()[i]->ConfirmSound(), c.sounds[i]) << "favor " << c.favors[i];
    layer->DisposeObject();
  }
}

TEST_F(Choices, TheHintIsBoughtAndMarksItsOption) {
  ASSERT_TRUE(layer);
  // The server answered the first hint bought: the count is 1 now.
  ASSERT_TRUE(DataManager::Instance().SetUserData(R"({"HINT_COUNT": 1})", kLOGIN_TYPE::Guest));
  std::vector<kACHIEVE> achievements;
  std::vector<std::string> events;
  std::map<std::string, std::string> firstHint;
  layer->m_Hooks.reportAchievement = [&](kACHIEVE a) { achievements.push_back(a); };
  layer->m_Hooks.logEvent = [&](std::string_view e, const std::map<std::string, std::string>& p) {
    events.emplace_back(e);
    // Two events are logged, and only the parameters of the first-use event are kept for the
    // checks below.
    if (e == "FIRST_USE_ITEM_HINT") firstHint = p;
  };
  layer->m_Hooks.directionFile = [] { return std::string("EP_0101"); };
  Open({Option(1, 11, {{kFavor, 3001, 1}}), Option(2, 13, {{kFavor, 3001, 5}})});
  // The achievement is reported on opening, before the hint is clicked, since the stored count is
  // already 1.
  EXPECT_EQ(achievements, (std::vector<kACHIEVE>{kACHIEVE::Hint1}));
  layer->OnClickHint();
  EXPECT_EQ(hints, 1);
  EXPECT_FALSE(layer->IsHintShown());
  // Favor 5 beats favor 1, so the second button gets the hint picture.
  EXPECT_EQ(layer->Buttons()[1]->m_SpriteBG->spriteName(), "bt_select_hint");
  EXPECT_EQ(sounds, (std::vector<std::string>{"HINT"}));
  EXPECT_EQ(events, (std::vector<std::string>{"USE_ITEM_HINT", "FIRST_USE_ITEM_HINT"}));
  EXPECT_EQ(firstHint["DIRECTION_FILE"], "EP_0101");
  EXPECT_EQ(firstHint["INDEX"], "0");
}

TEST_F(Choices, ButtonsEnterOneAfterAnotherAndTakeTouchesOnlyWhenAllHaveArrived) {
  ASSERT_TRUE(layer);
  Open({Option(1, 11), Option(2, 13), Option(3, 15)});
  const auto b = layer->Buttons();
  // At 0.1 s only the first button has started. The next check, at 21 frames, falls between the
  // second start at 0.3 s and the third at 0.6 s.
  RunFrames(6);  // 0.1 s
  EXPECT_TRUE(b[0]->CacheSceneObject().activeSelf());
  EXPECT_FALSE(b[1]->CacheSceneObject().activeSelf());
  EXPECT_TRUE(layer->IsSelect());
  // The first button is already visible but takes no touch until the last one has arrived, so no
  // pick can cut the entry short.
  EXPECT_FALSE(Touchable(b[0]));
  RunFrames(15);  // 0.35 s
  EXPECT_TRUE(b[1]->CacheSceneObject().activeSelf());
  EXPECT_FALSE(b[2]->CacheSceneObject().activeSelf());
  Arrive();
  for (UISelectText* button : b) EXPECT_TRUE(Touchable(button));
  // This is an untimed choice. With a time limit the flag is still true after the entry, as the
  // time-out test shows.
  EXPECT_FALSE(layer->IsSelect());
  EXPECT_FLOAT_EQ(b[2]->CacheTransform().localPosition().x, 0.f);
}

TEST_F(Choices, APickIsReportedThenTheLayerClosesBeforeTheStoryGoesOn) {
  ASSERT_TRUE(layer);
  bool closedFirst = false;
  // The state is captured inside the move call, because checking after the click could not tell
  // which of the two came first.
  chooser.onMove = [&] { closedFirst = !layer->CacheSceneObject().activeSelf() && layer->Buttons().empty(); };
  const std::vector<VN_REWARD_DATA> rewards{{kItem, 200, 1}, {kFavor, 3001, 3}};
  Open({Option(7, 11, rewards), Option(8, 13, {{kFavor, 3001, 1}})});
  Arrive();
  layer->Buttons()[0]->OnClickSelectText();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, kSELECT_REQUEST::SelectReward);
  // The pick reports the index after the button's own, 11 + 1 = 12, and the story moves to that
  // same index with select type (11 - 9) / 2 = 1.
  EXPECT_EQ(requests[0].lastIndex, 12);
  EXPECT_EQ(requests[0].selectIndex, 7);
  // Every reward goes to the server; the first presentable one is shown as it was sent.
  ASSERT_EQ(requests[0].rewards.size(), 2u);
  EXPECT_EQ(requests[0].rewards[0].ITEM_CODE, 200);
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].TYPE, kItem);
  // Favor 3 is the best of the two options, hence the sound of the top rank.
  EXPECT_EQ(sounds, (std::vector<std::string>{"CONFIRM_b"}));
  EXPECT_EQ(chooser.moves, (std::vector<std::pair<int, int>>{{12, 1}}));
  EXPECT_TRUE(closedFirst);
  EXPECT_FALSE(layer->EnableDirection());
}

// Of several favor rewards the request grants the last one (or the first for all characters,
// which ends the list): the presentation shows that same favor.
TEST_F(Choices, TheFavorShownIsTheFavorTheRequestGrants) {
  ASSERT_TRUE(layer);
  struct Case {
    const char* what;
    std::vector<VN_REWARD_DATA> rewards;
    VN_REWARD_DATA shown;
  };
  const Case cases[] = {
      {"one favor", {{kFavor, 2, 3}}, {kFavor, 2, 3}},
      {"two favors: the later one", {{kFavor, 2, 3}, {kFavor, 3, 5}}, {kFavor, 3, 5}},
      {"all characters ends the list", {{kFavor, 2, 3}, {kAllFavor, 0, 1}, {kFavor, 4, 9}}, {kAllFavor, 0, 1}},
      {"an item first is shown as the item", {{kItem, 200, 1}, {kFavor, 2, 3}}, {kItem, 200, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presented.clear();
    Open({Option(7, 11, c.rewards)});
    Arrive();
    layer->Buttons()[0]->OnClickSelectText();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].TYPE, c.shown.TYPE);
    EXPECT_EQ(presented[0].ITEM_CODE, c.shown.ITEM_CODE);
    EXPECT_EQ(presented[0].QTY, c.shown.QTY);
    const VN_REWARD_DATA* granted = AppliedFavorReward(c.rewards);
    if (c.shown.TYPE != kItem) {
      ASSERT_NE(granted, nullptr);
      EXPECT_EQ(granted->ITEM_CODE, presented[0].ITEM_CODE);
      EXPECT_EQ(granted->QTY, presented[0].QTY);
    }
  }
}

// While the pick's reward is presented over the options, they take no second pick.
TEST_F(Choices, TheOptionsTakeNoSecondPickWhileTheRewardIsPresented) {
  ASSERT_TRUE(layer);
  VNAction closePresentation;
  layer->m_Hooks.presentReward = [&](const VN_REWARD_DATA&, bool, VNAction closed) { closePresentation = closed; };
  Open({Option(7, 11, {{kFavor, 2, 3}}), Option(8, 13, {{kFavor, 3, 1}})});
  Arrive();
  layer->Buttons()[0]->OnClickSelectText();
  ASSERT_TRUE(closePresentation);
  EXPECT_FALSE(Touchable(layer->Buttons()[0]));
  layer->Buttons()[1]->OnClickSelectText();
  layer->Buttons()[0]->OnClickSelectText();
  EXPECT_EQ(requests.size(), 1u) << "a second pick was sent during the presentation";
  closePresentation();
  EXPECT_EQ(chooser.moves, (std::vector<std::pair<int, int>>{{12, 1}}));
}

TEST_F(Choices, EachKindOfOptionUsesItsRequest) {
  ASSERT_TRUE(layer);
  struct Case {
    VN_SELECT_DATA option;
    kSELECT_REQUEST kind;
    int needItem, needQty;
    std::vector<std::string> sounds;
  };
  // A plain option sends Select and plays no confirm sound. One with a reward sends SelectReward
  // once its video is watched. A priced one sends PurchaseSelect with the price negated, so 30
  // goes out as -30.
  const Case cases[] = {
      {Option(1, 11), kSELECT_REQUEST::Select, 0, 0, {}},
      {Option(2, 13, {{kFavor, 3001, 2}}, 1), kSELECT_REQUEST::SelectReward, 0, 0, {"CONFIRM_b"}},
      {Option(3, 15, {}, 0, {4, 30}), kSELECT_REQUEST::PurchaseSelect, 4, -30, {"CONFIRM_a"}},
  };
  for (const Case& c : cases) {
    // The hooks only ever append, so the records are cleared to make the counts below belong to
    // one case.
    requests.clear();
    sounds.clear();
    chooser.moves.clear();
    Open({c.option});
    Arrive();
    layer->Buttons()[0]->OnClickSelectText();
    ASSERT_EQ(requests.size(), 1u) << c.option.SELECT_INDEX;
    EXPECT_EQ(requests[0].kind, c.kind) << c.option.SELECT_INDEX;
    EXPECT_EQ(requests[0].needItem, c.needItem);
    EXPECT_EQ(requests[0].needQty, c.needQty);
    EXPECT_EQ(sounds, c.sounds) << c.option.SELECT_INDEX;
    EXPECT_EQ(chooser.moves.size(), 1u);
  }
}

TEST_F(Choices, AnOptionBoughtBeforeIsNotPaidAgain) {
  ASSERT_TRUE(layer);
  ASSERT_TRUE(DataManager::Instance().SetUserData(R"({"PLAYER_EPISODE_DATA": {"PURCHASE_SELECT": [9]}})", kLOGIN_TYPE::Guest));
  Open({Option(9, 11, {}, 0, {4, 30})});
  Arrive();
  UISelectText* button = layer->Buttons()[0];
  EXPECT_TRUE(button->IsPurchase());
  EXPECT_FALSE(button->m_ObjectCharged->activeSelf());
  button->OnClickSelectText();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, kSELECT_REQUEST::SelectReward);
  EXPECT_EQ(requests[0].needQty, 0);
  EXPECT_EQ(sounds, (std::vector<std::string>{"CONFIRM_a"}));
}

TEST_F(Choices, ARefusedPickOrAnUnwatchedAdLeavesTheOptionsOpen) {
  ASSERT_TRUE(layer);
  acceptRequests = false;
  Open({Option(1, 11, {}, 0, {4, 30}), Option(2, 13, {}, 1)});
  Arrive();
  layer->Buttons()[0]->OnClickSelectText();
  // The request went out but was never answered, so the story must not move and the same buttons
  // stay usable.
  EXPECT_EQ(requests.size(), 1u);
  videoRewarded = false;
  layer->Buttons()[1]->OnClickSelectText();
  EXPECT_EQ(requests.size(), 1u);  // no video, no request
  EXPECT_TRUE(chooser.moves.empty());
  EXPECT_EQ(layer->Buttons().size(), 2u);
  EXPECT_TRUE(layer->CacheSceneObject().activeSelf());

  acceptRequests = true;
  videoRewarded = true;
  layer->Buttons()[1]->OnClickSelectText();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].kind, kSELECT_REQUEST::Select);
  // The same button works on the second try: 13 + 1 = 14, with select type (13 - 9) / 2 = 2.
  EXPECT_EQ(chooser.moves, (std::vector<std::pair<int, int>>{{14, 2}}));
}

TEST_F(Choices, AnAdOptionAsksBeforeTheVideoUnlessTheAdsAreBoughtOff) {
  ASSERT_TRUE(layer);
  PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
  int videos = 0;
  layer->m_Hooks.showRewardedVideo = [&](std::function<void(bool)> done) {
    ++videos;
    done(true);
  };
  std::vector<std::pair<std::string, double>> storyEvents;
  layer->m_Hooks.logStoryEvent = [&](std::string_view name, double value) { storyEvents.emplace_back(name, value); };
  Open({Option(1, 11, {}, 1), Option(2, 13)}, 10);
  Arrive();
  layer->Buttons()[0]->OnClickSelectText();
  EXPECT_EQ(videos, 0);
  ASSERT_TRUE(GameManager::Instance().HasPopUp());
  UIPopUp* popup = LiveComponents<UIPopUp>().front();
  ASSERT_EQ(popup->Buttons().size(), 2u);
  const float stoppedAt = layer->RemainingTime();
  popup->Buttons()[0]->OnTouchButton();  // "no": the timer runs again
  RunFrames(30);
  EXPECT_LT(layer->RemainingTime(), stoppedAt);
  EXPECT_EQ(videos, 0);

  layer->Buttons()[0]->OnClickSelectText();
  popup = LiveComponents<UIPopUp>().front();
  popup->Buttons()[1]->OnTouchButton();  // "yes"
  EXPECT_EQ(videos, 1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].selectIndex, 1);
  EXPECT_EQ(storyEvents, (std::vector<std::pair<std::string, double>>{{"RV_AD_REQUEST", 0.02}}))
      << "the video's request is a story event worth 0.02 to the social SDK";

  layer->m_Hooks.adsIgnore = [] { return true; };
  Open({Option(3, 11, {}, 1)});
  Arrive();
  layer->Buttons()[0]->OnClickSelectText();
  EXPECT_EQ(videos, 2);
  EXPECT_FALSE(GameManager::Instance().HasPopUp());
}

TEST_F(Choices, TimeOutPicksTheLowestFavorAmongFreeOptions) {
  ASSERT_TRUE(layer);
  // The favors are 5, -2 and 100. The lowest is -2, given through the all-characters type, so
  // option 2 is expected.
  Open({Option(1, 11, {{kFavor, 3001, 5}}), Option(2, 13, {{kAllFavor, 0, -2}}), Option(3, 15, {{kFavor, 3001, 100}})}, 2);
  Arrive();
  EXPECT_TRUE(layer->IsSelect());
  RunFrames(static_cast<int>(2.0f / kFrameTime) + 3);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].selectIndex, 2);

  // Only the favor of 100 or more: nothing is picked.
  requests.clear();
  // A favor of 100 keeps the first option out and the price keeps out the second, so the time runs
  // down with both buttons still there.
  Open({Option(4, 11, {{kFavor, 3001, 100}}), Option(5, 13, {}, 0, {4, 1})}, 1);
  Arrive();
  RunFrames(static_cast<int>(1.0f / kFrameTime) + 3);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(layer->Buttons().size(), 2u);
}

TEST_F(Choices, APausedTimerGoesOnFromWhereItStopped) {
  ASSERT_TRUE(layer);
  Open({Option(1, 11, {{kFavor, 3001, 1}}), Option(2, 13, {{kFavor, 3001, 2}})}, 10);
  Arrive();
  // Arrive runs a few frames past the entry, so the time left is measured here and not assumed to
  // be the full 10 s.
  const float atArrival = layer->RemainingTime();
  RunFrames(static_cast<int>(4.0f / kFrameTime));
  layer->Notify(NotifyValue::Of(UISelect::kNOTIFY::StopTimer));
  const float left = layer->RemainingTime();
  EXPECT_NEAR(left, atArrival - 4.f, 0.05f);
  // 300 frames are 5 s, long enough that a timer still running would show clearly.
  RunFrames(300);
  EXPECT_FLOAT_EQ(layer->RemainingTime(), left);
  layer->Notify(NotifyValue::Of(UISelect::kNOTIFY::PlayTimer));
  // Stops 0.2 s short of the remaining time and then runs 0.4 s more, which puts the pick inside a
  // narrow window. With 6 s left, nothing may happen by 5.8 s and the pick must have come by 6.2
  // s. A timer that started over would miss it.
  RunFrames(static_cast<int>((left - 0.2f) / kFrameTime));
  EXPECT_TRUE(requests.empty());
  RunFrames(static_cast<int>(0.4f / kFrameTime));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].selectIndex, 1);
}

TEST_F(Choices, AReplayPicksTheSavedOptionWithoutShowingAnything) {
  ASSERT_TRUE(layer);
  // DIRECTION_INDEX 5 is the episode the fixture reports as playing, and 8 is the saved answer to
  // its first choice.
  ASSERT_TRUE(DataManager::Instance().SetUserData(
      R"({"PLAYER_EPISODE_DATA": {"SAVE_SELECT": [{"DIRECTION_INDEX": 5, "SELECT_INDEX": [8]}]}})", kLOGIN_TYPE::Guest));
  chooser.replay = true;
  Open({Option(7, 11), Option(8, 13)});
  // A replay passes the button's own index, 13, without the step of one that a normal pick adds.
  EXPECT_EQ(chooser.replayed, (std::vector<std::pair<int, int>>{{13, 2}}));
  EXPECT_FALSE(layer->CacheSceneObject().activeSelf());
  EXPECT_FALSE(layer->EnableDirection());
  EXPECT_TRUE(requests.empty());

  // The second choice of the replay has no saved answer: the first option's branch goes on.
  Open({Option(9, 15), Option(10, 11)});
  // The saved list has a single entry, so option 9 stands in as the first of its group, with
  // select type (15 - 9) / 2 = 3.
  EXPECT_EQ(chooser.replayed.back(), (std::pair<int, int>{15, 3}));
}

}  // namespace
