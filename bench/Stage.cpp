// One frame of the story stage: a background, three characters and a talk box typing a line,
// drawn by the software renderer at 720 x 1280; and the same frame without drawing. Reports
// the frame time and the heap allocations per frame while the line types.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/StartScene.h"
#include "bench/AllocationCounter.h"
#include "data/Constants.h"
#include "framework/GameManager.h"
#include "host/FrameLoop.h"
#include "host/World.h"
#include "tests/e2e/HeadlessSetup.h"
#include "ui/Canvas.h"
#include "vn/player/VNScriptManager.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UICharacter.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace Farlane;

void Measure(benchmark::State& state, bool draw) {
  auto driver = e2e::SetUpHeadless("/tmp/glimmerhaven-bench-stage");
  if (!driver) {
    state.SkipWithError("no headless screen");
    return;
  }
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    BuildStartScene(world);
    host::FrameLoop loop(*driver, world);
    for (int i = 0; i < 5; ++i) loop.Step();
    GameManager& game = GameManager::Instance();
    game.Push<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND);
    game.Push<UICharacter>(Constants::kPREFAB_UI_EPISODE_CHARACTER);
    game.Push<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX);
    VN_BG_DATA bg;
    bg.IMAGE_NAME = "Room";
    game.GetObject<UIBackground>()->UpdateUI(bg, [] {});
    std::vector<VN_CHARACTER_DATA> cast(3);
    const int codes[3] = {1001, 2001, 3001};
    for (int i = 0; i < 3; ++i) {
      cast[i].CODE = codes[i];
      cast[i].FACE = 1;
      cast[i].POSITION = i;
    }
    game.GetObject<UICharacter>()->UpdateUI(cast);
    VN_SCRIPT_DATA line;
    line.NAME_CODE = 1;
    // Long enough to be still typing while the frames are measured.
    for (int i = 0; i < 4; ++i)
      line.TEXT += "The little room is warm from the stove, and the rain taps on the window while we talk. ";
    UITalkBox* talk = game.GetObject<UITalkBox>();
    talk->SetEnableDirection(true);  // as the script player does before it hands over a line
    talk->UpdateUI(line, [] {});
    if (!draw) canvas.SetDrawCondition([] { return false; });
    for (int i = 0; i < 30; ++i) loop.Step();  // characters settle, typing has begun
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
      loop.Step();
      ++frames;
    }
    state.counters["allocations_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["still_typing"] = talk->EnableDirection() ? 1 : 0;
  }
  ui::Fonts::CloseAll();
}

void BM_StageFrame(benchmark::State& state) { Measure(state, true); }
void BM_StageFrameNoDraw(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_StageFrameNoDraw)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
