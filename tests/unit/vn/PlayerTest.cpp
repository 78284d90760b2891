#include "vn/player/VNScriptManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/ComponentRegistry.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::kAUTO;
using Farlane::kVN_STATE;
using Farlane::VNAction;
using testing::ElementsAre;
using testing::IsEmpty;

// What the stage saw, in order ("bg Park", "talk L3").
std::vector<std::string>& Journal() {
  // One list for the whole process, because the layers are created by the game and have no link to
  // the fixture. It outlives a test, so the fixture constructor empties it.
  static std::vector<std::string> journal;
  return journal;
}

// A stage layer that either ends its direction at once or holds it until it is finished.
template <class Base>
class FakeLayer : public Base {
 public:
  // The entry is written before Complete runs the continuation, so "finish" stands in the journal
  // ahead of whatever the continuation starts.
  void FinishDirection() override {
    Journal().push_back(Name() + " finish");
    Complete();
  }
  void Complete() {
    this->SetEnableDirection(false);
    // The continuation is moved out before it is called: it may start this same layer again and
    // store a new one, which must not be overwritten or cleared. A second Complete finds nothing
    // and does nothing.
    if (VNAction pending = std::exchange(m_Pending, {})) pending();
  }

  // Keeps the direction and its continuation pending until FinishDirection or Complete is called,
  // which stands in for a running animation.
  bool m_Hold = false;

 protected:
  void Start(const std::string& what, VNAction continuation = {}) {
    this->Show();
    Journal().push_back(Name() + " " + what);
    // Has to be stored before Complete, which is what calls it; without a hold the next step
    // therefore runs before Start returns.
    m_Pending = std::move(continuation);
    if (!m_Hold) Complete();
  }
  // Drops the four letters of "Fake", so FakeBg writes as "Bg" and FakeIllust as "Illust". A fake
  // with another prefix would get a garbled name.
  std::string Name() const { return std::string(this->ClassName()).substr(4); }

 private:
  VNAction m_Pending;
};

class FakeBg : public FakeLayer<Farlane::UIBaseBackground> {
 public:
  void UpdateUI(const VN_BG_DATA& data, VNAction endCallback) override { Start(data.IMAGE_NAME, std::move(endCallback)); }
  BOOST_DESCRIBE_CLASS(FakeBg, (), (), (), ())
};
class FakeEffect : public FakeLayer<Farlane::UIBaseScreenEffect> {
 public:
  void UpdateUI(const VN_SCREEN_EFFECT_DATA& data, VNAction endCallback) override {
    Start(std::to_string(data.EFFECT), std::move(endCallback));
  }
  BOOST_DESCRIBE_CLASS(FakeEffect, (), (), (), ())
};
// Characters and cut scenes get no continuation from the player, so nothing that follows waits for
// them, unlike the background, the effect and the talk box.
class FakeChar : public FakeLayer<Farlane::UIBaseCharacter> {
 public:
  void UpdateUI(const std::vector<VN_CHARACTER_DATA>& data) override { Start(std::to_string(data.size())); }
  BOOST_DESCRIBE_CLASS(FakeChar, (), (), (), ())
};
class FakeIllust : public FakeLayer<Farlane::UIBaseCutScene> {
 public:
  void UpdateUI(const VN_ILLUST_DATA& data) override { Start(data.IMAGE_NAME); }
  BOOST_DESCRIBE_CLASS(FakeIllust, (), (), (), ())
};
class FakeTalk : public FakeLayer<Farlane::UIBaseTalkBox> {
 public:
  void UpdateUI(const VN_SCRIPT_DATA& data, VNAction callback) override { Start(data.TEXT, std::move(callback)); }
  BOOST_DESCRIBE_CLASS(FakeTalk, (), (), (), ())
};
// Does not go through Start: a choice never completes by itself and stays in its direction until
// CloseChoice. FinishDirection only leaves a trace, so a tap that wrongly tried to complete the
// choice would show in the journal.
class FakeSelect : public FakeLayer<Farlane::UIBaseSelect> {
 public:
  void UpdateUI(const VN_EPISODE_SELECT_DATA& data, const std::vector<VN_SELECT_DATA>& list) override {
    // Group code first, then the options in the order given: group 7 with options 70 and 71 writes
    // "Select 7 70 71".
    std::string what = std::to_string(data.GROUP_CODE);
    for (const VN_SELECT_DATA& option : list) what += " " + std::to_string(option.SELECT_INDEX);
    this->SetEnableDirection(true);
    Journal().push_back("Select " + what);
  }
  void FinishDirection() override { Journal().push_back("Select finish"); }
  BOOST_DESCRIBE_CLASS(FakeSelect, (), (), (), ())
};
// Template looks up each fake's name in the registry by its type, so a new fake layer needs a line
// here as well.
HOST_COMPONENT(FakeBg)
HOST_COMPONENT(FakeEffect)
HOST_COMPONENT(FakeChar)
HOST_COMPONENT(FakeIllust)
HOST_COMPONENT(FakeTalk)
HOST_COMPONENT(FakeSelect)

