#include "framework/TextManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/LocalizationSettings.h"
#include "framework/PreferenceManager.h"
#include "framework/ResourceManager.h"
#include "host/Device.h"
#include "host/Resources.h"
#include "ui/Label.h"
#include "ui/Template.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::LocalizationSettings;
using Farlane::ResourceManager;
using Farlane::SystemLanguage;
using Farlane::TextManager;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Taken from the settings class, so the tests read and write the very entry it uses.
constexpr std::string_view kLanguageKey = LocalizationSettings::kPREFERENCE_KEY;

// A loaded bundle holding one entry.
class OneEntrySource : public host::ResourceSource {
 public:
  OneEntrySource(std::string entry, std::string bytes) : m_Entry(std::move(entry)), m_Bytes(std::move(bytes)) {}
  // The requested path is already in lower case, so the entry name is lowered to match it. Other
  // paths yield nullopt, which means "not here" and differs from an empty file.
  std::optional<std::string> Read(std::string_view lowerPath) override {
    std::string lower = m_Entry;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowerPath == lower ? std::optional<std::string>(m_Bytes) : std::nullopt;
  }
  std::vector<std::string> List() override { return {m_Entry}; }

 private:
  std::string m_Entry;
  std::string m_Bytes;
};

// The game offers four languages; the default is deliberately not the first entry.
class LocalizedTextFixture : public frametest::FrameFixture {
 protected:
  // The settings resource has to be in place before Reload() reads it. French is not among the
  // offered languages, so a test that sets nothing else gets the default, English. Russian is
  // offered but has no text in the script file, which gives the tests a valid language with
  // missing entries.
  LocalizedTextFixture() {
    PutResource("LocalizationSettings.json", boost::json::parse(R"({"m_List": [
        {"m_Language": "Korean", "m_IsDefault": false}, {"m_Language": "English", "m_IsDefault": true},
        {"m_Language": "Spanish", "m_IsDefault": false}, {"m_Language": "Russian", "m_IsDefault": false}]})"));
    LocalizationSettings::Reload();
    host::Device::SetSystemLanguage("French");
    PutResource("Scripts/STRING_LOCAL.json", boost::json::parse(R"([
        {"INDEX": 1, "SCRIPT": {"KOREAN": "하나", "ENGLISH": "one", "SPANISH": "uno"}},
        {"INDEX": 2, "SCRIPT": {"KOREAN": "둘", "ENGLISH": "two", "SPANISH": "dos"}}])"));
  }
  // Writes the setting directly, without SetLanguage and so without its topic changes. It takes
  // any text, including names that are not languages.
  static void Store(std::string_view language) { host::Settings::Main().SetString(kLanguageKey, language); }

  // Deliberately smaller than the local table: it lacks entry 2 and has no Korean.
  static constexpr std::string_view kServerTable = R"([
      {"INDEX": 1, "SCRIPT": {"ENGLISH": "server one", "SPANISH": "servidor uno"}}])";

  // Initialised before the constructor body runs, so the manager exists before the resources are
  // written. Each test therefore loads its tables explicitly.
  TextManager& texts = TextManager::Instance();
};

class LanguageChoice : public LocalizedTextFixture {};

TEST_F(LanguageChoice, TheStoredChoiceWinsThenTheSystemLanguageThenTheDefault) {
  struct Case {
    std::optional<std::string> stored;
    std::string system;
    SystemLanguage expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "French", SystemLanguage::English},   // system language not offered: the default
      {std::nullopt, "Spanish", SystemLanguage::Spanish},  // offered: taken
      {"", "Spanish", SystemLanguage::Spanish},
      {"Russian", "Spanish", SystemLanguage::Russian},  // the stored choice wins
      {"Klingon", "Spanish", SystemLanguage::Spanish},  // damaged: as if nothing were stored
      {"korean", "French", SystemLanguage::English},
      {"French", "Korean", SystemLanguage::Korean},  // a language the game does not offer
  };
  for (const Case& c : cases) {
    const std::string label = c.stored.value_or("(nothing)") + " stored, system " + c.system;
    host::Settings::Main().Remove(kLanguageKey);
    if (c.stored) Store(*c.stored);
    host::Device::SetSystemLanguage(c.system);
    EXPECT_EQ(LocalizationSettings::Instance().GetCurrentLanguage(), c.expected) << label;
  }
}

