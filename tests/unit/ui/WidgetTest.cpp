// Touch routing, clipping, tweens and the scroll view on a real canvas (software renderer).
#include <gtest/gtest.h>

#include <SDL.h>

#include "host/World.h"
#include "ui/Animation.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Rect.h"
#include "ui/ScrollView.h"
#include "ui/TouchArea.h"
#include "ui/Tween.h"

namespace {

// Runs a real world and canvas against an in-memory surface, so no window is needed. Time moves
// only when a test calls Frame, which makes each tween, spring and clip advance in fixed steps of
// 1/60 s whatever the speed of the machine.
struct CanvasFixture : ::testing::Test {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<host::World> world;
  std::unique_ptr<ui::Canvas> canvas;
  double clock = 0;

  void SetUp() override {
    // The hint has to come before SDL_Init, because the video driver is chosen during
    // initialisation; the dummy driver works without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    world = std::make_unique<host::World>();
    canvas = std::make_unique<ui::Canvas>(*world, renderer, host::Vec2{720, 1280});
  }
  void TearDown() override {
    // Teardown runs against the order of creation: the canvas refers to the world and the
    // renderer, and the renderer draws into the surface, so each goes before what it depends on.
    canvas.reset();
    world.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
  }
  // Input is injected between BeginFrame and the world's Frame, so a press or move made by the
  // callback belongs to the frame that is about to run. An empty callback just lets time pass.
  void Frame(std::function<void(host::Input&)> input = {}) {
    clock += 1.0 / 60;
    world->input().BeginFrame();
    if (input) input(world->input());
    world->Frame(1.f / 60, clock);
  }
  // A tap at a UI point: press on one frame, release on the next.
  void Tap(host::Vec2 ui) {
    // Converted once and used for both press and release, so the pointer does not move between
    // them and the tap cannot turn into a drag.
    const host::Vec2 px = canvas->UiToPixel(ui);
    Frame([&](host::Input& in) { in.PressPointer(px); });
    Frame([&](host::Input& in) { in.ReleasePointer(px); });
  }
  // The position is relative to the parent. The click handler keeps the bare counter pointer, so
  // the counter must live as long as clicks can still arrive.
  ui::TouchArea* Area(host::SceneObject* parent, const char* name, host::Vec2 pos, host::Vec2 size, int* clicks) {
    host::SceneObject* o = world->CreateObject(name, parent);
    o->transform().SetLocalPosition({pos.x, pos.y, 0});
    auto* a = o->AddComponent<ui::TouchArea>();
    a->SetSize(size.x, size.y);
    a->onClick = [clicks] { ++*clicks; };
    return a;
  }
  host::SceneObject* PanelAt(int depth) {
    host::SceneObject* o = world->CreateObject("panel");
    o->AddComponent<ui::Panel>()->SetDepth(depth);
    return o;
  }
};

TEST_F(CanvasFixture, TheFrontMostAreaTakesTheTapByPanelDepthThenWidgetDepthThenTreeOrder) {
  int back = 0, front = 0, later = 0;
  host::SceneObject* high = PanelAt(5);
  host::SceneObject* low = PanelAt(1);
  Area(high, "front", {0, 0}, {200, 200}, &front);
  Area(low, "back", {0, 0}, {400, 400}, &back);  // created later but in a lower panel
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  // Areas are centred on their position: the front one reaches 100 units each way and the back one
  // 200, so (150, 150) hits only the back one.
  Tap({150, 150});  // outside the front area only
  EXPECT_EQ(back, 1);
  // Same panel and depth: the later one in tree order is in front.
  Area(high, "later", {0, 0}, {200, 200}, &later);
  Tap({0, 0});
  EXPECT_EQ(later, 1);
  EXPECT_EQ(front, 1);
}

TEST_F(CanvasFixture, AClippedAreaTakesNoTapOutsideItsPanelsClip) {
  int inside = 0, below = 0;
  host::SceneObject* behind = PanelAt(0);
  Area(behind, "below", {0, 0}, {720, 1280}, &below);
  host::SceneObject* clipped = PanelAt(3);
  auto* panel = clipped->GetComponent<ui::Panel>();
  panel->m_Clipping = true;
  // A centred clip of 100 by 100 shows 50 units each way, while the area itself reaches 200. The
  // tap at x = 150 therefore lies on the area but outside the clip.
  panel->m_ClipSize = {100, 100};
  Area(clipped, "inside", {0, 0}, {400, 400}, &inside);
  Tap({0, 0});
  EXPECT_EQ(inside, 1);
  Tap({150, 0});  // on the clipped area's widget, but outside the clip: the one behind gets it
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(CanvasFixture, ADragCancelsTheClick) {
  int clicks = 0;
  Area(PanelAt(0), "a", {0, 0}, {400, 400}, &clicks);
  // Fifty units is still well inside the 400-unit area, so it is the movement that loses the
  // click, not leaving the area.
  const host::Vec2 from = canvas->UiToPixel({0, 0}), to = canvas->UiToPixel({0, 50});
  Frame([&](host::Input& in) { in.PressPointer(from); });
  Frame([&](host::Input& in) { in.MovePointer(to); });
  Frame([&](host::Input& in) { in.ReleasePointer(to); });
  EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasFixture, TweensFollowTheFrameClockAndCallBackOnce) {
  host::SceneObject* o = world->CreateObject("o");
  auto* t = o->AddComponent<ui::TweenPosition>();
  int finished = 0;
  t->onFinished = [&] { ++finished; };
  t->m_From = {0, 0, 0};
  t->m_To = {60, 0, 0};
  t->m_Duration = 1;
  t->m_Delay = 0.5f;
  t->Play();
  // The 0.5 s delay is 30 frames. After 29 the position is untouched; one more ends the delay, and
  // 30 further frames are half of the 1 s duration, giving x = 30 of 60.
  for (int i = 0; i < 29; ++i) Frame();  // within the delay
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0);
  Frame();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(o->transform().localPosition().x, 30, 0.01);
  // These 40 frames run past the end of the tween, so a second call of onFinished would show up in
  // the counter.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 60);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(t->finished());

  // Ping-pong comes back; a curve bends the middle.
  auto* s = o->AddComponent<ui::TweenScale>();
  s->m_From = {1, 1, 1};
  s->m_To = {2, 2, 1};
  s->m_Style = ui::kTWEEN_STYLE::PingPong;
  s->m_Curve = ui::kCURVE::EaseIn;
  s->Play();
  for (int i = 0; i < 90; ++i) Frame();  // 1.5 s: half way back
  // Half way back the linear progress is 0.5. The ease-in curve bends that to 0.25, so the scale
  // is 1 + 0.25 = 1.25, where a straight line would give 1.5.
  EXPECT_NEAR(o->transform().localScale().x, 1.25, 0.02);
}

TEST_F(CanvasFixture, AScrollViewStaysInsideItsRangeAndSpringsBack) {
  host::SceneObject* view = PanelAt(0);
  auto* panel = view->GetComponent<ui::Panel>();
  panel->m_Clipping = true;
  panel->m_ClipSize = {400, 400};
  auto* area = view->AddComponent<ui::TouchArea>();
  area->SetSize(400, 400);
  host::SceneObject* content = world->CreateObject("content", view);
  auto* rect = world->CreateObject("long", content)->AddComponent<ui::Rect>();
  rect->SetSize(400, 1000);  // 600 more than the view
  // With the pivot on the top edge, y = 200 lines the content's top up with the top of the
  // 400-unit view, which is the scroll position 0.
  rect->m_Pivot = {0.5f, 1.f};
  rect->transform().SetLocalPosition({0, 200, 0});
  auto* scroll = view->AddComponent<ui::ScrollView>();
  scroll->m_Content = content;
  EXPECT_FLOAT_EQ(scroll->ScrollRange(), 600);

  // Moves in ten equal steps over ten frames rather than one jump, then releases at the last
  // point. Every drag starts from the view's centre, wherever the content has got to.
  auto drag = [&](float dy) {
    host::Vec2 at = canvas->UiToPixel({0, 0});
    Frame([&](host::Input& in) { in.PressPointer(at); });
    for (int i = 0; i < 10; ++i) {
      const host::Vec2 next = canvas->UiToPixel({0, dy * (i + 1) / 10.f});
      Frame([&](host::Input& in) { in.MovePointer(next); });
    }
    const host::Vec2 end = canvas->UiToPixel({0, dy});
    Frame([&](host::Input& in) { in.ReleasePointer(end); });
  };
  drag(-150);  // pulled down past the start: springs back to 0
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(content->transform().localPosition().y, 0, 0.5);
  drag(300);
  for (int i = 0; i < 180; ++i) Frame();
  const float y = content->transform().localPosition().y;
  EXPECT_GT(y, 290);  // moved with the drag, then kept going a little
  EXPECT_LE(y, 600.5);
  // The content already stands at 290 or more, so 900 further would pass the 600 limit; the 240
  // frames give it time to spring back.
  drag(900);  // far past the end
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_NEAR(content->transform().localPosition().y, 600, 0.5);
  EXPECT_NEAR(scroll->ScrollAmount(), 1, 1e-3);
}

}  // namespace

