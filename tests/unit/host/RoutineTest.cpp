// Frame routines: waits, ownership (stopped with their component or object), children, and the
// fixed frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/ComponentRegistry.h"
#include "host/World.h"

namespace {

// Logs its ticks and named calls into a vector owned by the test. log has to be set before the
// first frame, since OnUpdate uses it unchecked, and the vector must live as long as the component
// ticks.
struct Recorder : host::Component {
  std::vector<std::string>* log = nullptr;
  void OnUpdate(float) override { log->push_back("tick"); }
  void Ping() { log->push_back("invoke"); }
  // Describes Ping as a public member, which lets Invoke and CallMethod find it by its name as
  // text.
  BOOST_DESCRIBE_CLASS(Recorder, (), (Ping), (), ())
};
HOST_COMPONENT(Recorder)

struct RoutineTest : ::testing::Test {
  host::World world;
  double clock = 0;
  // Advances simulated time by n steps of 1/60 s without sleeping, so the waits below can be
  // counted in frames. The clock moves before Frame is called, and each frame gets both the step
  // and the new total.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock += 1.0 / 60.0;
      world.input().BeginFrame();
      world.Frame(1.f / 60.f, clock);
    }
  }
  Recorder* MakeRecorder(std::vector<std::string>& log) {
    auto* r = world.CreateObject("r")->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
};

// A coroutine whose body runs up to the first co_await once StartRoutine takes it, not when Steps
// is called. It keeps a reference to log, so the vector must outlive the routine.
host::Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await host::NextFrame{};
  log.push_back("after next frame");
  co_await host::Seconds{0.5f};
  log.push_back("after half a second");
}

// The first wait ends in frame 1, and the half second is counted from there: 29 more frames make
// 0.483 s and the 30th makes 0.5 s. The routine count of 0 shows that a finished routine is
// dropped.
TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOnLaterFrames) {
  std::vector<std::string> log;
  auto* c = world.CreateObject("o")->AddComponent<Recorder>();
  c->log = &log;
  std::vector<std::string> steps;
  c->StartRoutine(Steps(steps));
  EXPECT_EQ(steps, std::vector<std::string>{"start"});
  Frames(1);
  EXPECT_EQ(steps.back(), "after next frame");
  Frames(29);  // 0.483 s since the wait began
  EXPECT_EQ(steps.size(), 2u);
  Frames(1);  // 0.5 s
  EXPECT_EQ(steps.back(), "after half a second");
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, UntilAndRealSecondsWaitForTheirCondition) {
  std::vector<std::string> log;
  auto* c = MakeRecorder(log);
  bool open = false;
  int reached = 0;
  // The lambda takes references as parameters instead of capturing them. A coroutine reaches
  // captures through the closure object, which is a temporary that dies at the end of this
  // statement, while parameters are kept in the coroutine frame.
  c->StartRoutine([](bool& gate, int& count) -> host::Routine {
    co_await host::Until{[&gate] { return gate; }};
    ++count;
    co_await host::RealSeconds{1.0};
    ++count;
  }(open, reached));
  Frames(10);
  EXPECT_EQ(reached, 0);
  open = true;
  Frames(1);
  EXPECT_EQ(reached, 1);
  // The second wait began in the frame that saw the gate open. 59 frames are 0.983 s, so the count
  // must still be 1, and the 60th frame completes the second.
  Frames(59);
  EXPECT_EQ(reached, 1);
  Frames(1);
  EXPECT_EQ(reached, 2);
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenTheChildEnds) {
  std::vector<std::string> log;
  auto* c = MakeRecorder(log);
  std::vector<std::string> steps;
  c->StartRoutine([](std::vector<std::string>& s) -> host::Routine {
    co_await Steps(s);
    s.push_back("parent done");
  }(steps));
  // The child needs 31 frames, one for NextFrame and 30 for the half second. The other nine are
  // slack for the parent to resume and add the fourth entry.
  Frames(40);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps.back(), "parent done");
}