class TestPlayer : public Farlane::VNScriptManager<TestPlayer> {
 public:
  void UpdateApplicationFocus(bool) override {}
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) override {
    m_Followed.push_back(src.INDEX);
    MergeFollowingStage(src, acc);
  }
  void FinishEpisode(bool giveUp) override { m_Finished.push_back(giveUp); }
  void PlayBGM(const std::string& name) override {
    if (!name.empty()) Journal().push_back("bgm " + name);
  }
  void PlayEffect(const std::string&) override {}
  void UpdateToNext() override { Journal().push_back("line " + std::to_string(GetCurrentIndex())); }
  bool OnTouchIgnore() override { return m_IgnoreTouch; }
  void OnChangedAuto() override { ++m_AutoChanges; }
  bool IsReplay() const override { return m_Replay; }

  std::vector<int> m_Followed;
  // One entry for each end of the episode, holding the giveUp flag; a single false means that it
  // ended once, by being played through.
  std::vector<bool> m_Finished;
  bool m_IgnoreTouch = false;
  bool m_Replay = false;
  int m_AutoChanges = 0;
};

// The mark is the branch a line belongs to; 0 is the common story.
VN_EPISODE_DATA Line(int index, std::string text, int mark = 0) {
  VN_EPISODE_DATA line;
  line.INDEX = index;
  line.SCRIPT.TEXT = std::move(text);
  line.SCRIPT.SELECT_TYPE = mark;
  return line;
}

// 1..9 common (a background at 3, music at 5), 10 opens choice 7, 11 button A (mark 1),
// 12 A's branch, 13 button B (mark 2), 14 B's branch, 15 common again, 16 the last line.
std::vector<VN_EPISODE_DATA> BranchScript() {
  std::vector<VN_EPISODE_DATA> lines;
  for (int i = 1; i <= 9; ++i) lines.push_back(Line(i, "L" + std::to_string(i)));
  lines[2].BG.IMAGE_NAME = "Park";
  lines[4].SOUND.BGM = "Theme";
  lines.push_back(Line(10, "L10"));
  lines.back().SELECT.GROUP_CODE = 7;
  lines.push_back(Line(11, "A", 1));
  lines.push_back(Line(12, "A1", 1));
  lines.back().BG.IMAGE_NAME = "Beach";
  lines.push_back(Line(13, "B", 2));
  lines.push_back(Line(14, "B1", 2));
  lines.back().BG.IMAGE_NAME = "Night";
  lines.back().SOUND.BGM = "Storm";
  lines.push_back(Line(15, "L15"));
  lines.push_back(Line(16, "L16"));
  lines.back().ESCAPE = 1;
  return lines;
}

