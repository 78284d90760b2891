#include "framework/ResourceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/TemplateComponents.h"
#include "host/Resources.h"
#include "ui/Sprite.h"
#include "ui/Template.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::ResourceManager;
using kBUNDLE_TYPE = ResourceManager::kBUNDLE_TYPE;
using testing::ElementsAre;
using testing::IsEmpty;

// A bundle is found by the member's name and not its number: BG leads to the source added as "bg".
enum class TestBundle { Atlas = 0, BG = 8 };
BOOST_DESCRIBE_ENUM(TestBundle, Atlas, BG)

// A loaded bundle that remembers every entry it was asked for.
class SpySource : public host::ResourceSource {
 public:
  SpySource(std::string entry, std::string bytes) : m_Entry(std::move(entry)), m_Bytes(std::move(bytes)) {}
  std::optional<std::string> Read(std::string_view lowerPath) override {
    // Noted before the comparison, so requests that miss are recorded too.
    reads.emplace_back(lowerPath);
    std::string lowerEntry = m_Entry;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : lowerEntry) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Requests are expected in lower case, so the entry is lowered in a copy, while m_Entry keeps
    // the spelling that List returns.
    return lowerPath == lowerEntry ? std::optional<std::string>(m_Bytes) : std::nullopt;
  }
  std::vector<std::string> List() override { return {m_Entry}; }

  std::vector<std::string> reads;

 private:
  std::string m_Entry;
  std::string m_Bytes;
};

class BundleLoading : public frametest::FrameFixture {
 protected:
  BundleLoading() {
    host::Resources::Main().AddSource("bg", background);
    // A bundle registered under the upper-case spelling must never be the one asked.
    host::Resources::Main().AddSource("BG", decoy);
  }

  // Member initialisers run before the constructor body, so both sources exist when they are
  // added. The fixture keeps its own pointers to read the requests later. Both hold the same entry
  // with different bytes, so an answer from the wrong one is recognisable.
  std::shared_ptr<SpySource> background = std::make_shared<SpySource>("Assets/Bundle/BG/sky.png", "sky bytes");
  std::shared_ptr<SpySource> decoy = std::make_shared<SpySource>("Assets/Bundle/BG/sky.png", "decoy bytes");
};

TEST_F(BundleLoading, TheBundleModeDecidesWhetherBundlesAreAskedAtAll) {
  struct Case {
    std::string name;
    std::function<void(ResourceManager&)> init;
    bool asked;
  };
  // The bool form of Initialization has to match the modes: false asks no bundle, like None, and
  // true asks it, like Server and Local.
  const std::vector<Case> cases = {
      {"None", [](ResourceManager& r) { r.Initialization("Assets/Bundle/", kBUNDLE_TYPE::None); }, false},
      {"bundles off", [](ResourceManager& r) { r.Initialization("Assets/Bundle/", false); }, false},
      {"Server", [](ResourceManager& r) { r.Initialization("Assets/Bundle/", kBUNDLE_TYPE::Server); }, true},
      {"bundles on", [](ResourceManager& r) { r.Initialization("Assets/Bundle/", true); }, true},
      {"Local", [](ResourceManager& r) { r.Initialization("Assets/Bundle/", kBUNDLE_TYPE::Local); }, true},
  };
  for (const Case& c : cases) {
    // Requests pile up in the shared spy, so they are dropped before each case; its two loads then
    // account for exactly two entries.
    background->reads.clear();
    ResourceManager& resources = ResourceManager::Instance();
    c.init(resources);

    const std::optional<std::string> byName = resources.LoadBundleText("BG", "BG/sky", ".png");
    const std::optional<std::string> byEnum = resources.LoadBundleText(TestBundle::BG, "BG/sky", ".png");
    if (c.asked) {
      EXPECT_EQ(byName, "sky bytes") << c.name;
      EXPECT_EQ(byEnum, "sky bytes") << c.name;
      // The root "Assets/Bundle/", the asset "BG/sky" and the extension ".png" are joined and put
      // in lower case, the same for both ways of naming the bundle.
      EXPECT_THAT(background->reads, ElementsAre("assets/bundle/bg/sky.png", "assets/bundle/bg/sky.png")) << c.name;
    } else {
      EXPECT_EQ(byName, std::nullopt) << c.name;
      EXPECT_EQ(byEnum, std::nullopt) << c.name;
      EXPECT_THAT(background->reads, IsEmpty()) << c.name;
    }
    EXPECT_THAT(decoy->reads, IsEmpty()) << c.name;
  }
}

TEST_F(BundleLoading, AMissingBundleOrAssetGivesNothing) {
  ResourceManager& resources = ResourceManager::Instance();
  resources.Initialization("Assets/Bundle/", kBUNDLE_TYPE::Server);

  // Three different misses: no source was added for Atlas, the bundle has no asset called night,
  // and sky exists only with the extension .png. Each gives an empty result.
  EXPECT_EQ(resources.LoadBundleText(TestBundle::Atlas, "Atlas/Item", ".asset"), std::nullopt);
  EXPECT_EQ(resources.LoadBundleText("BG", "BG/night", ".png"), std::nullopt);
  EXPECT_EQ(resources.LoadBundleText("BG", "BG/sky", ".jpg"), std::nullopt);
}

// A template's picture named by bundle: the texture comes from the loaded bundle when bundles are
// on and from the built-in path otherwise; a sprite gets its atlas and name. Either initialiser
// then goes.
TEST_F(BundleLoading, TemplateInitialisersGiveTheirWidgetsTheirPicturesOnceAndGo) {
  PutResource("Test/Sky.json", std::string_view(R"({"components": [{"type": "Texture"},
      {"type": "BundleTextureInitializer", "m_BundleName": "BG", "m_TexturePath": "BG/", "m_TextureName": "sky"}],
      "children": [{"name": "Icon", "components": [{"type": "Sprite"}]}, {"name": "Init", "components": [
        {"type": "BundleSpriteInitializer", "m_Sprite": "@Icon", "m_BundleName": "Atlas", "m_Path": "Atlas/",
         "m_AtlasName": "Item", "m_SpriteName": "302"}]}]})"));
  for (const bool bundles : {false, true}) {
    SCOPED_TRACE(bundles ? "bundles on" : "bundles off");
    background->reads.clear();
    ResourceManager::Instance().Initialization("Assets/Bundle/", bundles);
    host::SceneObject* root = ui::Templates::Instantiate("Test/Sky", uiRoot());
    ASSERT_NE(root, nullptr);
    const ui::Texture* texture = root->GetComponent<ui::Texture>();
    ASSERT_NE(texture, nullptr);
    if (bundles) {
      EXPECT_THAT(background->reads, ElementsAre("assets/bundle/bg/sky.png"));
    } else {
      EXPECT_THAT(background->reads, IsEmpty());
      EXPECT_EQ(texture->m_Path, "BG/sky");
    }
    const ui::Sprite* icon = root->Find("Icon")->GetComponent<ui::Sprite>();
    EXPECT_EQ(icon->m_Atlas, "Atlas/Item");
    EXPECT_EQ(icon->spriteName(), "302");
    EXPECT_EQ(CountLive<Farlane::BundleTextureInitializer>(), 0u);
    EXPECT_EQ(CountLive<Farlane::BundleSpriteInitializer>(), 0u);
  }
}

}  // namespace
