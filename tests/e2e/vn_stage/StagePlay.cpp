// Plays a short episode on the real stage layers, headless, tapping through it as a reader
// would and taking the first option of its choice, with screenshots at the background change,
// the choice, the illustration and the episode log. Usage: e2e_stage_play OUT_DIR.
// Exits non-zero when the episode cannot be read, a stage layer is missing, a state is not
// reached in time, or a picture is blank.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/StartScene.h"
#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/Device.h"
#include "host/Driver.h"
#include "host/Files.h"
#include "host/FrameLoop.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Settings.h"
#include "host/World.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "vn/player/VNScriptManager.h"
#include "vn/script/ScriptReader.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UICharacter.h"
#include "vn/stage/UICutScene.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIScreenEffect.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UISelectText.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace Farlane;

// The smallest episode player: the engine's own hooks, nothing of the game's progression.
class StagePlayer : public VNScriptManager<StagePlayer> {
 public:
  bool finished = false;
  int lines = 0;
  void UpdateApplicationFocus(bool) override {}
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) override { MergeFollowingStage(src, acc); }
  void FinishEpisode(bool) override { finished = true; }
  void PlayBGM(const std::string&) override {}
  void PlayEffect(const std::string& name) override { SoundManager::Instance().PlayEffect("Sound", name, 1.f); }
  void UpdateToNext() override { ++lines; }
};

struct Run : e2e::ShotReport {
  Run(host::Driver& d, host::World& w, std::filesystem::path o) : ShotReport(d, std::move(o)), world(w) {}

  host::World& world;
  double sinceTap = 0;

  void Frame(bool tapping) {
    host::FrameLoop loop(driver, world);
    loop.Step([&](host::Input& input) {
      if (!tapping) return;
      sinceTap += 1.0 / 60;
      const host::Vec2 centre = ui::Canvas::Main()->UiToPixel({0, 200});
      if (input.pointerHeld) {
        input.ReleasePointer(centre);
      } else if (sinceTap >= 0.3) {
        sinceTap = 0;
        input.PressPointer(centre);
      }
    });
  }
  void Wait(double seconds) {
    for (int i = 0; i < seconds * 60; ++i) Frame(false);
  }
  // Runs frames (tapping or not) until `done`, at most `seconds` of game time.
  bool Until(const std::function<bool()>& done, double seconds, bool tapping, const char* what) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame(tapping);
    }
    if (done()) return true;
    std::fprintf(stderr, "FAIL not reached: %s\n", what);
    ++failures;
    return false;
  }
};

template <class L>
bool Shown() {
  L* layer = GameManager::Instance().GetObject<L>();
  return layer && layer->sceneObject().activeInHierarchy();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_stage_play OUT_DIR\n");
    return 2;
  }
  // The episode, its choices and its speakers' names are mounted over the built-in resources.
  auto driver = e2e::SetUpHeadless(argv[1], GLIMMERHAVEN_STAGE_EPISODE_DIR);
  if (!driver) return 1;
  const std::filesystem::path out = argv[1];
  std::string error;
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    BuildStartScene(world);
    Run run{*driver, world, out};
    run.Until([] { return GameManager::Instance().TopLayer() != nullptr; }, 2, false, "the title");
    if (auto names = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*names);

    auto episode = ScriptReader::LoadEpisode(kRESOURCE_PATH::Local, "StagePlay", &error);
    auto choices = ScriptReader::LoadSelectTable(kRESOURCE_PATH::Local, &error);
    if (!episode || !choices) {
      std::fprintf(stderr, "FAIL the episode cannot be read: %s\n", error.c_str());
      return 1;
    }
    e2e::PutAwayTitle(world, [&run] { run.Frame(false); });
    StagePlayer& player = StagePlayer::Instance();
    // As the episode play registers them: every background record reaches its layer; a line
    // without characters, illustration or screen effect hides that layer.
    player.OnBackgroundEvent<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND, false);
    player.OnCharacterEvent<UICharacter>(Constants::kPREFAB_UI_EPISODE_CHARACTER, true);
    player.OnSelectEvent<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT, false);
    player.OnTalkEvent<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX, false);
    player.OnCutScene<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE, true);
    player.OnScreenEffectEvent<UIScreenEffect>(Constants::kPREFAB_UI_EPISODE_SCREEN_EFFECT, true);
    GameManager::Instance().Push<UIEpisodeLog>(Constants::kPREFAB_UI_EPISODE_LOG);
    GameManager::Instance().Hide<UIEpisodeLog>();
    player.SetEpisodeData(*episode);
    player.SetSelectData(*choices);
    player.Play();

    run.Wait(1.0);  // the first background fades in
    run.Shot("stage_first_background");
    run.Until([&] { return player.GetCurrentIndex() >= 3; }, 10, true, "the two characters");
    run.Wait(1.0);
    run.Shot("stage_characters");
    // The options of the open choice, in the order they are shown.
    auto buttons = [] {
      std::vector<UISelectText*> found;
      if (Shown<UISelect>()) GameManager::Instance().GetObject<UISelect>()->sceneObject().GetComponentsInChildren(found);
      return found;
    };
    run.Until([&] { return buttons().size() == 2; }, 15, true, "the choice with its two options");
    run.Wait(1.5);  // the options fly in
    run.Shot("stage_choice");
    // The first option, as a reader would tap it.
    if (!buttons().empty()) buttons().front()->OnClickSelectText();
    run.Until([&] { return player.GetCurrentIndex() >= 9; }, 15, true, "the new background");
    run.Wait(1.0);
    run.Shot("stage_background_change");
    run.Until([] { return Shown<UICutScene>(); }, 15, true, "the illustration");
    run.Wait(1.0);
    run.Shot("stage_illustration");
    run.Until([&] { return player.GetCurrentIndex() >= 11; }, 15, true, "the last line");
    GameManager::Instance().GetObject<UIEpisodeLog>()->Show();
    run.Wait(0.5);
    run.Shot("stage_log");
    GameManager::Instance().GetObject<UIEpisodeLog>()->OnClickExit();
    run.Until([&] { return player.finished; }, 15, true, "the end of the episode");
    run.Expect(player.lines >= 8, "the lines of one path were all played");
    failures = run.Finish();
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