std::vector<VN_SELECT_DATA> BranchOptions() {
  VN_SELECT_DATA a;
  a.GROUP_CODE = 7;
  a.SELECT_INDEX = 70;
  // Points at the button's own line; the branch's text starts on the line after it, 12 for A and
  // 14 for B.
  a.BUTTON_INDEX = 11;
  VN_SELECT_DATA b = a;
  b.SELECT_INDEX = 71;
  b.BUTTON_INDEX = 13;
  return {a, b};
}

class PlayerTest : public frametest::FrameFixture {
 protected:
  // The members are initialised in the order they are declared, so game must stay declared before
  // player for InitGame to run before the player instance is fetched.
  PlayerTest() : game(InitGame()), player(TestPlayer::Instance()) { Journal().clear(); }

  // Every stage layer, with IgnoreEmptyData as given.
  void RegisterStage(bool ignoreEmptyData = true) {
    // With ignoreEmptyData true, a layer is hidden when its part of the line is empty; with false
    // it is updated with the empty part, which writes entries such as "Char 0".
    player.OnBackgroundEvent<FakeBg>(Template<FakeBg>(), ignoreEmptyData);
    player.OnCharacterEvent<FakeChar>(Template<FakeChar>(), ignoreEmptyData);
    player.OnCutScene<FakeIllust>(Template<FakeIllust>(), ignoreEmptyData);
    player.OnScreenEffectEvent<FakeEffect>(Template<FakeEffect>(), ignoreEmptyData);
    player.OnSelectEvent<FakeSelect>(Template<FakeSelect>(), ignoreEmptyData);
    player.OnTalkEvent<FakeTalk>(Template<FakeTalk>(), ignoreEmptyData);
  }
  template <class L>
  std::string Template() {
    return PutLayerTemplate(host::ComponentRegistry::Find(typeid(L))->name, 10);
  }
  template <class L>
  L& Layer() {
    // Dereferences the lookup directly, so the layer must have been registered and not popped.
    return *game.GetObject<L>();
  }

  void Load(std::vector<VN_EPISODE_DATA> lines, std::vector<VN_SELECT_DATA> options = {}) {
    player.SetEpisodeData(lines);
    player.SetSelectData(std::move(options));
  }

  // A press and a release at the same place, a frame each.
  void Tap() { Swipe(0); }
  // Press, move and release each get a frame of their own so that the player sees them as separate
  // steps; one tap therefore takes three calls of RunFrames.
  void Swipe(float dx) {
    world.input().PressPointer({100, 600});
    RunFrames();
    world.input().MovePointer({100 + dx, 600});
    RunFrames();
    world.input().ReleasePointer({100 + dx, 600});
    RunFrames();
  }
  // What the choice layer does once the player picks: it closes, then enters the branch.
  bool Pick(int buttonLine, int mark) {
    CloseChoice();
    return player.MoveToSelect(buttonLine + 1, mark);
  }
  void CloseChoice() {
    Layer<FakeSelect>().SetEnableDirection(false);
    Layer<FakeSelect>().Hide();
  }
  // The talk box's texts in the journal, in order.
  std::vector<std::string> Spoken() const {
    std::vector<std::string> texts;
    for (const std::string& entry : Journal())
      if (entry.rfind("Talk ", 0) == 0) texts.push_back(entry.substr(5));
    return texts;
  }
  // The limit keeps a player that never ends from hanging the test; the expectations afterwards
  // then fail instead.
  void TapUntilFinished(int limit = 40) {
    for (int i = 0; i < limit && player.m_Finished.empty(); ++i) Tap();
  }

  Farlane::GameManager& game;
  TestPlayer& player;
};

TEST_F(PlayerTest, HandsTheLinePartsOverInOrder) {
  RegisterStage(false);
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "hello")};
  lines[0].BG.IMAGE_NAME = "Park";
  lines[0].SOUND.BGM = "Theme";
  lines[0].SELECT.GROUP_CODE = 7;
  Load(lines, BranchOptions());
  player.Play();
  EXPECT_THAT(Journal(),
              ElementsAre("line 1", "bgm Theme", "Bg Park", "Char 0", "Illust ", "Effect 0", "Talk hello", "Select 7 70 71"));
  EXPECT_EQ(player.State(), kVN_STATE::Select);
}

