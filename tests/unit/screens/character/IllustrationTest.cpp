// The illustration strip and viewer: the numbers and thumbnails of a character's illustrations,
// which kinds offer their episode again, and the viewer's fade, full view and share reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/Resources.h"
#include "screens/illustration/IllustRules.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/illustration/UIIllustSlot.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;
using namespace illust;

TEST(IllustRules, NumbersAndThumbnailsNameTheCharacterAndTheKind) {
  EXPECT_EQ(IllustNumber(3, kILLUST::Vip), 80301);
  EXPECT_EQ(IllustNumber(5, kILLUST::Memory), 80504);
  EXPECT_EQ(ThumbnailName(3, kILLUST::Deviance, true), "illust03_02");
  EXPECT_EQ(ThumbnailName(2, kILLUST::Ending, false), "illust02_03_off");
  EXPECT_EQ(LockText(kILLUST::Vip), 1000);
  EXPECT_EQ(LockText(kILLUST::Memory), 1003);
}

TEST(IllustRules, ReplayIsOfferedByKindAndNeverWithoutAReplayRow) {
  const ReplayData row{2, kILLUST::Vip, 2201};
  const std::vector<SaveSelect> saved = {SaveSelect{2201, {1}}};
  struct Case {
    const char* what;
    kILLUST kind;
    const ReplayData* replay;
    std::vector<SaveSelect> choices;
    bool offered;
  };
  const Case cases[] = {
      {"Vip with its episode's choices saved", kILLUST::Vip, &row, saved, true},
      {"Vip without them", kILLUST::Vip, &row, {}, false},
      {"Deviance with another episode's choices", kILLUST::Deviance, &row, {SaveSelect{1015, {0}}}, false},
      {"Ending always", kILLUST::Ending, &row, {}, true},
      {"Memory never", kILLUST::Memory, &row, saved, false},
      {"no replay row", kILLUST::Ending, nullptr, saved, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OffersReplay(c.kind, c.replay, c.choices), c.offered) << c.what;
}

class Illustrations : public stagetest::StageFixture {
 protected:
  Illustrations() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutResource("Scripts/REPLAY.json", std::string_view(R"([{"CHAR_CODE": 2, "ILLUST_TYPE": 1, "DERECTION_INDEX": 2201},
        {"CHAR_CODE": 2, "ILLUST_TYPE": 2, "DERECTION_INDEX": 1015}])"));
    PutResource("Scripts/VALUE.json", std::string_view(R"([{"INDEX": 4208, "VALUE": 5}])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager::Instance().Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    PoolManager::Instance().Create<UIIllustSlot>(UIIllustSlot::kPREFAB_PATH, 1);
    EXPECT_TRUE(DataManager::Instance().SetUserData(R"({
      "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010, "SAVE_SELECT": [{"DIRECTION_INDEX": 2201, "SELECT_INDEX": [1]}]},
      "ILLUST_DATA": {"2": {"01": "Illust/80201", "02": "Illust/80202", "03": "Illust/80203"}},
      "SHARED_TWITTER": [80201]})",
                                                    kLOGIN_TYPE::Guest));
  }
  UIIllustSlot* Slot(kILLUST kind, UIIllustSlot::TouchCallback callback = {}) {
    UIIllustSlot* slot = PoolManager::Instance().Pop<UIIllustSlot>();
    if (slot) slot->UpdateIllust(2, kind, std::move(callback));
    return slot;
  }
  UIIllustPopup* OpenViewer(UIIllustSlot& slot) {
    GameManager::Instance().Push<UIIllustPopup>(UIIllustPopup::kPREFAB_PATH);
    UIIllustPopup* viewer = GameManager::Instance().GetObject<UIIllustPopup>();
    if (viewer) viewer->UpdateUI(slot);
    return viewer;
  }
  static bool Shows(const host::SceneObject* o) { return o && o->activeSelf(); }
};

TEST_F(Illustrations, ASlotShowsItsThumbnailOrItsLockAndALockedTouchAnswersWithItsText) {
  struct Case {
    kILLUST kind;
    bool locked, replay;
    std::string sprite;
  };
  const Case cases[] = {{kILLUST::Vip, false, true, "illust02_01"},
                        {kILLUST::Deviance, false, false, "illust02_02"},
                        {kILLUST::Ending, false, false, "illust02_03"},
                        {kILLUST::Memory, true, false, "illust02_04_off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    int touched = 0;
    UIIllustSlot* slot = Slot(c.kind, [&touched](UIIllustSlot&) { ++touched; });
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Shows(slot->m_ObjectLock), c.locked);
    EXPECT_EQ(Shows(slot->m_ObjectReplay), c.replay) << "the Ending has no replay row in this table";
    EXPECT_EQ(slot->m_Sprite->spriteName(), c.sprite);
    EXPECT_EQ(slot->m_LabelLock->text(), TextManager::Instance().GetBundleText(LockText(c.kind)));
    slot->OnClickIllustSlot();
    EXPECT_EQ(touched, c.locked ? 0 : 1);
    slot->OnClickReplay();  // without an episode table or a row it only logs
    slot->DisposeObject();
  }
}

