// The background and screen-effect layers with their shipped templates: how long each effect
// lasts, what a tap or fast-auto leaves on screen, the camera after a shake, and numbers
// outside the effect table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UIScreenEffect.h"

namespace {

using namespace Farlane;

// No canvas: the effects run without drawing, so long fades take little real time. Pictures
// then do not load, which the layers log and get past.
class PictureLayers : public frametest::FrameFixture {
 protected:
  // The environment variable must name the folder that holds the resources, since the layers are
  // built from the templates there. The constructor cannot use ASSERT, so a layer that failed to
  // load stays null and each test checks the pointers it uses first.
  PictureLayers() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources");
    InitGame();
    camera = world.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    GameManager::Instance().Push<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND);
    GameManager::Instance().Push<UIScreenEffect>(Constants::kPREFAB_UI_EPISODE_SCREEN_EFFECT);
    background = GameManager::Instance().GetObject<UIBackground>();
    effect = GameManager::Instance().GetObject<UIScreenEffect>();
  }

  template <class Layer, class Record>
  void Start(Layer* layer, const Record& record) {
    // The flag goes up before UpdateUI because a line can end inside that call, which lowers the
    // flag and runs the continuation. Raised afterwards, it would stay up for a line that is
    // already over.
    layer->SetEnableDirection(true);
    layer->UpdateUI(record, [this] { ++ended; });
  }
  // Frames until the continuation has run (at most `limit` seconds), as seconds.
  float SecondsUntilEnd(float limit = 5) {
    // Counts only while ended is 0, so a test must reset it before Start or the result is 0 at
    // once. On a timeout the result is about the limit, and only ended tells that apart from a
    // real end.
    int frames = 0;
    while (ended == 0 && frames < static_cast<int>(limit / kFrameTime)) {
      RunFrames(1);
      ++frames;
    }
    return static_cast<float>(frames) * kFrameTime;
  }

  // As a member it exists before the constructor body pushes the layers. Tests switch to fast-auto
  // by changing its m_Auto before starting a line.
  stagetest::FakePlayer player;
  host::SceneObject* camera = nullptr;
  UIBackground* background = nullptr;
  UIScreenEffect* effect = nullptr;
  int ended = 0;
};

TEST_F(PictureLayers, EachEffectLastsItsDurationOrTheLayerDefault) {
  ASSERT_TRUE(background && effect);
  struct Case {
    bool onBackground;
    int type;
    float duration;
    float expected;
  };
  const Case cases[] = {
      {true, 1, 0, 1.5f},  {true, 1, 2, 2.0f},     {true, 2, 0, 1.5f},  {true, 3, 1, 1.0f},
      {true, 4, 0, 1.5f},  {true, 5, 0, 0.5f},     {true, 6, 0, 1.0f},  {true, 7, 0.4f, 0.4f},
      {false, 1, 0, 1.0f}, {false, 5, 0.3f, 0.3f}, {false, 6, 0, 1.0f},
  };
  for (const Case& c : cases) {
    ended = 0;
    if (c.onBackground)
      Start(background, VN_BG_DATA{"room", c.type, c.duration});
    else
      Start(effect, VN_SCREEN_EFFECT_DATA{"flash", c.type, c.duration});
    const float took = SecondsUntilEnd();
    EXPECT_EQ(ended, 1) << c.type;
    // The end comes one tick after the last step; a two-phase fade adds one more.
    EXPECT_NEAR(took, c.expected, 3.5f * kFrameTime) << "type " << c.type << " on " << (c.onBackground ? "BG" : "effect");
    EXPECT_FALSE((c.onBackground ? static_cast<UIBaseVNLayer*>(background) : effect)->EnableDirection());
  }
}

