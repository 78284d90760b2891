/*
 * Checks how PreferenceManager keeps values in host::Settings: a whole record as JSON text under
 * its class name, an integer under the name of an enum member. Records are read back through the
 * manager and also straight from the settings, so the stored form is checked together with the
 * round trip. A damaged record has to load as a full set of defaults and leave an error in the
 * log.
 */
#include "framework/PreferenceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EncryptManager.h"
#include "host/Settings.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::EncryptManager;
using Farlane::PreferenceManager;
using kTYPE = EncryptManager::kTYPE;

// Stands for the game's settings record: stored under its class name.
struct ConfigData {
  // These defaults are also the expected result whenever nothing usable is stored.
  int m_BgmVolume = 7;
  bool m_IsPush = true;
  float m_AutoSpeed = 1.5f;
  std::string m_Nickname = "guest";
};
BOOST_DESCRIBE_STRUCT(ConfigData, (), (m_BgmVolume, m_IsPush, m_AutoSpeed, m_Nickname))

void ExpectSame(const ConfigData& actual, const ConfigData& expected, const std::string& label) {
  EXPECT_EQ(actual.m_BgmVolume, expected.m_BgmVolume) << label;
  EXPECT_EQ(actual.m_IsPush, expected.m_IsPush) << label;
  // Exact comparison works here because 1.5 and 3.25 have exact binary values.
  EXPECT_EQ(actual.m_AutoSpeed, expected.m_AutoSpeed) << label;
  EXPECT_EQ(actual.m_Nickname, expected.m_Nickname) << label;
}

enum class kITEM { RUBY = 3, OPEN = 8 };
BOOST_DESCRIBE_ENUM(kITEM, RUBY, OPEN)

class Preferences : public frametest::FrameFixture {
 protected:
  PreferenceManager& prefs = PreferenceManager::Instance();
};

TEST_F(Preferences, ARecordSurvivesARoundTripUnderItsClassName) {
  // Every value differs from its default, so a field that was not stored would show. The quotes in
  // the name check the escaping.
  const ConfigData changed{2, false, 3.25f, "Mina \"the brave\""};
  for (kTYPE encoding : {kTYPE::None, kTYPE::Base64}) {
    const std::string label(host::json::EnumName(encoding));
    // Without this the second encoding would find the record saved by the first.
    host::Settings::Main().Remove("ConfigData");
    ExpectSame(prefs.Load<ConfigData>(encoding), ConfigData{}, label + ", nothing stored");
    // Loading a missing record returns defaults but does not store them.
    EXPECT_FALSE(prefs.HasKey<ConfigData>()) << label;

    prefs.Save(changed, encoding);
    ASSERT_TRUE(prefs.HasKey<ConfigData>()) << label;
    ExpectSame(prefs.Load<ConfigData>(encoding), changed, label);

    std::string stored = host::Settings::Main().GetString("ConfigData").value_or("");
    // Once the Base64 layer is removed, both encodings must hold the same JSON.
    if (encoding == kTYPE::Base64) stored = EncryptManager::Instance().DecryptBase64(stored).value_or("");
    ConfigData decoded;
    EXPECT_TRUE(host::json::ReadText(stored, decoded)) << label << ": " << stored;
    ExpectSame(decoded, changed, label + ", stored text");
  }
}

TEST_F(Preferences, ADamagedStoredRecordLoadsAsDefaultsAndIsReported) {
  struct Case {
    std::string stored;
    kTYPE encoding;
  };
  // The damage sits at different levels: JSON cut short, an array instead of an object, a field of
  // the wrong type, text that is not Base64, and valid Base64 around broken JSON. In the fourth
  // case the volume 2 is readable, yet the load must give 7.
  const std::vector<Case> cases = {
      {R"({"m_BgmVolume": 2, )", kTYPE::None},
      {R"([1, 2, 3])", kTYPE::None},
      {R"({"m_BgmVolume": "loud"})", kTYPE::None},
      {R"({"m_BgmVolume": 2, "m_IsPush": "maybe"})", kTYPE::None},  // whole or nothing, never half
      {"%%% not base64 %%%", kTYPE::Base64},
      {EncryptManager::Instance().EncryptBase64(R"({"m_IsPush": )"), kTYPE::Base64},
  };
  for (const Case& c : cases) {
    host::Settings::Main().SetString("ConfigData", c.stored);
    // A new capture for each case, so an error logged for an earlier one cannot satisfy the check.
    frametest::LogCapture log;
    ExpectSame(prefs.Load<ConfigData>(c.encoding), ConfigData{}, c.stored);
    EXPECT_TRUE(log.Has(spdlog::level::err, {"ConfigData"})) << c.stored << "\n" << log.Dump();
  }
}

TEST_F(Preferences, IntegersAreKeyedByTheMemberName) {
  prefs.SaveInt(kITEM::RUBY, 42);

  // Read straight from the settings to show that the key is the text "RUBY" and not the number 3.
  EXPECT_EQ(host::Settings::Main().GetInt("RUBY"), 42);
  EXPECT_EQ(prefs.LoadInt(kITEM::RUBY), 42);
  EXPECT_TRUE(prefs.HasKey(kITEM::RUBY));
  EXPECT_FALSE(prefs.HasKey(kITEM::OPEN));
  // OPEN was never saved, so the caller's fallback of -1 comes back.
  EXPECT_EQ(prefs.LoadInt(kITEM::OPEN, -1), -1);
  EXPECT_EQ(prefs.LoadString("NoSuchKey", "fallback"), "fallback");
}

}  // namespace