TEST_F(LanguageChoice, ChoosingTheCurrentLanguageChangesNothing) {
  std::vector<std::pair<std::string, bool>> topics;
  LocalizationSettings::SetTopicHandler([&](std::string_view topic, bool on) { topics.emplace_back(topic, on); });
  host::Device::SetSystemLanguage("Spanish");

  // With nothing stored, Spanish is already current through the system language. Choosing it must
  // not turn that derived value into a stored one.
  LocalizationSettings::Instance().SetLanguage(SystemLanguage::Spanish);
  LocalizationSettings::Instance().SetLanguage(SystemLanguage::French);  // not offered

  EXPECT_THAT(topics, IsEmpty());
  EXPECT_FALSE(host::Settings::Main().Has(kLanguageKey));
}

TEST_F(LanguageChoice, ChoosingAnotherLanguageMovesThePushTopicThenStoresIt) {
  std::vector<std::pair<std::string, bool>> topics;
  LocalizationSettings::SetTopicHandler([&](std::string_view topic, bool on) { topics.emplace_back(topic, on); });
  host::Device::SetSystemLanguage("Spanish");

  LocalizationSettings::Instance().SetLanguage(SystemLanguage::Russian);

  // The order is part of the check: the new topic is switched on before the old one is switched
  // off, so the device is never without a language topic in between.
  EXPECT_THAT(topics, ElementsAre(Pair("Russian", true), Pair("Spanish", false)));
  EXPECT_EQ(host::Settings::Main().GetString(kLanguageKey), "Russian");
  EXPECT_EQ(LocalizationSettings::Instance().GetCurrentLanguage(), SystemLanguage::Russian);
}

class LocalizedText : public LocalizedTextFixture {};

TEST_F(LocalizedText, BothTablesHoldTheCurrentLanguageAndReloadInANewOne) {
  // Has to come before the loads, because a table takes the language that is current at the time
  // it is loaded.
  Store("Spanish");
  texts.LoadLocalTextFile("Scripts/STRING_LOCAL");
  texts.LoadBundleTextFile(kServerTable);
  EXPECT_EQ(texts.GetLocalText(1), "uno");
  EXPECT_EQ(texts.GetBundleText(1), "servidor uno");
  // A number missing from a table reads as empty text rather than as an error. Entry 2 exists only
  // in the local table, so the tables do not fill each other's gaps.
  EXPECT_EQ(texts.GetLocalText(3), "");
  EXPECT_EQ(texts.GetBundleText(2), "");

  // Changing the language does not replace the loaded texts here; the reset and the two loads that
  // follow do.
  LocalizationSettings::Instance().SetLanguage(SystemLanguage::English);
  texts.TextReset();
  texts.LoadLocalTextFile("Scripts/STRING_LOCAL");
  texts.LoadBundleTextFile(kServerTable);
  EXPECT_EQ(texts.GetLocalText(1), "one");
  EXPECT_EQ(texts.GetBundleText(1), "server one");
}

TEST_F(LocalizedText, ALoadReplacesTheTableInsteadOfMergingIntoIt) {
  PutResource("Scripts/Other.json", boost::json::parse(R"([{"INDEX": 5, "SCRIPT": {"ENGLISH": "five"}}])"));
  // The first load puts entries 1 and 2 in the table. Merging would leave three entries after the
  // second load; replacing leaves only number 5.
  texts.LoadLocalTextFile("Scripts/STRING_LOCAL");
  texts.LoadLocalTextFile("Scripts/Other");

  EXPECT_EQ(texts.LocalCount(), 1u);
  EXPECT_EQ(texts.GetLocalText(1), "");
  EXPECT_EQ(texts.GetLocalText(5), "five");
}