TEST_F(Illustrations, TheViewerIgnoresTheBackKeyAndTheBackgroundUntilItsFadeIsOver) {
  UIIllustSlot* slot = Slot(kILLUST::Deviance);
  ASSERT_NE(slot, nullptr);
  UIIllustPopup* viewer = OpenViewer(*slot);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->IsFading());
  EXPECT_FALSE(Shows(viewer->m_Buttons));
  EXPECT_TRUE(Shows(viewer->m_Reward)) << "never shared: the reward can be earned";
  EXPECT_EQ(viewer->m_LabelRuby->text(), "5");
  viewer->OnEscapeEvent();
  viewer->OnClickBG();
  EXPECT_TRUE(GameManager::Instance().HasKey<UIIllustPopup>());
  // Frames of at most a tenth of a second each: well over the fade whatever the machine does.
  RunFrames(200);
  ASSERT_FALSE(viewer->IsFading());
  EXPECT_TRUE(Shows(viewer->m_Buttons));
  EXPECT_EQ(viewer->TextureName(), "Illust/80202");
  EXPECT_EQ(viewer->IllustIndex(), 80202);

  viewer->OnClickBG();
  EXPECT_TRUE(Shows(viewer->m_Buttons)) << "outside full view the background does nothing";
  viewer->OnClickShowMode();
  EXPECT_TRUE(viewer->IsShowMode());
  EXPECT_FALSE(Shows(viewer->m_Buttons));
  viewer->OnEscapeEvent();
  EXPECT_FALSE(viewer->IsShowMode()) << "the back key leaves full view first";
  EXPECT_TRUE(Shows(viewer->m_Buttons));
  viewer->OnEscapeEvent();
  EXPECT_FALSE(GameManager::Instance().HasKey<UIIllustPopup>());
  slot->DisposeObject();
}

TEST_F(Illustrations, TheShareRewardShowsOnlyForAnIllustrationNeverSharedFromASlot) {
  UIIllustSlot* shared = Slot(kILLUST::Vip);
  ASSERT_NE(shared, nullptr);
  UIIllustPopup* viewer = OpenViewer(*shared);
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(Shows(viewer->m_Reward)) << "shared before";
  viewer->UpdateUI("Illust/10101", 10101);
  EXPECT_FALSE(Shows(viewer->m_Reward)) << "a ready picture never offers the reward";
  EXPECT_EQ(viewer->IllustIndex(), 10101);

  std::string sharedName;
  int sharedIndex = 0;
  UIIllustPopup::ShareIllustration = [&](std::string_view name, int index) {
    sharedName = name;
    sharedIndex = index;
  };
  viewer->OnClickSharing();
  UIIllustPopup::ShareIllustration = nullptr;
  EXPECT_EQ(sharedName, "10101") << "the sharing layer finds its picture by the texture's own name";
  EXPECT_EQ(sharedIndex, 10101);
  shared->DisposeObject();
}

TEST_F(Illustrations, AFirstShareMadeOverTheViewerTakesItsRewardMarkerAway) {
  UIIllustSlot* slot = Slot(kILLUST::Deviance);
  ASSERT_NE(slot, nullptr);
  UIIllustPopup* viewer = OpenViewer(*slot);
  ASSERT_NE(viewer, nullptr);
  RunFrames(200);
  ASSERT_TRUE(Shows(viewer->m_Reward));
  std::string sharedName;
  UIIllustPopup::ShareIllustration = [&](std::string_view name, int) { sharedName = name; };
  viewer->OnClickSharing();
  UIIllustPopup::ShareIllustration = nullptr;
  EXPECT_EQ(sharedName, "80202");
  // The server's answer to the share records it.
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"SHARED_FACEBOOK": {"1": 80202}})"));
  RunFrames(1);
  EXPECT_FALSE(Shows(viewer->m_Reward)) << "the reward was taken";
  slot->DisposeObject();
}

}  // namespace
