// A bought spin on the real layer stack, with the shipped roulette and top bar over a backend
// that accepts the purchase: while the wheel turns, the back key, the exit button and every
// button of the top bar leave the roulette alone and open nothing; once the prize is handed
// over they work again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UITopbar.h"
#include "screens/mail/UIMail.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/settings/UIConfig.h"
#include "screens/shop/UIShop.h"
#include "unit/net/RequestFixture.h"

namespace {

using Farlane::GameManager;

// Twelve gold prizes, so the prize ends with the top bar's toast and nothing comes over the wheel.
std::string GoldTable() {
  std::string rows;
  for (int i = 0; i < 12; ++i) rows += std::string(i ? "," : "") + R"({"ITEM_CODE": 305, "QTY": 10, "PROB": 1})";
  return "[" + rows + "]";
}

class RouletteSpin : public nettest::RequestFixture {
 protected:
  RouletteSpin() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutTable("VALUE", R"([{"INDEX": 4201, "VALUE": 50}, {"INDEX": 4202, "VALUE": 5}, {"INDEX": 4203, "VALUE": 10},
                          {"INDEX": 4204, "VALUE": 50}])");
    PutTable("GAMBLE_ROULETTE", GoldTable());
    Start(R"({"ITEM_DATA": {"305": 500}})");
    SignIn(R"({"ITEM_DATA": {"305": 500}})");
    EXPECT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(nettest::kNow) + "}"));
    Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
    pools.Create<Farlane::UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    GameManager::Instance().Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
    GameManager::Instance().Push<UIRoulette>(UIRoulette::kPREFAB_PATH);
  }

  // The backend answers on the next frame and the wheel runs on the virtual clock: frames, not
  // real time, bound the wait (a spin with its stop and the prize's second is far under a minute).
  bool FramesUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  static bool AnyScreenOverTheWheel() {
    const GameManager& game = GameManager::Instance();
    return game.HasKey<UIMail>() || game.HasKey<UIConfig>() || game.HasKey<UIShop>();
  }
};

TEST_F(RouletteSpin, WhileTheWheelTurnsNothingClosesItOrOpensOverIt) {
  GameManager& game = GameManager::Instance();
  UIRoulette* roulette = game.GetObject<UIRoulette>();
  UITopbar* bar = game.GetObject<UITopbar>();
  ASSERT_NE(roulette, nullptr);
  ASSERT_NE(bar, nullptr);
  roulette->OnClickGold();
  ASSERT_TRUE(FramesUntil([roulette] { return roulette->IsRoulletPlaying(); })) << "the bought spin did not start";

  const std::pair<const char*, std::function<void()>> touches[] = {
      {"back key", [this] { world.input().backDown = true; }},
      {"exit button", [roulette] { roulette->OnClickExit(); }},
      {"mail", [bar] { bar->OnClickMail(); }},
      {"settings", [bar] { bar->OnClickConfig(); }},
      {"shop packages", [bar] { bar->OnClickShopPackageTab(); }},
      {"shop rubies", [bar] { bar->OnClickShopGoldTab(); }},
      {"shop items", [bar] { bar->OnClickShopItemTab(); }},
  };
  for (const auto& [name, touch] : touches) {
    touch();
    RunFrames(1);
    ASSERT_TRUE(roulette->IsRoulletPlaying()) << "the wheel stopped before every touch was tried";
    EXPECT_EQ(game.GetObject<UIRoulette>(), roulette) << name << " closed the turning roulette";
    EXPECT_FALSE(AnyScreenOverTheWheel()) << name << " opened a screen over the turning wheel";
  }

  // A prize handed over leaves the wheel at rest: the bar's buttons open their screens again.
  ASSERT_TRUE(FramesUntil([roulette] { return !roulette->IsRoulletPlaying(); })) << "the wheel never stopped";
  bar->OnClickMail();
  EXPECT_TRUE(game.HasKey<UIMail>());
  EXPECT_FALSE(game.HasKey<UIRoulette>()) << "a roulette at rest closes for the mail box";
}

}  // namespace