TEST_F(LocalizedText, EntriesWithoutAScriptAreSkippedAndTheRestLoad) {
  PutResource("Scripts/Gaps.json", boost::json::parse(R"([
      {"INDEX": 1, "SCRIPT": {"ENGLISH": "one"}},
      {"INDEX": 2},
      {"INDEX": 3, "SCRIPT": "three"},
      {"INDEX": 4, "SCRIPT": {"KOREAN": "넷"}},
      {"INDEX": 5, "SCRIPT": {"ENGLISH": "five"}}])"));
  texts.LoadLocalTextFile("Scripts/Gaps");

  // Entries 1, 4 and 5 count. Number 2 has no SCRIPT and number 3 has one that is not an object,
  // so both are dropped, while number 4 is kept with empty text because only its language is
  // missing.
  EXPECT_EQ(texts.LocalCount(), 3u);
  EXPECT_EQ(texts.GetLocalText(1), "one");
  EXPECT_EQ(texts.GetLocalText(2), "");
  EXPECT_EQ(texts.GetLocalText(4), "") << "an entry without this language reads as empty";
  EXPECT_EQ(texts.GetLocalText(5), "five");
}

TEST_F(LocalizedText, ABadTextFileIsReportedWithItsNameAndReasonAndLeavesTheTableEmpty) {
  struct Case {
    std::optional<std::string> contents;  // nothing: no such file
    std::string reason;
  };
  // Three different failures: an array without its closing bracket, valid JSON with an object at
  // the top, and a path with no file behind it.
  const std::vector<Case> cases = {
      {R"([{"INDEX": 1, "SCRIPT": {"ENGLISH": "one"}})", "not JSON"},
      {R"({"INDEX": 1, "SCRIPT": {"ENGLISH": "one"}})", "not a JSON array"},
      {std::nullopt, "no such resource"},
  };
  int fileNumber = 0;
  for (const Case& c : cases) {
    const std::string path = "Scripts/Broken" + std::to_string(++fileNumber);
    if (c.contents) PutResource(path + ".json", *c.contents);
    // Filling the table with two good entries first makes the later count of 0 meaningful: a
    // failed load must empty it, not leave the old texts.
    texts.LoadLocalTextFile("Scripts/STRING_LOCAL");
    ASSERT_EQ(texts.LocalCount(), 2u);

    frametest::LogCapture log;
    texts.LoadLocalTextFile(path);
    EXPECT_EQ(texts.LocalCount(), 0u) << path;
    EXPECT_TRUE(log.Has(spdlog::level::err, {path, c.reason})) << log.Dump();
  }

  frametest::LogCapture log;
  texts.LoadBundleTextFile(kServerTable);
  texts.LoadBundleTextFile("{");
  EXPECT_EQ(texts.BundleCount(), 0u);
  // Server text arrives as a string without a path of its own, so the report names the fixed
  // server path instead.
  EXPECT_TRUE(log.Has(spdlog::level::err, {TextManager::kSERVER_TEXT_PATH, "not JSON"})) << log.Dump();
}

TEST_F(LocalizedText, ARandomTextIsDrawnFromTheWholeInclusiveRange) {
  PutResource("Scripts/Numbers.json", boost::json::parse(R"([
      {"INDEX": 4, "SCRIPT": {"ENGLISH": "four"}}, {"INDEX": 5, "SCRIPT": {"ENGLISH": "five"}},
      {"INDEX": 6, "SCRIPT": {"ENGLISH": "six"}}, {"INDEX": 7, "SCRIPT": {"ENGLISH": "seven"}},
      {"INDEX": 8, "SCRIPT": {"ENGLISH": "eight"}}])"));
  // Entries 4 and 8 lie just outside the drawn range, so a bound that is off by one shows up as an
  // extra word in the set.
  texts.LoadLocalTextFile("Scripts/Numbers");

  std::set<std::string> drawn;
  // With an even draw from three texts, the chance that 300 tries miss one of them is about 3 ×
  // (2/3)^300, far too small to cause a random failure.
  for (int i = 0; i < 300; ++i) drawn.insert(texts.GetRandomLocalText(5, 7));
  EXPECT_EQ(drawn, (std::set<std::string>{"five", "six", "seven"}));
}

