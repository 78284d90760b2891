// The favor animation's face rule, the item badge's quantity text, and the item pop-up going
// back the way it came (pooled or pushed, never both).
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/common/UIItemPopUp.h"
#include "ui/Label.h"
#include "unit/framework/FrameFixture.h"

namespace {

using namespace Farlane;

TEST(FavorFaces, MoreFavorLinesUpMoreFaces) {
  struct Case {
    int favor, mismatches;
  };
  // Thresholds 10 (maximum) and 5 (middle): "above" is strict, so a gain equal to the
  // maximum still leaves one face apart.
  const Case cases[] = {{11, 0}, {10, 1}, {6, 1}, {5, 2}, {0, 2}};
  for (const Case& c : cases) EXPECT_EQ(UIFavorDirection::Mismatches(c.favor, 10, 5), c.mismatches) << c.favor;
}

class CommonWidgets : public frametest::FrameFixture {
 protected:
  CommonWidgets() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources");
    InitGame();
  }
};

TEST_F(CommonWidgets, TheBadgeShowsSignedChangesAndKeepsItsTextForZero) {
  PoolManager::Instance().Create<UIAssetDirection>("Prefabs/UI/Common/UIAssetDirection", 1);
  auto* badge = PoolManager::Instance().Pop<UIAssetDirection>();
  ASSERT_NE(badge, nullptr);
  badge->UpdateUI(304, 30);
  EXPECT_EQ(badge->m_LabelQTY->text(), "+30");
  badge->UpdateUI(304, -5);
  EXPECT_EQ(badge->m_LabelQTY->text(), "-5");
  badge->UpdateUI(304, 0);
  EXPECT_EQ(badge->m_LabelQTY->text(), "-5");
  RunFrames(80);  // its rise ends and it returns to the pool
  EXPECT_TRUE(PoolManager::Instance().Pool(typeid(UIAssetDirection))->IsIdle(badge));
}

TEST_F(CommonWidgets, TheItemPopUpGoesBackTheWayItCame) {
  PoolManager::Instance().Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
  int confirmed = 0;
  auto* pooled = PoolManager::Instance().Pop<UIItemPopUp>();
  ASSERT_NE(pooled, nullptr);
  pooled->UpdateUI(304, [&] { ++confirmed; });
  pooled->Show();
  EXPECT_TRUE(GameManager::Instance().HasPopUp());
  world.input().backDown = true;
  RunFrames(1);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(GameManager::Instance().HasPopUp());
  EXPECT_TRUE(PoolManager::Instance().Pool(typeid(UIItemPopUp))->IsIdle(pooled));

  GameManager::Instance().Push<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH);
  auto* pushed = GameManager::Instance().GetObject<UIItemPopUp>();
  ASSERT_NE(pushed, nullptr);
  pushed->UpdateUI(303, {});
  pushed->Show();
  pushed->OnClickConfirm();
  EXPECT_FALSE(GameManager::Instance().HasKey<UIItemPopUp>());
  EXPECT_FALSE(PoolManager::Instance().Pool(typeid(UIItemPopUp))->IsIdle(pushed));  // not in the pool too
  EXPECT_EQ(PoolManager::Instance().Pool(typeid(UIItemPopUp))->m_ListOfObject.size(), 1u);
}

}  // namespace
