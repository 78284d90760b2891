#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "framework/UtilManager.h"
#include "host/Device.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::GameManager;
using host::Vec2;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << label;
}

class ScreenFit : public frametest::FrameFixture {
 protected:
  // A fresh layer stack fitted to a device screen of `width` × `height` pixels.
  GameManager& FitTo(int width, int height) {
    // The previous manager goes before the screen size changes, so no row can read a fit computed
    // for the row before it.
    if (GameManager::HasInstance()) GameManager::Instance().DisposeObject();
    host::Device::SetScreen(width, height);
    GameManager& game = GameManager::Instance();
    game.InitDefaultScreenSize(720, 1280);
    return game;
  }
};

TEST_F(ScreenFit, TheDesignIsScaledToTheDeviceScreen) {
  struct Case {
    int width, height;
    Vec2 ratio, fixPixel;
  };
  // In portrait the two axis scales are divided by the smaller one: 1080/720 = 1.5 and 2340/1280 =
  // 1.828125 give 1 and 1.21875. The landscape row expects the plain quotients, 2340/720 = 3.25
  // and 1080/1280 = 0.84375.
  const std::vector<Case> cases = {
      {1080, 2340, {1, 1.21875f}, {0, 115.9375f}},  // a tall phone: letterboxed top and bottom
      {1536, 2048, {1.33333f, 1}, {0, 0}},          // a tablet: wider than the design
      {1440, 2560, {1, 1}, {0, 0}},                 // the design's own shape
      {2340, 1080, {3.25f, 0.84375f}, {0, 0}},      // landscape
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height);
    const GameManager& game = FitTo(c.width, c.height);
    ExpectNear(game.Ratio(), c.ratio, label);
    ExpectNear(game.FixPixel(), c.fixPixel, label);
    ExpectNear(game.DeviceScreenSize(), {float(c.width), float(c.height)}, label);
    ExpectNear(game.GameScreenSize(), {720, 1280}, label);
  }
}

TEST_F(ScreenFit, ScreenPointsMapOntoTheDesignSurfaceWithYUp) {
  const GameManager& game = FitTo(1080, 2340);
  // The surface is 720 × (1280 × 1.21875) design units: half extents 360 and 780.
  struct Case {
    std::string name;
    Vec2 screen, ui;
  };
  const std::vector<Case> cases = {
      {"top left", {0, 0}, {-360, 780}},        {"top right", {1080, 0}, {360, 780}},
      {"bottom left", {0, 2340}, {-360, -780}}, {"bottom right", {1080, 2340}, {360, -780}},
      {"centre", {540, 1170}, {0, 0}},          {"beyond the bottom left", {-40, 3000}, {-360, -780}},
  };
  for (const Case& c : cases) {
    ExpectNear(game.ScreenToUIPosition(c.screen), c.ui, c.name);
    ExpectNear(Farlane::UtilManager::Instance().InputPosToUIPos(c.screen, true), c.ui, c.name);
  }
}

}  // namespace
