// A routine waiting on a one-shot answer: resumed by the callback with its arguments, only the first
// call counts, an answer that came first does not wait, and a late answer after the owner went is
// harmless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Answer.h"
#include "host/Component.h"
#include "host/World.h"

namespace {

struct Owner : host::Component {};

struct AnswerTest : ::testing::Test {
  host::World world;
  double clock = 0;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock += 1.0 / 60.0;
      world.input().BeginFrame();
      world.Frame(1.f / 60.f, clock);
    }
  }
  Owner* MakeOwner() { return world.CreateObject("owner")->AddComponent<Owner>(); }
};

// A request that answers through a callback some time later, as a server call or a pop-up does.
struct PendingCall {
  std::function<void(bool, std::string)> answer;
};

host::Routine Request(PendingCall& call, std::vector<std::string>& log) {
  host::Answer<bool, const std::string&> reply;
  call.answer = reply.Callback();
  log.push_back("sent");
  auto [ok, text] = co_await reply;
  log.push_back(ok ? "ok " + text : "failed " + text);
  host::Answer<> closed;
  closed.Callback()();  // answered before the wait: no frame is lost
  co_await closed;
  log.push_back("closed");
}

TEST_F(AnswerTest, ResumesOnTheFrameAfterTheCallbackWithItsArguments) {
  PendingCall call;
  std::vector<std::string> log;
  MakeOwner()->StartRoutine(Request(call, log));
  Frames(10);
  EXPECT_EQ(log, std::vector<std::string>{"sent"});
  call.answer(true, "first");
  call.answer(false, "second");  // only the first answer counts
  EXPECT_EQ(log.size(), 1u);     // never resumed inside the caller's stack
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"sent", "ok first", "closed"}));
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(AnswerTest, ALateAnswerAfterTheOwnerIsDestroyedResumesNothing) {
  PendingCall call;
  std::vector<std::string> log;
  Owner* owner = MakeOwner();
  owner->StartRoutine(Request(call, log));
  owner->sceneObject().Destroy();
  Frames(1);
  call.answer(true, "late");
  Frames(2);
  EXPECT_EQ(log, std::vector<std::string>{"sent"});
  EXPECT_EQ(world.RoutineCount(), 0u);
}

host::Routine WaitOne(host::Answer<int>& answer, int& out) { out = co_await answer; }

TEST_F(AnswerTest, OneArgumentIsYieldedAsItself) {
  host::Answer<int> answer;
  int out = 0;
  MakeOwner()->StartRoutine(WaitOne(answer, out));
  answer.Callback()(7);
  Frames(1);
  EXPECT_EQ(out, 7);
}

}  // namespace
