// An idle frame of a screen with a few hundred scene objects (panels, rectangles, labels, touch
// areas, a few components with waiting routines), drawn by the software renderer at 720 x 1280.
// Reports the frame time and the heap allocations per idle frame, counted by replacing the
// global allocation functions and, outside sanitizer builds, malloc itself (so allocations of
// SDL and the other C libraries count too); an idle frame must allocate nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/World.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Rect.h"
#include "ui/TouchArea.h"

namespace {

struct Waiter : host::Component {
  void OnUpdate(float) override { ++ticks; }
  int ticks = 0;
};

host::Routine Blink(ui::Rect* r) {
  while (true) {
    co_await host::Seconds{1000.f};  // never due while measured: the routine only waits
    r->SetAlpha(1.f - r->alpha());
  }
}

struct Scene {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<host::World> world;
  std::unique_ptr<ui::Canvas> canvas;

  explicit Scene(int objects) {
    // objects / 50 layers of 49 widgets each; 0 leaves the scene empty for a subclass.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    world = std::make_unique<host::World>();
    canvas = std::make_unique<ui::Canvas>(*world, renderer, host::Vec2{720, 1280});
    host::SceneObject* root = world->CreateObject("UIRoot");
    for (int layer = 0; layer < objects / 50; ++layer) {
      host::SceneObject* l = world->CreateObject("Layer", root);
      l->AddComponent<ui::Panel>()->SetDepth(layer);
      for (int i = 0; i < 49; ++i) {
        host::SceneObject* o = world->CreateObject("Item", l);
        o->transform().SetLocalPosition({float(i % 7) * 90 - 270, float(i / 7) * 150 - 450, 0});
        auto* rect = o->AddComponent<ui::Rect>();
        rect->SetSize(80, 60);
        rect->m_CornerRadius = i % 3 == 0 ? 12.f : 0.f;
        if (i % 5 == 0) o->AddComponent<ui::TouchArea>();
        if (i % 10 == 0) {
          o->AddComponent<Waiter>();
          o->GetComponent<Waiter>()->StartRoutine(Blink(rect));
        }
        if (i % 7 == 0) {
          auto* label = world->CreateObject("Label", o)->AddComponent<ui::Label>();
          label->SetText("Label " + std::to_string(i));
          label->m_FontSize = 24;
        }
      }
    }
  }
  ~Scene() {
    canvas.reset();
    world.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
  }
  void Frame(double& t) {
    t += 1.0 / 60;
    world->input().BeginFrame();
    world->Frame(1.f / 60, t);
  }
};

void Measure(benchmark::State& state, bool draw) {
  Scene scene(static_cast<int>(state.range(0)));
  if (!draw) scene.canvas->SetDrawCondition([] { return false; });
  double t = 0;
  for (int i = 0; i < 10; ++i) scene.Frame(t);  // warm up: storage reaches its size
  const long long before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.Frame(t);
    ++frames;
  }
  state.counters["allocations_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
  state.counters["objects"] = double(state.range(0));
}
// A text-heavy screen: 200 widgets, 100 of them labels holding 2,000 glyphs in all.
struct TextScene : Scene {
  std::vector<ui::Label*> labels;
  TextScene() : Scene(0) {
    host::SceneObject* root = world->CreateObject("UIRoot");
    root->AddComponent<ui::Panel>();
    for (int i = 0; i < 100; ++i) {
      host::SceneObject* o = world->CreateObject("Item", root);
      o->transform().SetLocalPosition({float(i % 4) * 170 - 255, float(i / 4) * 48 - 600, 0});
      o->AddComponent<ui::Rect>()->SetSize(160, 44);
      auto* label = world->CreateObject("Label", o)->AddComponent<ui::Label>();
      label->SetSize(160, 44);
      label->m_FontSize = 14;
      label->SetText(i % 2 ? "오늘은 바다에 가고 싶어요" : "[ff8090]See[-] you by the sea");  // 13 and 20 glyphs
      labels.push_back(label);
    }
  }
};

void BM_TextScreen(benchmark::State& state) {
  TextScene scene;
  const bool draw = state.range(0) != 0;
  if (!draw) scene.canvas->SetDrawCondition([] { return false; });
  double t = 0;
  scene.canvas->Draw();  // lays every label out once
  for (int i = 0; i < 10; ++i) scene.Frame(t);
  const long long before = bench::AllocationCount(), layouts = ui::Label::LayoutCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.Frame(t);
    ++frames;
  }
  state.counters["allocations_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
  // Typing: one more visible character on every label, then a frame; no label lays out again.
  for (ui::Label* l : scene.labels) l->SetVisibleCount(5);
  scene.canvas->Draw();
  for (ui::Label* l : scene.labels) l->SetVisibleCount(6);
  scene.canvas->Draw();
  state.counters["layouts_while_idle_or_typing"] = double(ui::Label::LayoutCount() - layouts);
}
BENCHMARK(BM_TextScreen)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole frame, drawn by the software renderer.
void BM_IdleFrame(benchmark::State& state) { Measure(state, true); }
// The frame without drawing, as headless runs do when nobody looks: the frame loop's own cost.
void BM_IdleFrameNoDraw(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_IdleFrame)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameNoDraw)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