TEST_F(PictureLayers, TwoPhaseFadesGoThroughFullBrightnessOrBlack) {
  ASSERT_TRUE(background);
  ui::Widget* picture = background->m_TextureBG;
  Start(background, VN_BG_DATA{"room", 3, 1});  // black, full brightness at the middle, black
  // Rounded, because the float division may land just under a whole number and a plain cast would
  // then drop a frame and miss the middle.
  RunFrames(static_cast<int>(std::round(0.5f / kFrameTime)));
  EXPECT_NEAR(picture->color().r, 1.f, 0.05f);
  SecondsUntilEnd();
  EXPECT_NEAR(picture->color().r, 0.f, 1e-4f);
  // The picture ends black but opaque: this fade works on the colour and leaves alpha at 1.
  EXPECT_FLOAT_EQ(picture->alpha(), 1.f);

  ended = 0;
  Start(background, VN_BG_DATA{"room", 4, 1});  // down to black, back to white
  RunFrames(static_cast<int>(std::round(0.5f / kFrameTime)));
  EXPECT_NEAR(picture->color().r, 0.f, 0.05f);
  SecondsUntilEnd();
  EXPECT_NEAR(picture->color().r, 1.f, 1e-4f);
}

// The overlay comes and goes in its own colours: a sparkle fading out through black would leave
// black specks over the scene.
TEST_F(PictureLayers, TheOverlaysTwoPhaseFadesComeAndGoThroughItsAlpha) {
  ASSERT_TRUE(effect);
  ui::Widget* picture = effect->m_Texture;
  struct Case {
    int type;
    float middleAlpha, endAlpha;
  };
  const Case cases[] = {{3, 1, 0}, {4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ended = 0;
    Start(effect, VN_SCREEN_EFFECT_DATA{"sparkle", c.type, 1});
    RunFrames(static_cast<int>(std::round(0.5f / kFrameTime)));
    EXPECT_NEAR(picture->alpha(), c.middleAlpha, 0.05f);
    EXPECT_FLOAT_EQ(picture->color().r, 1.f);
    SecondsUntilEnd();
    EXPECT_NEAR(picture->alpha(), c.endAlpha, 1e-4f);
    EXPECT_FLOAT_EQ(picture->color().r, 1.f) << "the overlay was darkened";
  }
}

TEST_F(PictureLayers, ATapEndsTheFadeAtItsEndStateAndCallsOnce) {
  ASSERT_TRUE(background);
  Start(background, VN_BG_DATA{"room", 1, 0});
  // Ten frames are well short of the 1.5 s default, so the tap lands in the middle of the fade.
  RunFrames(10);
  EXPECT_TRUE(background->IsRunning());
  background->FinishDirection();
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(background->m_TextureBG->alpha(), 0.f);
  EXPECT_FALSE(background->EnableDirection());
  // Long enough for the original fade to have run out, so a routine that was still alive would
  // raise the count.
  RunFrames(120);
  EXPECT_EQ(ended, 1);  // the stopped routine never calls again
  background->FinishDirection();
  EXPECT_EQ(ended, 1);

  // The next line without a picture shows the same one fully opaque again, at once.
  Start(background, VN_BG_DATA{});
  // The counter was not reset, so 2 means exactly one more call, made inside Start since no frame
  // has run.
  EXPECT_EQ(ended, 2);
  EXPECT_FLOAT_EQ(background->m_TextureBG->alpha(), 1.f);
}

TEST_F(PictureLayers, FastAutoAppliesTheEndStateWithoutARoutine) {
  ASSERT_TRUE(background && effect);
  player.m_Auto = kAUTO::FastAuto;
  struct Case {
    int type;
    float alpha;
  };
  // Type 3 is expected at alpha 0 here, while its full run ends black at alpha 1. The two paths
  // leave different states, so a change to one does not carry over to the other.
  for (const Case c : {Case{1, 0.f}, Case{2, 1.f}, Case{3, 0.f}, Case{4, 1.f}}) {
    ended = 0;
    Start(background, VN_BG_DATA{"room", c.type, 0});
    // No frame runs between Start and this check, so the continuation must have been called inside
    // UpdateUI.
    EXPECT_EQ(ended, 1) << c.type;
    EXPECT_FALSE(background->IsRunning());
    EXPECT_FLOAT_EQ(background->m_TextureBG->alpha(), c.alpha) << c.type;
    ended = 0;
    Start(effect, VN_SCREEN_EFFECT_DATA{"flash", c.type, 0});
    EXPECT_EQ(ended, 1) << c.type;
    EXPECT_FLOAT_EQ(effect->m_Texture->alpha(), c.alpha) << c.type;
  }
}

TEST_F(PictureLayers, AShakeLeavesTheCameraAtRest) {
  ASSERT_TRUE(background && effect);
  Start(background, VN_BG_DATA{"room", 6, 0.5f});
  RunFrames(5);
  SecondsUntilEnd();
  // Compared exactly, not nearly: the camera has to be put back, since any offset left by a shake
  // would shift everything drawn after it.
  EXPECT_EQ(camera->transform().localPosition(), (host::Vec3{0, 0, 0}));

  ended = 0;
  Start(effect, VN_SCREEN_EFFECT_DATA{"", 6, 0});
  RunFrames(5);
  // The second shake is cut off after five frames of its 1 s default, so the tap path must restore
  // the camera as well as the normal end.
  effect->FinishDirection();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(camera->transform().localPosition(), (host::Vec3{0, 0, 0}));
}

TEST_F(PictureLayers, TheOverlayHasNoSlideAndUnknownNumbersEndAtOnce) {
  ASSERT_TRUE(background && effect);
  for (int type : {7, 12, -1}) {
    ended = 0;
    // Half grey and half transparent matches no fade's end state, so any write to the colour would
    // be noticed.
    effect->m_Texture->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    Start(effect, VN_SCREEN_EFFECT_DATA{"", type, 1});
    EXPECT_EQ(ended, 1) << type;
    EXPECT_FALSE(effect->IsRunning());
    EXPECT_EQ(effect->m_Texture->color(), (host::Color{0.5f, 0.5f, 0.5f, 0.5f})) << type;
  }
  ended = 0;
  Start(background, VN_BG_DATA{"room", 12, 1});
  EXPECT_EQ(ended, 1);
}

TEST_F(PictureLayers, AZeroLengthRoutineAppliesNoStepAndEndsAtOnce) {
  ASSERT_TRUE(background);
  // A record with duration 0 falls back to this field, so setting it to 0 gives a slide with no
  // length at all. The picture starts at y = 300 so that ending at the origin proves the end state
  // was applied.
  background->kDOWN_DELAY = 0;
  background->m_TextureBG->transform().SetLocalPosition({0, 300, 0});
  Start(background, VN_BG_DATA{"room", 7, 0});
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(background->m_TextureBG->transform().localPosition(), (host::Vec3{0, 0, 0}));

  ended = 0;
  background->kFADE_OUT_DELAY = 0;
  Start(background, VN_BG_DATA{"room", 1, 0});
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(background->m_TextureBG->alpha(), 0.f);
}

TEST_F(PictureLayers, AContinuationMayStartTheNextLineAtOnce) {
  ASSERT_TRUE(background);
  // The script player starts the next line from the continuation of the last one.
  int chained = 0;
  background->SetEnableDirection(true);
  background->UpdateUI(VN_BG_DATA{"room", 1, 0.1f}, [&] {
    // Runs inside the ending of the first line. The layer must be done with its own clean-up
    // before calling out, otherwise it would lower the flag or stop the routine that is started
    // here.
    background->SetEnableDirection(true);
    background->UpdateUI(VN_BG_DATA{"room", 2, 0.2f}, [&] { ++chained; });
  });
  // The three extra frames cover the tick that ends the routine and any frame lost to truncation,
  // yet leave the 0.2 s fade unfinished.
  RunFrames(static_cast<int>(0.1f / kFrameTime) + 3);
  EXPECT_TRUE(background->IsRunning());
  EXPECT_TRUE(background->EnableDirection());
  RunFrames(static_cast<int>(0.2f / kFrameTime) + 3);
  EXPECT_EQ(chained, 1);
  EXPECT_FALSE(background->IsRunning());
  EXPECT_FLOAT_EQ(background->m_TextureBG->alpha(), 1.f);
}

TEST_F(PictureLayers, AMissingPictureIsLoggedByNameAndTheLineGoesOn) {
  ASSERT_TRUE(background);
  // Must exist before Start, as the warning is logged while the line is being applied.
  frametest::LogCapture log;
  Start(background, VN_BG_DATA{"no_such_room", 0, 0});
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"no_such_room"})) << log.Dump();
}

}  // namespace
