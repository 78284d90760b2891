// The cut-scene layer with its shipped template: illustrations and cut scenes, their effects and
// how a tap completes them, and which illustrations are reported for the episode to grant.
#include <gtest/gtest.h>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "host/Transform.h"
#include "host/World.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UICutScene.h"

namespace {

using namespace Farlane;

// The first digit is skipped, the next two are the character and the last two the index: 11412
// gives 14 and 12. Four digits, letters or an empty name are rejected.
TEST(IllustNames, CharacterAndIndexComeFromTheirDigits) {
  struct Case {
    const char* name;
    bool valid;
    int charCode;
    int index;
  };
  const Case cases[] = {
      {"10203", true, 2, 3}, {"11412", true, 14, 12}, {"1020", false, 0, 0}, {"1ab03", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<IllustName> parsed = IllustName::Parse(c.name);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
    // An invalid name has no value to read, so the remaining checks are left out.
    if (!parsed) continue;
    EXPECT_EQ(parsed->charCode, c.charCode) << c.name;
    EXPECT_EQ(parsed->index, c.index) << c.name;
  }
}

class CutSceneLayer : public stagetest::StageFixture {
 protected:
  CutSceneLayer() {
    PutPicture("Illust/10203", 400, 600);
    PutPicture("Illust/10101", 400, 600);
    PutPicture("CutScene/Rooftop", 720, 900);
    PutPicture("CutScene/Clipping", 700, 500);
    camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    EXPECT_TRUE(DataManager::Instance().SetUserData(R"({"ILLUST_DATA": {"1": {"01": "10101"}}})", kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE);
    layer = GameManager::Instance().GetObject<UICutScene>();
    if (layer) layer->SetOnNewIllust([this](const IllustName& n) { recorded.push_back(n); });
  }
  void Show(VN_ILLUST_DATA data) {
    layer->SetEnableDirection(true);
    layer->UpdateUI(data);
  }
  float Alpha() const { return layer->m_Texture->alpha(); }

  host::SceneObject* camera = nullptr;
  UICutScene* layer = nullptr;
  std::vector<IllustName> recorded;
};

TEST_F(CutSceneLayer, AnIllustrationThePlayerLacksIsRecordedAndOneOwnedIsNot) {
  ASSERT_NE(layer, nullptr);
  Show({UICutScene::kILLUST, "10203", 0, 0, 10, 20});
  EXPECT_FALSE(layer->EnableDirection());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].name, "10203");
  EXPECT_EQ(recorded[0].charCode, 2);
  EXPECT_EQ(recorded[0].index, 3);
  EXPECT_TRUE(layer->m_ObjectIllust->activeSelf());
  EXPECT_FALSE(layer->m_ColliderIllust->enabled()) << "a tap on the illustration reads on";
  EXPECT_EQ(layer->m_AlphaPanel->depth(), layer->m_IllustDepth - 1) << "the picture is drawn under its frame";
  EXPECT_GT(layer->m_AlphaPanel->depth(), 2) << "the picture is drawn over the background and characters";
  EXPECT_FALSE(layer->m_AlphaPanel->m_Clipping);
  EXPECT_EQ(layer->m_Texture->size(), (host::Vec2{400, 600}));
  EXPECT_EQ(layer->m_Texture->transform().localPosition(), (host::Vec3{10, 20, 0}));

  Show({UICutScene::kILLUST, "10101", 0, 0, 0, 0});
  EXPECT_EQ(recorded.size(), 1u);
}

TEST_F(CutSceneLayer, ACutSceneEndsTransparentAfterAFadeOutAndOpaqueAfterAFadeIn) {
  ASSERT_NE(layer, nullptr);
  struct Case {
    kPICTURE_EFFECT effect;
    float alphaAtEnd;
  };
  const Case cases[] = {{kPICTURE_EFFECT::FadeOut, 0},
                        {kPICTURE_EFFECT::FadeInOut, 0},
                        {kPICTURE_EFFECT::FadeIn, 1},
                        {kPICTURE_EFFECT::FadeOutIn, 1}};
  for (const Case& c : cases) {
    Show({UICutScene::kCUTSCENE, "Rooftop", static_cast<int>(c.effect), 0.2f, 0, 30});
    EXPECT_TRUE(layer->EnableDirection()) << static_cast<int>(c.effect);
    RunFrames(20);
    EXPECT_FALSE(layer->EnableDirection()) << static_cast<int>(c.effect);
    EXPECT_FLOAT_EQ(Alpha(), c.alphaAtEnd) << static_cast<int>(c.effect);
    // A tap in the middle gives the same end.
    Show({UICutScene::kCUTSCENE, "Rooftop", static_cast<int>(c.effect), 0.2f, 0, 30});
    RunFrames(3);
    layer->FinishDirection();
    EXPECT_FALSE(layer->EnableDirection());
    EXPECT_FLOAT_EQ(Alpha(), c.alphaAtEnd) << static_cast<int>(c.effect);
  }
  EXPECT_TRUE(layer->m_AlphaPanel->m_Clipping);
  EXPECT_EQ(layer->m_AlphaPanel->m_ClipSize, (host::Vec2{700, 500}));
  EXPECT_EQ(layer->m_AlphaPanel->m_ClipOffset, (host::Vec2{0, 30}));
  EXPECT_FALSE(layer->m_ObjectIllust->activeSelf());
  EXPECT_TRUE(recorded.empty());  // cut scenes are not collected
}

TEST_F(CutSceneLayer, ATapDuringShakingPutsTheCameraBack) {
  ASSERT_NE(layer, nullptr);
  Show({UICutScene::kCUTSCENE, "Rooftop", static_cast<int>(kPICTURE_EFFECT::Shaking), 1.f, 0, 0});
  RunFrames(5);
  // The shake would last 1 s; stopping it after five frames must still return the camera exactly
  // to the origin.
  layer->FinishDirection();
  EXPECT_EQ(camera->transform().localPosition(), (host::Vec3{0, 0, 0}));
  EXPECT_FALSE(layer->EnableDirection());
}

TEST_F(CutSceneLayer, ARecordWithoutPictureOrOfAnUnknownKindLeavesTheDirectionForATap) {
  ASSERT_NE(layer, nullptr);
  Show({UICutScene::kILLUST, "", static_cast<int>(kPICTURE_EFFECT::FadeIn), 0, 5, 5});
  // Without a picture no effect starts, so nothing lowers the flag by itself and the line waits
  // for the tap simulated below.
  EXPECT_TRUE(layer->EnableDirection());
  Show({2, "10203", static_cast<int>(kPICTURE_EFFECT::FadeIn), 0, 0, 0});
  EXPECT_TRUE(layer->EnableDirection());
  // The second record names an illustration the player lacks, but kind 2 is neither illustration
  // nor cut scene, so it is not reported.
  EXPECT_TRUE(recorded.empty());
  layer->FinishDirection();
  EXPECT_FALSE(layer->EnableDirection());
}

TEST_F(CutSceneLayer, FastAutoCompletesTheEffectAtOnce) {
  ASSERT_NE(layer, nullptr);
  player.m_Auto = kAUTO::FastAuto;
  Show({UICutScene::kCUTSCENE, "Rooftop", static_cast<int>(kPICTURE_EFFECT::FadeOut), 0, 0, 0});
  // Completed without a frame, even though the record's duration of 0 would otherwise mean a fade
  // of some length.
  EXPECT_FALSE(layer->EnableDirection());
  EXPECT_FLOAT_EQ(Alpha(), 0.f);
}

TEST_F(CutSceneLayer, TouchingAnIllustrationClosesItAndOnlyNumberedOnesAreShared) {
  ASSERT_NE(layer, nullptr);
  std::vector<std::pair<std::string, int>> shared;
  layer->SetOnShare([&](const std::string& name, int number) { shared.emplace_back(name, number); });
  Show({UICutScene::kILLUST, "10203", 0, 0, 0, 0});
  layer->OnClickShare();
  ASSERT_EQ(shared.size(), 1u);
  // The number is the whole name read as digits, not the character or the index taken from it.
  EXPECT_EQ(shared[0].second, 10203);
  // Stands in for the release that causes the click, so the test can see whether the layer uses it
  // up.
  world.input().pointerUp = true;
  layer->m_ColliderIllust->Click();
  EXPECT_FALSE(world.input().pointerUp);  // the closing touch is not passed on to the story
  EXPECT_FALSE(layer->CacheSceneObject().activeSelf());

  Show({UICutScene::kILLUST, "Sunset", 0, 0, 0, 0});
  layer->OnClickShare();
  // The name Sunset has no number to hand on, so the count stays at the one share made earlier.
  EXPECT_EQ(shared.size(), 1u);
}

}  // namespace