TEST_F(LocalizedText, ATextInAnotherLanguageIsReadWithoutTouchingTheTables) {
  Store("Spanish");
  texts.LoadLocalTextFile("Scripts/STRING_LOCAL");

  EXPECT_EQ(texts.GetLanguageText(SystemLanguage::English, 2, true), "two");
  EXPECT_EQ(texts.GetLanguageText(SystemLanguage::Korean, 1, true), "하나");
  EXPECT_EQ(texts.GetLanguageText(SystemLanguage::English, 99, true), "") << "no entry with the number";
  // A missing number gives empty text, but an entry without the requested language gives nullopt.
  // Callers can thus tell a gap in the translation from an unknown number.
  EXPECT_EQ(texts.GetLanguageText(SystemLanguage::Russian, 1, true), std::nullopt) << "no text in the language";
  // The Spanish table must be as it was, so the lookup has to read the file on the side rather
  // than reload the table.
  EXPECT_EQ(texts.GetLocalText(2), "dos");
  EXPECT_EQ(texts.LocalCount(), 2u);
}

TEST_F(LocalizedText, AServerTextInAnotherLanguageComesFromTheScriptsBundleWhenBundlesAreOn) {
  PutResource("Scripts/STRING_SERVER.json", boost::json::parse(R"([{"INDEX": 1, "SCRIPT": {"RUSSIAN": "built in"}}])"));
  struct Case {
    ResourceManager::kBUNDLE_TYPE mode;
    bool bundleLoaded;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ResourceManager::kBUNDLE_TYPE::None, true, "built in"},
      {ResourceManager::kBUNDLE_TYPE::Server, true, "from the bundle"},
      {ResourceManager::kBUNDLE_TYPE::Local, true, "from the bundle"},
      {ResourceManager::kBUNDLE_TYPE::Server, false, "built in"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(host::json::EnumName(c.mode)) + (c.bundleLoaded ? "" : ", no bundle");
    host::Resources::Main().RemoveSource("scripts");
    if (c.bundleLoaded)
      host::Resources::Main().AddSource(
          "scripts", std::make_shared<OneEntrySource>("Assets/Bundle/Scripts/STRING_SERVER.json",
                                                      R"([{"INDEX": 1, "SCRIPT": {"RUSSIAN": "from the bundle"}}])"));
    ResourceManager::Instance().Initialization("Assets/Bundle/", c.mode);
    EXPECT_EQ(texts.GetLanguageText(SystemLanguage::Russian, 1, false), c.expected) << label;
  }
}

TEST_F(LocalizedText, ATextInitializerSetsItsLabelOnceAndRemovesItself) {
  Store("Spanish");
  texts.LoadLocalTextFile("Scripts/STRING_LOCAL");
  texts.LoadBundleTextFile(kServerTable);
  struct Case {
    std::string templateText;
    std::string labelPath;  // "" for the root's own label
    std::string expected;
  };
  const std::vector<Case> cases = {
      {R"({"components": [{"type": "TextInitializer", "m_Label": "@Line", "m_TextCode": 2, "m_IsLocalText": true}],
           "children": [{"name": "Line", "components": [{"type": "Label"}]}]})",
       "Line", "dos"},
      {R"({"components": [{"type": "Label"}, {"type": "TextInitializer", "m_TextCode": 1, "m_IsLocalText": false}]})", "",
       "servidor uno"},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string path = "Labels/Caption" + std::to_string(++number);
    PutResource(path + ".json", c.templateText);
    host::SceneObject* root = ui::Templates::Instantiate(path, uiRoot());
    ASSERT_NE(root, nullptr) << path;
    host::SceneObject* labelObject = c.labelPath.empty() ? root : root->Find(c.labelPath);
    ASSERT_NE(labelObject, nullptr) << path;
    ASSERT_NE(labelObject->GetComponent<ui::Label>(), nullptr) << path;
    EXPECT_EQ(labelObject->GetComponent<ui::Label>()->text(), c.expected) << path;
    EXPECT_EQ(CountLive<Farlane::TextInitializer>(), 0u) << path;
  }
}

}  // namespace