TEST_F(PlayerTest, EmptyPartsHideLayersThatIgnoreThem) {
  RegisterStage(true);
  Load({Line(1, "hello")});
  player.Play();
  EXPECT_THAT(Journal(), ElementsAre("line 1", "Talk hello"));
  EXPECT_FALSE(Layer<FakeBg>().sceneObject().activeSelf());
  EXPECT_FALSE(Layer<FakeChar>().sceneObject().activeSelf());
  EXPECT_TRUE(Layer<FakeTalk>().sceneObject().activeSelf());
}

TEST_F(PlayerTest, StopsAtTheFirstMissingLine) {
  RegisterStage();
  Load({Line(1, "one"), Line(2, "two"), Line(4, "four")});
  player.Play();
  TapUntilFinished();
  EXPECT_THAT(Spoken(), ElementsAre("one", "two"));
  EXPECT_THAT(player.m_Finished, ElementsAre(false));
}

TEST_F(PlayerTest, AnEscapeLineIsShownAndTheNextTapEnds) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "one"), Line(2, "last"), Line(3, "never")};
  lines[1].ESCAPE = 1;
  Load(lines);
  player.Play();
  Tap();
  EXPECT_THAT(Spoken(), ElementsAre("one", "last"));
  EXPECT_THAT(player.m_Finished, IsEmpty());
  Tap();
  EXPECT_THAT(Spoken(), ElementsAre("one", "last"));
  EXPECT_THAT(player.m_Finished, ElementsAre(false));
}

TEST_F(PlayerTest, ATapDuringATransitionCompletesItWithoutAdvancing) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "one"), Line(2, "two")};
  lines[0].BG.IMAGE_NAME = "Park";
  Load(lines);
  Layer<FakeBg>().m_Hold = true;
  player.Play();
  EXPECT_THAT(Spoken(), IsEmpty());
  EXPECT_TRUE(player.IsEnableDirection());
  Tap();
  EXPECT_THAT(Spoken(), ElementsAre("one"));
  EXPECT_EQ(player.GetCurrentIndex(), 1);
  Tap();
  EXPECT_THAT(Spoken(), ElementsAre("one", "two"));
}

// Characters do not hold back the text, so both layers are in their direction when Play returns. A
// single tap must complete both, in stage order, and still not advance.
TEST_F(PlayerTest, ATapCompletesTheCharactersAndGoesOnToTheTalkBox) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "one"), Line(2, "two")};
  // The line needs a character, or the layer would be hidden as empty and there would be nothing
  // to complete.
  lines[0].CHARACTER.push_back({1001, 1, 0, 0});
  Load(lines);
  Layer<FakeChar>().m_Hold = true;
  Layer<FakeTalk>().m_Hold = true;
  player.Play();
  Journal().clear();
  Tap();
  EXPECT_THAT(Journal(), ElementsAre("Char finish", "Talk finish"));
  EXPECT_FALSE(player.IsEnableDirection());
  EXPECT_EQ(player.GetCurrentIndex(), 1);
}

TEST_F(PlayerTest, AChoiceIsNeverCompletedByATap) {
  RegisterStage();
  Load(BranchScript(), BranchOptions());
  player.Play();
  for (int i = 0; i < 9; ++i) Tap();
  EXPECT_EQ(player.State(), kVN_STATE::Select);
  Journal().clear();
  Tap();
  EXPECT_THAT(Journal(), IsEmpty());
  EXPECT_EQ(player.GetCurrentIndex(), 10);
}

