#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/Initialization.h"
#include "app/StartScene.h"
#include "framework/CommonLayers.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UILoading.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "framework/UITouchEffect.h"
#include "host/Settings.h"
#include "platform/standin/CloudSdk.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/title/UITitle.h"
#include "unit/framework/FrameFixture.h"

namespace {

using namespace Farlane;

// The backend as it is while its first answer is on the way: the title's client check waits
// behind the loading layer for the whole test.
class SilentTransport : public standin::CloudTransport {
 public:
  // Drops the request together with its Done callback, so nothing can later move the title past
  // its client check.
  void Send(standin::CloudRequest, Done) override {}
  void Poll() override {}
};

// The built-in resources, the start scene of the game, and the start-up object it wakes.
class Boot : public frametest::FrameFixture {
 protected:
  // The scene is not built here but in Start(), which leaves a test room to change settings before
  // start-up reads them.
  Boot() : FrameFixture(Scene::Empty) {
    const char* share = std::getenv("GLIMMERHAVEN_SHARE");
    if (!share) {
      // ADD_FAILURE because the fatal macros contain a return statement that a constructor does
      // not accept.
      ADD_FAILURE() << "GLIMMERHAVEN_SHARE names the data folder of the build";
      return;
    }
    MountFolder(std::filesystem::path(share) / "resources");
    LocalizationSettings::Reload();
    standin::CloudSdk::Main().Reset();
    standin::CloudSdk::Main().SetTransport(std::make_unique<SilentTransport>());
  }
  // The SDK is one object shared by the whole process, so it is reset here to keep this test's
  // transport from reaching the next test.
  ~Boot() override { standin::CloudSdk::Main().Reset(); }

  Initialization* Start() {
    Initialization* start = BuildStartScene(world);
    RunFrames(3);
    return start;
  }

  // Each common pool holds exactly one idle instance, and no other instance of its class lives.
  void ExpectCommonPoolsReady(const std::string& when) {
    const std::vector<std::pair<std::string, std::type_index>> pools = {
        {"UIAssetDirection", typeid(UIAssetDirection)},
        {"UIFavorDirection", typeid(UIFavorDirection)},
        {"UIToast", typeid(UIToast)},
        {"UIPopUp", typeid(UIPopUp)},
        {"UICharPopUp", typeid(UICharPopUp)},
        {"UITouchEffect", typeid(UITouchEffect)},
    };
    const std::map<std::string, std::size_t> live = {
        {"UIAssetDirection", CountLive<UIAssetDirection>()},
        {"UIFavorDirection", CountLive<UIFavorDirection>()},
        {"UIToast", CountLive<UIToast>()},
        {"UIPopUp", CountLive<UIPopUp>()},
        {"UICharPopUp", CountLive<UICharPopUp>()},
        {"UITouchEffect", CountLive<UITouchEffect>()},
    };
    for (const auto& [name, type] : pools) {
      const PoolObjects* pool = PoolManager::Instance().Pool(type);
      ASSERT_NE(pool, nullptr) << name << " " << when;
      ASSERT_EQ(pool->m_ListOfObject.size(), 1u) << name << " " << when;
      EXPECT_FALSE(pool->m_ListOfObject.front()->destroyed()) << name << " " << when;
      EXPECT_EQ(live.at(name), 1u) << name << " " << when;
    }
  }

  // Exactly one title layer lives, it is registered, and it was told to check the client once.
  void ExpectOneTitleToldOnce(const std::string& when) {
    // Checked first so that the front() below has an element to return.
    ASSERT_EQ(CountLive<UITitle>(), 1u) << when;
    UITitle* title = GameManager::Instance().GetObject<UITitle>();
    ASSERT_NE(title, nullptr) << when;
    EXPECT_EQ(title, LiveComponents<UITitle>().front()) << when;
    EXPECT_EQ(title->CheckValidClientCount(), 1) << when;
    // Besides the title, only the loading layer of its first server call.
    std::size_t others = 0;
    // The loading layer is tolerated, not required: the count stays 0 with or without it.
    for (const auto& [type, layer] : GameManager::Instance().Layers())
      if (layer != title && !dynamic_cast<const UILoading*>(layer)) ++others;
    EXPECT_EQ(others, 0u) << when;
  }
};

// An empty optional leaves the setting untouched, which is a different case from storing some text
// in it.
class BootWithCloudAnswer : public Boot, public testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(BootWithCloudAnswer, ReachesTheTitleWithTheCommonPoolsWhateverTheCloudCheckSays) {
  if (GetParam()) host::Settings::Main().SetString("platform.cloud.dependencies", *GetParam());
  const std::string when = "with the cloud check " + GetParam().value_or("unset");