// A routine must never outlive what it belongs to: each way of ending the owner stops it.
TEST_F(RoutineTest, StopsWithItsComponentOrObject) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, which keeps the table simple.
    // Most of these actions may destroy the Recorder, so r is not used after the call.
    void (*end)(Recorder&);
  };
  const Case cases[] = {
      {"object deactivated", [](Recorder& r) { r.sceneObject().SetActive(false); }},
      {"parent deactivated", [](Recorder& r) { r.sceneObject().parent()->SetActive(false); }},
      {"component destroyed now", [](Recorder& r) { r.DestroyImmediate(); }},
      {"component destroyed at frame end", [](Recorder& r) { r.Destroy(); }},
      {"object destroyed", [](Recorder& r) { r.sceneObject().Destroy(); }},
      {"stopped by hand", [](Recorder& r) { r.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    host::SceneObject* parent = world.CreateObject("parent");
    auto* r = world.CreateObject("child", parent)->AddComponent<Recorder>();
    r->log = &log;
    int resumed = 0;
    r->StartRoutine([](int& n) -> host::Routine {
      while (true) {
        co_await host::NextFrame{};
        ++n;
      }
    }(resumed));
    Frames(2);
    EXPECT_EQ(resumed, 2);
    c.end(*r);
    // Destroying at frame end leaves the component in place for a while, yet the count must not
    // rise even in the first of these frames. Stopping therefore cannot wait for the actual
    // removal.
    Frames(3);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(world.RoutineCount(), 0u);
    // The world is shared by the cases. In some of them the Recorder is still alive and its log
    // points at this iteration's vector, so the objects are removed before that vector goes.
    parent->DestroyImmediate();
    Frames(1);
  }
}

TEST_F(RoutineTest, ARoutineOnAnInactiveObjectDoesNotStart) {
  std::vector<std::string> log;
  auto* r = MakeRecorder(log);
  r->sceneObject().SetActive(false);
  std::vector<std::string> steps;
  // An id of 0 means that nothing was started. steps stays empty because the body of the coroutine
  // never began, not even up to its first wait.
  EXPECT_EQ(r->StartRoutine(Steps(steps)), 0u);
  EXPECT_TRUE(steps.empty());
}

// At 1/60 s per frame, 0.1 s is six frames. The checks after five and seven frames stay clear of
// the rounding at the exact boundary. The log also gets a "tick" for each update, so the "invoke"
// entries are counted instead of comparing the whole log.
TEST_F(RoutineTest, DelayedCallsByNameRunOnceAfterTheirDelayAndCanBeCancelled) {
  std::vector<std::string> log;
  auto* r = MakeRecorder(log);
  r->Invoke("Ping", 0.1f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  Frames(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "invoke"), 0);
  Frames(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "invoke"), 1);
  Frames(10);
  EXPECT_EQ(std::count(log.begin(), log.end(), "invoke"), 1);
  r->Invoke("Ping", 0.1f);
  r->CancelInvoke("Ping");
  Frames(10);
  EXPECT_EQ(std::count(log.begin(), log.end(), "invoke"), 1);
  EXPECT_FALSE(r->CallMethod("NoSuchMethod"));
}

// Handlers may add and remove objects while the tick walks the scene.
TEST_F(RoutineTest, TicksWalkASnapshotSoHandlersMayChangeTheScene) {
  // Destroys its victim and adds an object during its own update. victim is cleared afterwards so
  // that the next tick does not touch the destroyed object.
  struct Spawner : host::Component {
    host::World* w = nullptr;
    host::SceneObject* victim = nullptr;
    int* ticks = nullptr;
    void OnUpdate(float) override {
      ++*ticks;
      if (victim) victim->DestroyImmediate();
      victim = nullptr;
      w->CreateObject("spawned");
    }
  };
  int ticks = 0;
  auto* a = world.CreateObject("a")->AddComponent<Spawner>();
  auto* b = world.CreateObject("b")->AddComponent<Spawner>();
  a->w = b->w = &world;
  a->ticks = b->ticks = &ticks;
  a->victim = &b->sceneObject();
  // a was created first and ticks first: it raises the count to 1 and destroys b, which must then
  // be skipped although the walk had already begun. In the second frame a alone ticks, as the
  // spawned objects carry no component. b must not be used from here on.
  Frames(1);
  EXPECT_EQ(ticks, 1);  // b was destroyed before its turn
  Frames(1);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
