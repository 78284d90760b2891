// The character layer with its shipped templates: who stays on stage from line to line, face
// cross-fades and when the line's direction ends, positions and the talk-box portrait.
#include <gtest/gtest.h>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/Transform.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/CharacterConstants.h"
#include "vn/stage/UICharTexture.h"
#include "vn/stage/UICharacter.h"

namespace {

using namespace Farlane;

TEST(CharacterCode, FamiliesAndFaceFolders) {
  struct Case {
    int code;
    int faceFamily;
    int talkBoxFamily;
    const char* facePath;
  };
  const Case cases[] = {
      {3001, 3, 3, "CharacterFace/Char_3001/2"}, {3002, 3, 3, "CharacterFace/Char_3001/2"},
      {7002, 7, 7, "CharacterFace/Char_7001/2"}, {4002, 4, 4, "CharacterFace/Char_4001/2"},
      {4003, 4, 4, "CharacterFace/Char_4003/2"}, {30021, 30, 3, "CharacterFace/Char_30021/2"},
      {123, 0, 1, "CharacterFace/Char_123/2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterCode::FaceFamily(c.code), c.faceFamily) << c.code;
    EXPECT_EQ(CharacterCode::TalkBoxFamily(c.code), c.talkBoxFamily) << c.code;
    EXPECT_EQ(CharacterCode::FacePath(c.code, 2), c.facePath) << c.code;
  }
}

TEST(CharacterConstantsTable, LookUpsTakeTheFirstEntryAndDefaultWhenThereIsNone) {
  std::string error;
  const auto table = CharacterConstants::FromText(
      R"({"m_ListOfFacePos": [{"m_Code": 3, "m_Pos": {"x": 1, "y": 2}}, {"m_Code": 3, "m_Pos": {"x": 9, "y": 9}}],
          "m_ListOfTalkCharPos": [{"m_Code": 3, "m_Pos": {"x": -5, "y": 4}, "m_Filled": 0.5}]})",
      "test", &error);
  ASSERT_TRUE(table) << error;
  // Code 3 is listed twice and the first entry wins, so the result is (1, 2) and not (9, 9). Code
  // 4 is absent and yields zeros instead of an error.
  EXPECT_EQ(table->GetFacePos(3), (host::Vec2{1, 2}));
  EXPECT_EQ(table->GetFacePos(4), (host::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(table->GetTalkCharFilled(3), 0.5f);
  EXPECT_FLOAT_EQ(table->GetTalkCharFilled(4), 0.f);
  EXPECT_EQ(table->GetTalkCharPos(4).m_Pos, (host::Vec2{0, 0}));

  EXPECT_FALSE(CharacterConstants::FromText(R"({"m_CenterPos": "left"})", "Object/Broken", &error));
  // The message has to name both the source and the field, so that a broken table can be found
  // from the log alone.
  EXPECT_NE(error.find("Object/Broken"), std::string::npos) << error;
  EXPECT_NE(error.find("m_CenterPos"), std::string::npos) << error;
}

class CharacterLayer : public stagetest::StageFixture {
 protected:
  // The set of pictures matters as much as the table: 9999 and 30021 get no body on purpose, and
  // 2001 has no face. The layer may be null here, which the tests assert on before using it.
  CharacterLayer() {
    PutPicture("Character/3001", 300, 800);
    PutPicture("Character/4001", 280, 760);
    PutPicture("Character/2001", 260, 700);
    PutPicture("CharacterFace/Char_3001/1", 120, 120);
    PutPicture("CharacterFace/Char_3001/2", 120, 120);
    PutPicture("CharacterFace/Char_4001/1", 110, 110);
    GameManager::Instance().Push<UICharacter>(Constants::kPREFAB_UI_EPISODE_CHARACTER);
    layer = GameManager::Instance().GetObject<UICharacter>();
    // Round values replace the shipped table, so the expected positions and sizes can be worked
    // out by hand and do not change with the data.
    CharacterConstants table;
    table.m_CenterPos = {0, -100};
    table.m_LeftPos = {-200, -100};
    table.m_RightPos = {200, -100};
    table.m_TalkCharScale = {0.5f, 0.5f};
    table.m_ListOfFacePos = {{3, {10, 250}}};
    table.m_ListOfTalkCharPos = {{3, {-250, -400}, {}, 0.4f}};
    if (layer) layer->SetCharConstants(table);
  }

  void Line(std::vector<VN_CHARACTER_DATA> data) {
    // Raised before UpdateUI, because a line whose characters all settle at once lowers the flag
    // again inside that call.
    layer->SetEnableDirection(true);
    layer->UpdateUI(data);
  }
  // Returns null when the code is not on stage. The object belongs to the pool, so the same
  // pointer on a later line means the character was kept.
  UICharTexture* OnStage(int code) const {
    for (UICharTexture* c : layer->OnStage())
      if (c->GetCharData().CODE == code) return c;
    return nullptr;
  }
  void RunFadeOut() { RunFrames(30); }  // the template's fade is 0.3 s

  UICharacter* layer = nullptr;
};

TEST_F(CharacterLayer, AKeptCharacterWithTheSameFaceIsNeitherRecreatedNorFaded) {
  ASSERT_NE(layer, nullptr);
  // The four numbers are the code, the face, the emotion and the position. Face 0 means no face,
  // and position 0 is the centre.
  Line({{3001, 1, 0, 0}});
  UICharTexture* first = OnStage(3001);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsFading());
  RunFadeOut();
  EXPECT_FALSE(layer->EnableDirection());
  EXPECT_FLOAT_EQ(first->m_CharFace->alpha(), 1.f);

  // Only the position changes, from centre to left. The body moves, but with the same face there
  // is nothing to fade, so the line is over without running a frame.
  Line({{3001, 1, 0, 1}});
  EXPECT_EQ(OnStage(3001), first);
  EXPECT_FALSE(first->IsFading());
  EXPECT_FALSE(layer->EnableDirection());  // settled at once
  EXPECT_EQ(first->m_CharTexture->transform().localPosition(), (host::Vec3{-200, -100, 0}));
}

TEST_F(CharacterLayer, AFaceChangeCrossFadesAndATapCompletesIt) {
  ASSERT_NE(layer, nullptr);
  Line({{3001, 1, 0, 0}});
  RunFadeOut();
  UICharTexture* c = OnStage(3001);
  Line({{3001, 2, 0, 0}});
  EXPECT_TRUE(layer->EnableDirection());
  // Old and new face lie in two widgets: the old one starts at alpha 1 in m_TempFace and the new
  // one at 0 in m_CharFace, so the change itself is never visible as a jump.
  EXPECT_FLOAT_EQ(c->m_TempFace->alpha(), 1.f);  // the previous face covers the change
  EXPECT_FLOAT_EQ(c->m_CharFace->alpha(), 0.f);
  RunFrames(3);
  EXPECT_GT(c->m_CharFace->alpha(), 0.f);
  EXPECT_LT(c->m_CharFace->alpha(), 1.f);

  layer->FinishDirection();
  EXPECT_FALSE(layer->EnableDirection());
  EXPECT_FALSE(c->IsFading());
  EXPECT_FLOAT_EQ(c->m_CharFace->alpha(), 1.f);
  EXPECT_FLOAT_EQ(c->m_TempFace->alpha(), 0.f);  // now holding the current face for the next change
  EXPECT_EQ(c->ShownFace(), 2);
  // The offset comes from the table by face family: 3001 belongs to family 3, whose entry is (10,
  // 250).
  EXPECT_EQ(c->m_CharFace->transform().localPosition(), (host::Vec3{10, 250, 0}));

  // No face: the face fades out and both widgets are left empty.
  Line({{3001, 0, 0, 0}});
  EXPECT_TRUE(layer->EnableDirection());
  RunFadeOut();
  EXPECT_FALSE(layer->EnableDirection());
  EXPECT_EQ(c->ShownFace(), 0);
  EXPECT_FLOAT_EQ(c->m_CharFace->alpha(), 0.f);
}

TEST_F(CharacterLayer, ALineOfThreeEndsItsDirectionOnlyWhenTheThirdSettles) {
  ASSERT_NE(layer, nullptr);
  // 2001 has no face (settles at once), 9999 has no body picture (hidden, settles at once),
  // 3001 fades its face in.
  Line({{2001, 0, 0, 1}, {9999, 1, 0, 2}, {3001, 1, 0, 0}});
  EXPECT_EQ(layer->CharCount(), 3);
  // Counts the characters that have settled, not those with a picture. The line's direction ends
  // when it reaches the character count, so the hidden 9999 must be counted too or the story would
  // wait for it.
  EXPECT_EQ(layer->LoadCount(), 2);
  EXPECT_TRUE(layer->EnableDirection());
  EXPECT_FALSE(OnStage(9999)->m_CharTexture->sceneObject().activeSelf());
  RunFadeOut();
  EXPECT_EQ(layer->LoadCount(), 3);
  EXPECT_FALSE(layer->EnableDirection());
}

TEST_F(CharacterLayer, CharactersLeavingTheLineGoBackToThePool) {
  ASSERT_NE(layer, nullptr);
  Line({{3001, 0, 0, 0}, {4001, 0, 0, 2}});
  UICharTexture* leaving = OnStage(4001);
  ASSERT_NE(leaving, nullptr);
  Line({{3001, 0, 0, 0}});
  EXPECT_EQ(layer->OnStage().size(), 1u);
  // Leaving the line hands the object back to the pool instead of destroying it, so the pointer
  // may still be looked up here.
  EXPECT_TRUE(PoolManager::Instance().Pool(typeid(UICharTexture))->IsIdle(leaving));

  Line({});
  EXPECT_TRUE(layer->OnStage().empty());

  Line({{3001, 0, 0, 0}, {4001, 0, 0, 2}});
  // The notification empties the stage without a new line.
  layer->Notify(NotifyValue::Of(UICharacter::kNOTIFY::CharClear));
  EXPECT_TRUE(layer->OnStage().empty());
  // This test put characters on stage four times, two at the start and two after the empty line. A
  // total of three objects is only possible if returned ones are used again.
  EXPECT_EQ(PoolManager::Instance().Pool(typeid(UICharTexture))->m_ListOfObject.size(), 3u);
}

TEST_F(CharacterLayer, PositionsComeFromTheTableAndAnUnknownOneIsTheOrigin) {
  ASSERT_NE(layer, nullptr);
  struct Case {
    int position;
    host::Vec3 expected;
  };
  const Case cases[] = {{0, {0, -100, 0}}, {1, {-200, -100, 0}}, {2, {200, -100, 0}}, {5, {0, 0, 0}}};
  // Shifts the character's root by 40 while the body keeps its table position inside it, so the
  // two offsets are checked apart.
  layer->m_AdverTisePosY = 40;
  for (const Case& c : cases) {
    // The same character stays on stage through the loop, so this also covers moving a kept one.
    // Position 5 gives the origin, not the centre at y = -100.
    Line({{2001, 0, 0, c.position}});
    UICharTexture* ch = OnStage(2001);
    EXPECT_EQ(ch->m_CharTexture->transform().localPosition(), c.expected) << c.position;
    EXPECT_EQ(ch->CacheTransform().localPosition(), (host::Vec3{0, 40, 0}));
    EXPECT_EQ(ch->m_Panel->depth(), 2);
  }
}

TEST_F(CharacterLayer, ATalkBoxPortraitSitsAboveTheTalkBoxAndNarrowsItsText) {
  ASSERT_NE(layer, nullptr);
  // No width can be negative, so -1 left in place means the callback was never called.
  float narrowedBy = -1;
  layer->SetTalkBox(nullptr, [&](float width) { narrowedBy = width; });
  // Code 30021 belongs to talk-box family 3, which has a table entry, so it is the lack of a body
  // picture alone that prevents the portrait.
  Line({{30021, 0, 0, 3}});
  EXPECT_EQ(narrowedBy, -1.f);  // no body picture: no portrait
  Line({{3001, 0, 0, 3}});
  UICharTexture* c = OnStage(3001);
  EXPECT_FLOAT_EQ(narrowedBy, 150.f);  // 300 pixels at half scale
  EXPECT_EQ(c->m_Panel->depth(), 1);
  EXPECT_TRUE(c->m_Panel->m_Clipping);
  // The 800-pixel body is 400 high at half scale, and the filled share of 0.4 leaves 160 units
  // visible.
  EXPECT_FLOAT_EQ(c->m_Panel->m_ClipSize.y, 400 * 0.4f);
  EXPECT_EQ(c->m_CharTexture->transform().localPosition(), (host::Vec3{-250, -400, 0}));
}

TEST_F(CharacterLayer, EmotionIconsNameTheirFrames) {
  ASSERT_NE(layer, nullptr);
  Line({{2001, 0, 4, 0}});
  UICharTexture* c = OnStage(2001);
  ASSERT_EQ(c->m_SpriteEmotion.size(), 5u);
  EXPECT_TRUE(c->m_ObjectEmotion->activeSelf());
  // Frame names join the emotion number and a frame number that starts at 1, so widget 0 shows
  // Emotion4_1 and widget 4 shows Emotion4_5.
  EXPECT_EQ(c->m_SpriteEmotion[0]->spriteName(), "Emotion4_1");
  EXPECT_EQ(c->m_SpriteEmotion[4]->spriteName(), "Emotion4_5");
  Line({{2001, 0, 0, 0}});
  EXPECT_FALSE(c->m_ObjectEmotion->activeSelf());
}

TEST_F(CharacterLayer, FastAutoShowsTheFinalFacesAtOnce) {
  ASSERT_NE(layer, nullptr);
  player.m_Auto = kAUTO::FastAuto;
  Line({{3001, 1, 0, 0}, {4001, 1, 0, 1}});
  // No frame has run since the line was set, so both faces must have been completed inside
  // UpdateUI.
  EXPECT_FALSE(layer->EnableDirection());
  for (int code : {3001, 4001}) {
    EXPECT_FALSE(OnStage(code)->IsFading()) << code;
    EXPECT_FLOAT_EQ(OnStage(code)->m_CharFace->alpha(), 1.f) << code;
  }
}

}  // namespace
