// The ads, offerwall and account picker stand-ins in the running game, headless: a rewarded
// video watched to its end and closed with a tap, a banner shown and hidden, the offerwall with
// a completed offer credited once, and the account picker cancelled, with screenshots of each
// screen. Usage: e2e_platform_ads OUT_DIR. Exits non-zero when a state is not reached in time,
// an answer is wrong or a picture cannot be written.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/StartScene.h"
#include "framework/GameManager.h"
#include "host/Files.h"
#include "host/FrameLoop.h"
#include "host/World.h"
#include "platform/AppLovinManager.h"
#include "platform/GoogleSignIn.h"
#include "platform/TapjoyManager.h"
#include "platform/standin/AdsStandIn.h"
#include "platform/standin/OfferwallStandIn.h"
#include "screens/title/UITitle.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/TouchArea.h"

namespace {

using namespace Farlane;
using kSTATE = AppLovinManager::kSTATE;

// Test accounts for the picker, as a tester puts them in the persistent folder's settings.
constexpr const char* kTesterSettings = R"({
  "google": {"test_accounts": [{"subject": "ana", "name": "Ana Test", "email": "ana@example.test"},
                               {"subject": "bo", "name": "Bo Test", "email": "bo@example.test"}]}
})";

struct Run : e2e::ShotReport {
  Run(host::Driver& d, host::World& w, std::filesystem::path o) : ShotReport(d, std::move(o)), world(w) {}

  host::World& world;
  std::optional<host::Vec2> tapAt;  // design point to press this frame and release on the next

  void Frame() {
    host::FrameLoop loop(driver, world);
    loop.Step([&](host::Input& input) {
      if (input.pointerHeld) {
        input.ReleasePointer(input.pointerPosition);
      } else if (tapAt) {
        input.PressPointer(ui::Canvas::Main()->UiToPixel(*tapAt));
        tapAt.reset();
      }
    });
  }
  void Wait(double seconds) {
    for (int i = 0; i < seconds * 60; ++i) Frame();
  }
  // Taps as a player would: the pointer goes down on one frame and up on the next.
  void Tap(host::Vec2 design) {
    tapAt = design;
    Frame();
    Frame();
    Frame();
  }
  bool Until(const std::function<bool()>& done, double seconds, const char* what) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame();
    }
    if (done()) return true;
    std::fprintf(stderr, "FAIL not reached: %s\n", what);
    ++failures;
    return false;
  }
};

// Where a node of a stand-in's screen sits on the design surface.
host::Vec2 PositionOf(host::SceneObject* screen, std::string_view path) {
  host::SceneObject* node = screen ? screen->Find(path) : nullptr;
  if (!node) return {0, 0};
  const host::Vec3 p = node->transform().position();
  return {p.x, p.y};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_platform_ads OUT_DIR\n");
    return 2;
  }
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  const std::filesystem::path out = argv[1];
  std::string error;
  if (!host::Files::WriteFileAtomic(host::Files::PersistentDir() / "platform_settings.json", kTesterSettings, &error)) {
    std::fprintf(stderr, "FAIL the tester's settings: %s\n", error.c_str());
    return 1;
  }
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    BuildStartScene(world);
    Run run{*driver, world, out};
    run.Until([] { return GameManager::Instance().TopLayer() != nullptr; }, 3, "the title");
    standin::AdsStandIn& ads = standin::AdsStandIn::Main();
    std::vector<bool> focus;
    GameManager::OnApplicationFocusEvent.Add([&focus](bool hasFocus) { focus.push_back(hasFocus); });

    // A rewarded video, watched to its end.
    AppLovinManager& manager = AppLovinManager::Instance();
    manager.Initialization();
    const std::string rewardedUnit = AppLovinSetting::Instance().RewardedVideoPlacement();
    run.Until([&] { return manager.IsInitialized() && ads.IsRewardedAdReady(rewardedUnit); }, 5, "a rewarded video loaded");
    std::vector<kSTATE> answers;
    manager.ShowRewardedVideo([&answers](kSTATE state) { answers.push_back(state); });
    run.Until([&] { return ads.IsShowingFullScreen(); }, 2, "the test advertisement");
    run.Wait(1.0);
    run.Shot("ads_rewarded_countdown");
    run.Expect(focus == std::vector<bool>{false}, "the advertisement took the focus");
    run.Until([&] { return !answers.empty(); }, 10, "the reward at the end of the countdown");
    run.Wait(0.2);
    run.Shot("ads_rewarded_earned");
    run.Tap(PositionOf(ads.FullScreen(), "Close"));
    run.Until([&] { return !ads.IsShowingFullScreen(); }, 2, "the advertisement closed by a tap");
    run.Wait(0.5);
    run.Expect(answers == std::vector<kSTATE>{kSTATE::Rewarded}, "one answer, Rewarded");
    run.Expect(focus == std::vector<bool>{false, true}, "the focus came back");

    // The banner, shown and hidden.
    run.Until([&] { return ads.Banner() != nullptr; }, 3, "the banner made");
    run.Wait(1.0);
    manager.ShowBanner();
    run.Wait(0.3);
    run.Expect(ads.IsBannerVisible(), "the banner shows");
    run.Shot("ads_banner_shown");
    manager.HideBanner();
    run.Wait(0.3);
    run.Expect(!ads.IsBannerVisible(), "the banner hides");
    run.Shot("ads_banner_hidden");

    // The offerwall: one offer completed, credited once the spend is confirmed.
    GameManager::Instance().Hide<UITitle>();
    standin::OfferwallStandIn& wall = standin::OfferwallStandIn::Main();
    TapjoyManager& tapjoy = TapjoyManager::Instance();
    tapjoy.initialization("FreeCharge");
    std::vector<int> credits;
    tapjoy.ShowOfferwall([&credits](int amount) { credits.push_back(amount); });
    run.Until([&] { return wall.IsShowing(); }, 3, "the offerwall");
    run.Tap(PositionOf(wall.Screen(), "Window/List"));  // the first offer's row
    run.Wait(0.3);
    run.Shot("offerwall_open");
    run.Tap(PositionOf(wall.Screen(), "Window/Close"));
    run.Until([&] { return !credits.empty(); }, 3, "the offerwall credit");
    run.Expect(credits == std::vector<int>{30}, "the first offer's 30 credited once");

    // The account picker, cancelled.
    GoogleSignIn google;
    std::optional<std::string> cancelText;
    google.GetTokenResponse(
        [&cancelText](bool, const std::string& text, const std::optional<GoogleSignInTokenResponse>&) { cancelText = text; });
    run.Wait(0.5);
    run.Shot("account_picker");
    std::vector<ui::TouchArea*> areas;
    for (const auto& root : world.roots()) root->GetComponentsInChildren(areas);
    host::SceneObject* cancel = nullptr;
    for (ui::TouchArea* area : areas)
      if (area->sceneObject().name() == "Cancel") cancel = &area->sceneObject();
    const host::Vec3 at = cancel ? cancel->transform().position() : host::Vec3{};
    run.Tap({at.x, at.y});
    run.Until([&] { return cancelText.has_value(); }, 2, "the picker's answer");
    run.Expect(cancelText && !cancelText->empty(), "the picker cancelled with its text");
    failures = run.Finish();
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