TEST_F(PlayerTest, AHorizontalSwipeOfTenPixelsIsNoTap) {
  struct Case {
    float dx;
    bool advances;
  };
  for (const Case& c : {Case{9, true}, Case{-9, true}, Case{10, false}, Case{-10, false}, Case{40, false}}) {
    RegisterStage();
    Load({Line(1, "one"), Line(2, "two")});
    player.Play();
    Swipe(c.dx);
    EXPECT_EQ(player.GetCurrentIndex(), c.advances ? 2 : 1) << c.dx;
  }
}

TEST_F(PlayerTest, TheRightArrowKeyAdvancesAndIgnoredTouchesDoNot) {
  RegisterStage();
  Load({Line(1, "one"), Line(2, "two"), Line(3, "three")});
  player.Play();
  world.input().rightDown = true;
  RunFrames();
  EXPECT_EQ(player.GetCurrentIndex(), 2);
  player.m_IgnoreTouch = true;
  Tap();
  world.input().rightDown = true;
  RunFrames();
  EXPECT_EQ(player.GetCurrentIndex(), 2);
}

TEST_F(PlayerTest, AutoPlayAdvancesWhenTheStageIsIdleAndStopsAtTheEnd) {
  RegisterStage();
  Load({Line(1, "one"), Line(2, "two"), Line(3, "three")});
  Layer<FakeTalk>().m_Hold = true;
  player.Play();
  player.SetAuto(kAUTO::Auto);
  RunFrames(3);
  EXPECT_EQ(player.GetCurrentIndex(), 1);  // the talk box holds its direction
  // Completed directly rather than by a tap, so that only auto-play can be what advances. The next
  // line is held again because m_Hold is still set.
  Layer<FakeTalk>().Complete();
  RunFrames();
  EXPECT_EQ(player.GetCurrentIndex(), 2);
  Layer<FakeTalk>().m_Hold = false;
  Layer<FakeTalk>().Complete();
  RunFrames(5);
  EXPECT_THAT(Spoken(), ElementsAre("one", "two", "three"));
  EXPECT_EQ(player.Auto(), kAUTO::None);
  // Once for switching Auto on and once for the player switching it off at the last line. Reaching
  // that line does not end the episode; it still takes a tap.
  EXPECT_EQ(player.m_AutoChanges, 2);
  EXPECT_THAT(player.m_Finished, IsEmpty());
  Tap();
  EXPECT_THAT(player.m_Finished, ElementsAre(false));
}

struct BranchCase {
  const char* name;
  int buttonLine;
  int mark;
  std::vector<std::string> spoken;
};

TEST_F(PlayerTest, ABranchEndsAtTheFirstLineOfAnotherMark) {
  const std::vector<BranchCase> cases = {
      {"A", 11, 1, {"A1", "L15", "L16"}},
      {"B", 13, 2, {"B1", "L15", "L16"}},
  };
  for (const BranchCase& c : cases) {
    // The same player instance serves all the cases, so the end noted in the previous pass would
    // stop TapUntilFinished before its first tap.
    player.m_Finished.clear();
    RegisterStage();
    Load(BranchScript(), BranchOptions());
    player.Play();
    for (int i = 0; i < 9; ++i) Tap();
    ASSERT_EQ(player.State(), kVN_STATE::Select) << c.name;
    Journal().clear();
    EXPECT_TRUE(Pick(c.buttonLine, c.mark)) << c.name;
    EXPECT_EQ(player.State(), kVN_STATE::SelectTalk) << c.name;
    TapUntilFinished();
    EXPECT_EQ(Spoken(), c.spoken) << c.name;
    EXPECT_THAT(player.m_Finished, ElementsAre(false)) << c.name;
  }
}

TEST_F(PlayerTest, AnEmptyBranchGoesOnWithTheCommonStory) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "choose"), Line(2, "A", 1), Line(3, "B", 2), Line(4, "B1", 2), Line(5, "after")};
  lines[0].SELECT.GROUP_CODE = 7;
  Load(lines);
  player.Play();
  Journal().clear();
  EXPECT_TRUE(player.MoveToSelect(3, 1));
  EXPECT_THAT(Spoken(), ElementsAre("after"));
  EXPECT_EQ(player.State(), kVN_STATE::Talk);
}