  Initialization* start = Start();

  EXPECT_EQ(start->state(), Initialization::State::SecondStageDone) << when;
  ExpectCommonPoolsReady(when);
  // An ASSERT inside a helper leaves only that helper. This wrapper ends the test as well, so a
  // missing title is not dereferenced below.
  ASSERT_NO_FATAL_FAILURE(ExpectOneTitleToldOnce(when));
  RunFrames(5);
  EXPECT_EQ(GameManager::Instance().GetObject<UITitle>()->CheckValidClientCount(), 1) << when << ", later";
}

INSTANTIATE_TEST_SUITE_P(CloudCheck, BootWithCloudAnswer,
                         testing::Values(std::nullopt, std::optional<std::string>("ok"), std::optional<std::string>("fail")));

TEST_F(Boot, ARestartMakesOneFreshTitleFreshPoolsAndASoundManagerThatStillWorks) {
  Initialization* start = Start();
  ASSERT_NO_FATAL_FAILURE(ExpectCommonPoolsReady("before the restart"));
  ASSERT_NO_FATAL_FAILURE(ExpectOneTitleToldOnce("before the restart"));
  const UITitle* oldTitle = GameManager::Instance().GetObject<UITitle>();
  const SoundManager* oldSound = &SoundManager::Instance();
  std::vector<const SObject*> oldIdle;
  for (std::type_index type :
       {std::type_index(typeid(UIToast)), std::type_index(typeid(UIPopUp)), std::type_index(typeid(UITouchEffect))})
    oldIdle.push_back(PoolManager::Instance().Pool(type)->m_ListOfObject.front());

  start->ReStart();

  // Compared before any frame: the old objects' memory is still held, so no address repeats.
  EXPECT_EQ(start->state(), Initialization::State::Restarted);
  ASSERT_NE(GameManager::Instance().GetObject<UITitle>(), nullptr);
  EXPECT_NE(GameManager::Instance().GetObject<UITitle>(), oldTitle);
  EXPECT_TRUE(oldTitle->destroyed());
  std::size_t i = 0;
  for (std::type_index type :
       {std::type_index(typeid(UIToast)), std::type_index(typeid(UIPopUp)), std::type_index(typeid(UITouchEffect))}) {
    const PoolObjects* pool = PoolManager::Instance().Pool(type);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->m_ListOfObject.size(), 1u);
    EXPECT_NE(pool->m_ListOfObject.front(), oldIdle[i]) << type.name();
    EXPECT_TRUE(oldIdle[i]->destroyed()) << type.name();
    ++i;
  }
  SoundManager& sound = SoundManager::Instance();
  EXPECT_NE(&sound, oldSound);

  RunFrames(3);
  ExpectCommonPoolsReady("after the restart");
  ExpectOneTitleToldOnce("after the restart");
  EXPECT_EQ(sound.BGMSource(), world.FindWithTag("AudioSourceForBGM"));
  EXPECT_EQ(sound.EffectSource(), world.FindWithTag("AudioSourceForEffect"));
  EXPECT_NE(sound.BGMSource(), nullptr);
  EXPECT_NE(sound.EffectSource(), nullptr);
  EXPECT_EQ(sound.m_BGMRootPath, "Sound/BGM/");
  EXPECT_EQ(sound.m_EffectRootPath, "Sound/SFX/");
  EXPECT_TRUE(sound.IsFocusSubscribed());
}

}  // namespace
