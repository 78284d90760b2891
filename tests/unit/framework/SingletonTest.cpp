/*
 * Exercises the life cycle of SingletonSceneObject through an empty probe class: creation on first
 * read, adoption of a placed component, disposal inside a frame and destruction behind its back.
 * The last test applies the same rules to SoundManager, whose handler on a static event has to go
 * with it. The tests observe the world's root objects as well as HasInstance, since the manager
 * and its scene object must appear and vanish together.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::SingletonSceneObject;

class ProbeManager : public SingletonSceneObject<ProbeManager> {};

// Runs `action` in its first frame tick: game code disposes managers from within frames.
class InFrame : public host::Component {
 public:
  // Set by the test after AddComponent returns and before the first frame runs.
  std::function<void()> action;
  void OnUpdate(float) override {
    // Moving the callable into a local keeps it alive while it runs, whatever it does to the scene
    // or to this component. An empty action is skipped, because calling an empty std::function
    // throws.
    if (auto run = std::move(action)) run();
  }
};

class SingletonSceneObjects : public frametest::FrameFixture {
 protected:
  // Destroyed roots are filtered out because the world may still list them during the frame. The
  // pointers stay owned by the world.
  std::vector<host::SceneObject*> RootsNamed(std::string_view name) const {
    std::vector<host::SceneObject*> found;
    for (auto& root : world.roots())
      if (!root->destroyed() && root->name() == name) found.push_back(root.get());
    return found;
  }
};

TEST_F(SingletonSceneObjects, FirstReadCreatesOneObjectNamedAfterTheClassAndLaterReadsReturnIt) {
  // Compared as a difference, so roots that the fixture itself made do not matter.
  const std::size_t rootsBefore = world.roots().size();
  ProbeManager& first = ProbeManager::Instance();
  ProbeManager& second = ProbeManager::Instance();

  EXPECT_EQ(&first, &second);
  EXPECT_EQ(world.roots().size(), rootsBefore + 1);
  ASSERT_EQ(RootsNamed("ProbeManager").size(), 1u);
  EXPECT_EQ(RootsNamed("ProbeManager").front(), &first.sceneObject());
  EXPECT_TRUE(first.sceneObject().surviveSceneChange());
}

TEST_F(SingletonSceneObjects, AComponentAlreadyInTheSceneIsAdopted) {
  // Placed below the UI root under another name, so a root called ProbeManager could only come
  // from a second, wrongly created manager.
  host::SceneObject* placed = world.CreateObject("PlacedInTheScene", uiRoot());
  ProbeManager* existing = placed->AddComponent<ProbeManager>();

  EXPECT_EQ(&ProbeManager::Instance(), existing);
  EXPECT_TRUE(RootsNamed("ProbeManager").empty());
}

TEST_F(SingletonSceneObjects, AfterDisposeTheOldObjectIsGoneAtOnceAndTheNextReadMakesANewManager) {
  ProbeManager& old = ProbeManager::Instance();
  host::SceneObject* oldObject = &old.sceneObject();
  ProbeManager* fresh = nullptr;
  // The lambda refers to the locals of this test, which is sound because RunFrames below runs it
  // before they go out of scope.
  world.CreateObject("Caller")->AddComponent<InFrame>()->action = [&] {
    old.DisposeObject();
    EXPECT_TRUE(oldObject->destroyed()) << "destroyed at once, not at the end of the frame";
    EXPECT_FALSE(ProbeManager::HasInstance());
    EXPECT_TRUE(RootsNamed("ProbeManager").empty());
    fresh = &ProbeManager::Instance();
    EXPECT_NE(fresh, &old);
  };
  RunFrames(1);

  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(RootsNamed("ProbeManager").size(), 1u);
  EXPECT_EQ(RootsNamed("ProbeManager").front(), &fresh->sceneObject());
  // A search by type must also find the new manager and not the one disposed of in the same frame.
  EXPECT_EQ(world.FindComponent<ProbeManager>(), fresh);
}

TEST_F(SingletonSceneObjects, AManagerDestroyedWithoutDisposeIsForgotten) {
  ProbeManager& old = ProbeManager::Instance();
  // Destroying the scene object bypasses DisposeObject, so the singleton has to notice through the
  // component's own end.
  old.sceneObject().DestroyImmediate();

  EXPECT_FALSE(ProbeManager::HasInstance());
  EXPECT_NE(&ProbeManager::Instance(), &old);
}

// The focus event is static: a handler left behind by a sound manager that is gone would be
// called on a destroyed object at the next focus change.
TEST_F(SingletonSceneObjects, ASoundManagerLeavesTheFocusEventHoweverItGoes) {
  Farlane::SoundManager::Instance().Initialization();
  ASSERT_FALSE(Farlane::GameManager::OnApplicationFocusEvent.empty());
  Farlane::SoundManager::Instance().DisposeObject();
  EXPECT_TRUE(Farlane::GameManager::OnApplicationFocusEvent.empty());

  // The second round subscribes a new manager, then removes it by the other route, without
  // DisposeObject.
  Farlane::SoundManager::Instance().Initialization();
  Farlane::SoundManager::Instance().sceneObject().DestroyImmediate();
  EXPECT_TRUE(Farlane::GameManager::OnApplicationFocusEvent.empty());
  Farlane::GameManager::OnApplicationFocusEvent.Raise(true);
}

}  // namespace