namespace {

// Sits on the same object as the Animation and gets its events through the listener interface.
// Names are copied into strings because a string_view does not own its text.
struct EventCounter : host::Component, ui::AnimationListener {
  std::vector<std::string> events;
  void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

// Events fire once each, in time order, including one at the very end of the clip (the end
// event is how toasts and effects return to their pools).
TEST_F(CanvasFixture, AnimationClipsMoveTheirTracksAndFireEveryEventOnce) {
  host::SceneObject* o = world->CreateObject("o");
  world->CreateObject("Box", o);
  auto* counter = o->AddComponent<EventCounter>();
  auto* anim = o->AddComponent<ui::Animation>();
  ui::AnimationClip clip;
  clip.name = "show";
  clip.length = 1;
  // Moves x of the child named Box from 0 at time 0 to 100 at 1 s, so half way through it should
  // read 50.
  clip.tracks.push_back({"Box", "x", {{0, 0}, {1, 100}}});
  clip.events = {{0, "start"}, {0.5f, "middle"}, {1, "__END_ANIMATION__"}};
  anim->m_Clips.push_back(clip);
  ASSERT_TRUE(anim->Play("show"));
  EXPECT_FALSE(anim->Play("missing"));
  ASSERT_TRUE(anim->Play("show"));
  // Cleared right before the last Play, so the list holds the events of that single run and not
  // those of the earlier starts.
  counter->events.clear();
  anim->Play("show");
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(o->Find("Box")->transform().localPosition().x, 50, 0.5);
  // Seventy frames in all pass the 1 s end, which shows that the last key's value stays and that
  // the end event does not repeat.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(o->Find("Box")->transform().localPosition().x, 100);
  EXPECT_EQ(counter->events, (std::vector<std::string>{"start", "middle", "__END_ANIMATION__"}));
}

}  // namespace

namespace {

TEST_F(CanvasFixture, TypingShowsMoreCharactersWithoutLayingOutAgain) {
  auto* label = world->CreateObject("l")->AddComponent<ui::Label>();
  label->SetSize(300, 200);
  label->SetText("[ff0000]Hello[-] there, [b]friend[/b]");
  // The first draw does the layout, so it must come before the count is read below.
  canvas->Draw();
  EXPECT_EQ(label->CharacterCount(), 19);
  EXPECT_EQ(label->PlainText(), "Hello there, friend");
  // The counter is static and shared by all labels, so only differences from this value mean
  // anything.
  const long long layouts = ui::Label::LayoutCount();
  for (int n = 0; n <= label->CharacterCount(); ++n) {
    label->SetVisibleCount(n);
    canvas->Draw();
  }
  EXPECT_EQ(ui::Label::LayoutCount(), layouts);
  label->SetText("Changed");
  canvas->Draw();
  EXPECT_EQ(ui::Label::LayoutCount(), layouts + 1);
}

}  // namespace