TEST_F(PlayerTest, TheLastLineRightAfterTheTakenBranchIsPlayed) {
  // The episode's last line follows the last option's branch directly: leaving the branch must
  // not count that line as reached already.
  std::vector<VN_EPISODE_DATA> lines = BranchScript();
  lines.erase(lines.end() - 2);  // without L15, B1 is followed by the last line
  lines.back().INDEX = 15;
  const std::vector<BranchCase> cases = {
      {"A", 11, 1, {"A1", "L16"}},
      {"B", 13, 2, {"B1", "L16"}},
  };
  for (const BranchCase& c : cases) {
    player.m_Finished.clear();
    RegisterStage();
    Load(lines, BranchOptions());
    player.Play();
    for (int i = 0; i < 9; ++i) Tap();
    ASSERT_EQ(player.State(), kVN_STATE::Select) << c.name;
    Journal().clear();
    EXPECT_TRUE(Pick(c.buttonLine, c.mark)) << c.name;
    TapUntilFinished();
    EXPECT_EQ(Spoken(), c.spoken) << c.name;
  }
}

TEST_F(PlayerTest, AReplayFollowsTheSavedOption) {
  RegisterStage();
  Load(BranchScript(), BranchOptions());
  player.m_Replay = true;
  player.Play();
  for (int i = 0; i < 9; ++i) Tap();
  Journal().clear();
  CloseChoice();
  player.SetReplayIndex(11, 1);
  TapUntilFinished();
  EXPECT_THAT(Spoken(), ElementsAre("A1", "L15", "L16"));
}

struct ResumeCase {
  const char* name;
  int line;
  std::vector<int> taken;
  // The followed lines must leave out both button lines and the branch not taken: with 70 taken,
  // the path goes from 10 to 12 and then straight to 15.
  std::vector<int> followed;
  std::string background;
  std::string music;
  kVN_STATE state;
};

TEST_F(PlayerTest, ResumeRebuildsTheStageFromTheTakenBranchOnly) {
  const std::vector<ResumeCase> cases = {
      {"A taken", 15, {70}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15}, "Beach", "Theme", kVN_STATE::Talk},
      {"B taken", 15, {71}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15}, "Night", "Storm", kVN_STATE::Talk},
      {"inside A", 12, {70}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, "Beach", "Theme", kVN_STATE::SelectTalk},
      {"before the choice", 4, {}, {1, 2, 3, 4}, "Park", "", kVN_STATE::Talk},
      {"missing line starts over", 99, {}, {1}, "", "", kVN_STATE::Talk},
  };
  for (const ResumeCase& c : cases) {
    RegisterStage(false);
    Load(BranchScript(), BranchOptions());
    player.m_Followed.clear();
    Journal().clear();
    player.PlayFollowing(c.line, c.taken);
    EXPECT_EQ(player.m_Followed, c.followed) << c.name;
    EXPECT_THAT(Journal(), testing::Contains("Bg " + c.background)) << c.name;
    if (!c.music.empty()) {
      EXPECT_THAT(Journal(), testing::Contains("bgm " + c.music)) << c.name;
    }
    EXPECT_EQ(player.State(), c.state) << c.name;
  }
}

TEST_F(PlayerTest, AResumeAfterTheLastBranchGoesOn) {
  RegisterStage();
  Load(BranchScript(), BranchOptions());
  player.PlayFollowing(14, {71});
  EXPECT_EQ(player.State(), kVN_STATE::SelectTalk);
  Journal().clear();
  TapUntilFinished();
  EXPECT_THAT(Spoken(), ElementsAre("L15", "L16"));
}

