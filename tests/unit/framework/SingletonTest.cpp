#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::SingletonSceneObject;

class ProbeManager : public SingletonSceneObject<ProbeManager> {};

class SingletonSceneObjects : public frametest::FrameFixture {
 protected:
  std::vector<host::SceneObject*> RootsNamed(std::string_view name) const {
    std::vector<host::SceneObject*> found;
    for (auto& root : world.roots())
      if (!root->destroyed() && root->name() == name) found.push_back(root.get());
    return found;
  }
};

TEST_F(SingletonSceneObjects, FirstReadCreatesOneObjectNamedAfterTheClassAndLaterReadsReturnIt) {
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
  host::SceneObject* placed = world.CreateObject("PlacedInTheScene", uiRoot());
  ProbeManager* existing = placed->AddComponent<ProbeManager>();

  EXPECT_EQ(&ProbeManager::Instance(), existing);
  EXPECT_TRUE(RootsNamed("ProbeManager").empty());
}

TEST_F(SingletonSceneObjects, AfterDisposeTheOldObjectIsGoneAtOnceAndTheNextReadMakesANewManager) {
  ProbeManager& old = ProbeManager::Instance();
  host::SceneObject* oldObject = &old.sceneObject();

  old.DisposeObject();
  EXPECT_TRUE(oldObject->destroyed()) << "destroyed at once, not at the end of a frame";
  EXPECT_FALSE(ProbeManager::HasInstance());

  ProbeManager& fresh = ProbeManager::Instance();
  EXPECT_NE(&fresh, &old);
  EXPECT_NE(&fresh.sceneObject(), oldObject);
  EXPECT_EQ(RootsNamed("ProbeManager").size(), 1u);
  EXPECT_EQ(world.FindComponent<ProbeManager>(), &fresh);
}

TEST_F(SingletonSceneObjects, AManagerDestroyedWithoutDisposeIsForgotten) {
  ProbeManager& old = ProbeManager::Instance();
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

  Farlane::SoundManager::Instance().Initialization();
  Farlane::SoundManager::Instance().sceneObject().DestroyImmediate();
  EXPECT_TRUE(Farlane::GameManager::OnApplicationFocusEvent.empty());
  Farlane::GameManager::OnApplicationFocusEvent.Raise(true);
}

}  // namespace
