/*
 * Follows pooled objects through their life: made from a template path, waiting hidden under the
 * pool manager, taken to a parent and returned by DisposeObject. One test class returns itself to
 * its pool when disposed, and another does nothing and serves as the class without a pool. Tests
 * keep pointers across take and return and read the pool's idle list to see which instance is
 * where. The fixture writes the templates and initialises the shared PoolManager before a test
 * creates a pool.
 */
#include "framework/PoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ComponentRegistry.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::PoolManager;
using Farlane::SObject;

// Pooled classes go back to their pool when disposed.
class PooledToken : public SObject {
 public:
  // Disposal hands the object back instead of destroying it, so a pointer kept by a test stays
  // valid and can be compared with a later Pop.
  void DisposeObject() override { PoolManager::Instance().Push<PooledToken>(this); }
};
class UnpooledToken : public SObject {
 public:
  void DisposeObject() override {}
};
HOST_COMPONENT(PooledToken)
HOST_COMPONENT(UnpooledToken)

class Pools : public frametest::FrameFixture {
 protected:
  Pools() {
    // Both templates carry the same component and differ in path and object name, so a test can
    // tell which one a pool was made from.
    PutResource("Pool/Token.json", boost::json::parse(R"({"name": "Token", "components": [{"type": "PooledToken"}]})"));
    PutResource("Pool/Other.json", boost::json::parse(R"({"name": "Other", "components": [{"type": "PooledToken"}]})"));
    pools.Initialization(kUIRootTag);
  }
  // Call this only after Create: the pointer from Pool() is used without a null check.
  std::size_t Idle() const { return pools.Pool(typeid(PooledToken))->m_ListOfObject.size(); }
  host::SceneObject* PoolObject() const { return &pools.sceneObject(); }

  PoolManager& pools = PoolManager::Instance();
};

TEST_F(Pools, CreatingAPoolTwiceKeepsTheFirst) {
  pools.Create<PooledToken>("Pool/Token", 1);
  // One idle and one live object afterwards show that the request for three more built nothing.
  pools.Create<PooledToken>("Pool/Other", 3);

  ASSERT_TRUE(pools.HasKey<PooledToken>());
  EXPECT_EQ(pools.Pool(typeid(PooledToken))->m_PrefabPath, "Pool/Token");
  EXPECT_EQ(Idle(), 1u);
  EXPECT_EQ(CountLive<PooledToken>(), 1u);
}

TEST_F(Pools, IdleInstancesWaitHiddenUnderThePoolManagerAndATakenOneIsNotShown) {
  pools.Create<PooledToken>("Pool/Token", 2);
  for (SObject* idle : pools.Pool(typeid(PooledToken))->m_ListOfObject) {
    EXPECT_FALSE(idle->sceneObject().activeSelf());
    EXPECT_EQ(idle->sceneObject().parent(), PoolObject());
  }

  PooledToken* taken = pools.Pop<PooledToken>();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->sceneObject().parent(), uiRoot()) << "the default parent";
  // Taking an instance moves it but does not show it; that is left to the caller.
  EXPECT_FALSE(taken->sceneObject().activeSelf());
}

TEST_F(Pools, APoolGrowsOnDemandAndHandsOutTheInstanceIdleLongestFirst) {
  pools.Create<PooledToken>("Pool/Token", 1);
  PooledToken* a = pools.Pop<PooledToken>();
  // The single prepared instance is already out, so this call has to make a new one.
  PooledToken* b = pools.Pop<PooledToken>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(Idle(), 0u);

  // Returned first, b has waited longest and comes out first, although a was the first to be
  // taken.
  b->DisposeObject();
  a->DisposeObject();
  EXPECT_EQ(Idle(), 2u);
  EXPECT_EQ(pools.Pop<PooledToken>(), b);
  EXPECT_EQ(pools.Pop<PooledToken>(), a);
}

TEST_F(Pools, AnObjectReturnedTwiceIsHandedOutOnce) {
  pools.Create<PooledToken>("Pool/Token", 1);
  PooledToken* a = pools.Pop<PooledToken>();
  ASSERT_NE(a, nullptr);

  a->DisposeObject();
  // DisposeObject has already returned this object. A second entry for it would let the two calls
  // to Pop below hand the same pointer to two users.
  pools.Push<PooledToken>(a);
  EXPECT_EQ(Idle(), 1u);

  PooledToken* first = pools.Pop<PooledToken>();
  PooledToken* second = pools.Pop<PooledToken>();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
}

TEST_F(Pools, PushingToAClassWithoutAPoolLeavesTheObjectAsItIs) {
  host::SceneObject* object = world.CreateObject("Loose", uiRoot());
  auto* loose = object->AddComponent<UnpooledToken>();
  // A position away from the origin, so that a push which resets the transform would be noticed.
  object->transform().SetLocalPosition({4, 5, 0});

  pools.Push<UnpooledToken>(loose);
  // The braces pass a list of objects. No pool was created for PooledToken in this test either, so
  // both forms of Push have to leave the object alone.
  pools.Push<PooledToken>({loose});

  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(object->parent(), uiRoot());
  EXPECT_EQ(object->transform().localPosition(), (host::Vec3{4, 5, 0}));
  EXPECT_FALSE(pools.HasKey<UnpooledToken>());
}

TEST_F(Pools, ATakenInstanceStartsAtTheOriginOfItsNewParent) {
  pools.Create<PooledToken>("Pool/Token", 1);
  host::SceneObject* first = world.CreateObject("FirstParent", uiRoot());
  host::SceneObject* second = world.CreateObject("SecondParent", uiRoot());

  PooledToken* token = pools.Pop<PooledToken>(&first->transform());
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->sceneObject().parent(), first);
  // Position, scale and rotation are all changed, so a reset that forgets one of them is caught.
  token->transform().SetLocalPosition({12, -7, 3});
  token->transform().SetLocalScale({2, 2, 2});
  token->transform().SetLocalRotation({0, 0, 45});
  token->DisposeObject();

  // The pool holds just this one instance, so the same object comes back and its old transform
  // would show.
  ASSERT_EQ(pools.Pop<PooledToken>(&second->transform()), token);
  EXPECT_EQ(token->sceneObject().parent(), second);
  EXPECT_EQ(token->transform().localPosition(), (host::Vec3{0, 0, 0}));
  EXPECT_EQ(token->transform().localScale(), (host::Vec3{1, 1, 1}));
  EXPECT_EQ(token->transform().localRotation(), (host::Vec3{0, 0, 0}));
}

TEST_F(Pools, APoolThatCannotMakeInstancesGivesNothing) {
  PutResource("Pool/PanelOnly.json", boost::json::parse(R"({"components": [{"type": "Panel"}]})"));
  PutResource("Pool/Unpooled.json", boost::json::parse(R"({"components": [{"type": "UnpooledToken"}]})"));
  const std::vector<std::string> paths = {"", "Pool/NoSuchTemplate", "Pool/PanelOnly", "Pool/Unpooled"};
  for (const std::string& path : paths) {
    // Create keeps an existing pool, so without this Clear the later paths would never be tried.
    pools.Clear<PooledToken>();
    pools.Create<PooledToken>(path, 1);
    EXPECT_EQ(pools.Pop<PooledToken>(), nullptr) << '"' << path << '"';
    // A second Pop checks that the first failure left nothing half-made behind to be handed out.
    EXPECT_EQ(pools.Pop<PooledToken>(), nullptr) << '"' << path << '"';
    EXPECT_TRUE(uiRoot()->children().empty()) << '"' << path << '"' << ": nothing is left lying under the root";
  }
}

}  // namespace