TEST_F(PlayerTest, ALateContinuationOfAnEarlierLineDoesNothing) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "one")};
  lines[0].BG.IMAGE_NAME = "Park";
  Load(lines);
  Layer<FakeBg>().m_Hold = true;
  player.Play();
  // The held background still has its continuation after the state is dropped. Running it late
  // must not bring up the text of the line that was left.
  player.DisposeState();
  Layer<FakeBg>().Complete();
  EXPECT_THAT(Spoken(), IsEmpty());
}

// The choice is opened once the talk box is done; with no talk layer registered that step never
// comes, and the state stays at Talk.
TEST_F(PlayerTest, WithoutATextLayerTheChoiceNeverOpens) {
  player.OnSelectEvent<FakeSelect>(Template<FakeSelect>(), true);
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "choose")};
  lines[0].SELECT.GROUP_CODE = 7;
  Load(lines, BranchOptions());
  player.Play();
  EXPECT_EQ(player.State(), kVN_STATE::Talk);
}

TEST_F(PlayerTest, AGroupWithoutOptionsStillOpensTheChoice) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "choose")};
  // The loaded options all belong to group 7, so group 8 gets an empty list and the entry is just
  // "Select 8".
  lines[0].SELECT.GROUP_CODE = 8;
  Load(lines, BranchOptions());
  player.Play();
  EXPECT_EQ(player.State(), kVN_STATE::Select);
  EXPECT_THAT(Journal(), testing::Contains("Select 8"));
}

TEST_F(PlayerTest, ALineWithVibrationVibratesOnceWhenTheSettingIsOn) {
  RegisterStage();
  std::vector<VN_EPISODE_DATA> lines = {Line(1, "one"), Line(2, "two"), Line(3, "three")};
  lines[0].VIB = 0.5f;
  lines[2].VIB = 1;
  Load(lines);
  // The count belongs to the device, not to the test, so only the difference from this starting
  // value says anything.
  const std::int64_t before = host::Device::VibrationCount();
  player.Play();
  Tap();
  EXPECT_EQ(host::Device::VibrationCount(), before + 1);
  player.SetVibration(false);
  Tap();
  EXPECT_EQ(host::Device::VibrationCount(), before + 1);
}

TEST_F(PlayerTest, TheTapThatStartsTheEpisodeDoesNotCount) {
  RegisterStage();
  Load({Line(1, "one"), Line(2, "two")});
  player.Play();
  world.input().PressPointer({100, 600});
  RunFrames();
  // The release starts the episode again (a button of the stage, say) before the player's tick.
  world.input().ReleasePointer({100, 600});
  player.Play();
  RunFrames();
  EXPECT_EQ(player.GetCurrentIndex(), 1);
}

TEST_F(PlayerTest, TheFirstOfTwoLinesWithOneIndexIsKept) {
  Load({Line(1, "first"), Line(1, "second")});
  EXPECT_EQ(player.GetScript(1), "first");
  EXPECT_EQ(player.GetScript(2), "");
}

TEST_F(PlayerTest, DisposeObjectTakesTheStageDown) {
  RegisterStage();
  Load(BranchScript(), BranchOptions());
  player.Play();
  player.DisposeObject();
  EXPECT_FALSE(game.HasKey<FakeBg>());
  EXPECT_FALSE(game.HasKey<FakeTalk>());
  // The player removes its own instance, so the fixture's reference must not be used after this.
  EXPECT_FALSE(TestPlayer::HasInstance());
  EXPECT_EQ(Farlane::VNScriptPlayer::Current(), nullptr);
}

TEST_F(PlayerTest, APoppedLayerIsForgotten) {
  RegisterStage();
  Load({Line(1, "one")});
  // The layer goes away behind the player's back; Play must neither call it nor fail, and simply
  // shows no text.
  game.Pop<FakeTalk>();
  player.Play();
  EXPECT_THAT(Spoken(), IsEmpty());
  EXPECT_EQ(player.State(), kVN_STATE::Talk);
}

}  // namespace
