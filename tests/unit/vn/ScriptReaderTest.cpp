#include "vn/script/ScriptReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/LocalizationSettings.h"
#include "unit/framework/FrameFixture.h"
#include "vn/script/Conditions.h"

namespace {

using Farlane::ScriptReader::ParseTable;
using Farlane::ScriptReader::ParseToEpisodeData;

// The INDEX values run 2, 1, 3 so that file order and index order can be told apart. The first
// line also carries an empty CHARACTER entry, a TEXT of its own and an unknown member, to pin down
// how the parser treats each.
constexpr std::string_view kScript = R"([
  {"INDEX": 2, "SOUND": {"BGM": "1"}, "BG": {"IMAGE_NAME": "Park", "EFFECT": 3, "DURATION": 0.5},
   "CHARACTER": [{"CODE": 1001, "FACE": 2, "EMOTION": 1, "POSITION": 2}, {}],
   "SELECT": {"GROUP_CODE": 7, "TIME_LIMIT": 4.5},
   "SCRIPT": {"SPEED": 2, "SELECT_TYPE": 1, "NAME_CODE": 3, "KOREAN": "annyeong", "ENGLISH": "hello", "TEXT": "stale"},
   "ESCAPE": 1, "UNKNOWN": [1, 2]},
  {"INDEX": 1, "SCRIPT": {"KOREAN": "only korean"}},
  {"INDEX": 3}
])";

TEST(ScriptReader, ReadsLinesInFileOrderWithTheLanguageText) {
  std::string error;
  const auto lines = ParseToEpisodeData(kScript, "ENGLISH", "Scripts/Episode/Sample", &error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->size(), 3u);
  const VN_EPISODE_DATA& first = (*lines)[0];
  // A reader that sorted by INDEX would put the line with 1 here.
  EXPECT_EQ(first.INDEX, 2);
  EXPECT_EQ(first.SOUND.BGM, "1");
  EXPECT_EQ(first.BG.IMAGE_NAME, "Park");
  EXPECT_EQ(first.BG.EFFECT, 3);
  EXPECT_FLOAT_EQ(first.BG.DURATION, 0.5f);
  ASSERT_EQ(first.CHARACTER.size(), 2u);
  EXPECT_EQ(first.CHARACTER[0].POSITION, 2);
  // An empty object in the array still becomes an entry, so the positions of the entries match the
  // file.
  EXPECT_TRUE(first.CHARACTER[1].IsEmpty());
  EXPECT_EQ(first.SELECT.GROUP_CODE, 7);
  EXPECT_FLOAT_EQ(first.SELECT.TIME_LIMIT, 4.5f);
  EXPECT_FLOAT_EQ(first.SCRIPT.SPEED, 2.0f);
  EXPECT_EQ(first.SCRIPT.SELECT_TYPE, 1);
  EXPECT_EQ(first.SCRIPT.NAME_CODE, 3);
  // The member named by the language key wins over the TEXT member in the JSON, which holds
  // "stale".
  EXPECT_EQ(first.SCRIPT.TEXT, "hello");
  EXPECT_TRUE(first.IsEscape());
  // A line without the language's member still loads, with no text.
  EXPECT_EQ((*lines)[1].SCRIPT.TEXT, "");
  // The third line has no SCRIPT object at all, and its records keep their empty defaults instead
  // of failing the parse.
  EXPECT_EQ((*lines)[2].SCRIPT.TEXT, "");
  EXPECT_TRUE((*lines)[2].BG.IsEmpty());
}

TEST(ScriptReader, AScriptThatNamesItsFormatReadsAsTheBareArray) {
  std::string error;
  const auto bare = ParseToEpisodeData(kScript, "ENGLISH", "Scripts/Episode/Sample", &error);
  const auto named = ParseToEpisodeData(std::string(R"({"FORMAT": 1, "LINES": )") + std::string(kScript) + "}", "ENGLISH",
                                        "Scripts/Episode/Sample", &error);
  ASSERT_TRUE(bare && named) << error;
  ASSERT_EQ(named->size(), bare->size());
  for (std::size_t i = 0; i < bare->size(); ++i) {
    EXPECT_EQ((*named)[i].INDEX, (*bare)[i].INDEX);
    EXPECT_EQ((*named)[i].SCRIPT.TEXT, (*bare)[i].SCRIPT.TEXT);
  }
}

TEST(ScriptReader, ALanguageTheScriptLacksReadsTheEnglishText) {
  std::string error;
  const auto lines = ParseToEpisodeData(kScript, "SPANISH", "Scripts/Episode/Sample", &error);
  ASSERT_TRUE(lines) << error;
  // No line has a SPANISH member, so the text falls back to ENGLISH. The second line has only
  // KOREAN, and that is not used as a further fallback.
  EXPECT_EQ((*lines)[0].SCRIPT.TEXT, "hello");
  EXPECT_EQ((*lines)[1].SCRIPT.TEXT, "") << "no English either";
}

TEST(ScriptReader, RefusesMalformedScriptsNamingFileAndPlace) {
  struct Case {
    std::string_view text;
    std::string_view where;
  };
  const std::vector<Case> cases = {
      {R"({"INDEX": 1})", "not a JSON array"},
      {R"([{"INDEX": 1}, 5])", "[1]"},
      {R"([{"INDEX": "one"}])", "[0].INDEX"},
      {R"([{"INDEX": 1, "SCRIPT": {"ENGLISH": 12}}])", "[0].SCRIPT.ENGLISH"},
      {R"([{"INDEX": 1,)", "line"},
      {R"({"FORMAT": 2, "LINES": []})", "format 2"},
      {R"({"FORMAT": "1", "LINES": []})", "FORMAT"},
      {R"({"FORMAT": 1, "LINES": {"INDEX": 1}})", "LINES"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseToEpisodeData(c.text, "ENGLISH", "Scripts/Episode/Bad", &error)) << c.text;
    EXPECT_NE(error.find("Scripts/Episode/Bad"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

// These are the same strings that ParseToEpisodeData takes as its language argument, so the
// spelling must match the member names in the scripts.
TEST(ScriptReader, LanguageKeyIsTheNameInCapitals) {
  EXPECT_EQ(Farlane::ScriptReader::LanguageKey(Farlane::SystemLanguage::Korean), "KOREAN");
  EXPECT_EQ(Farlane::ScriptReader::LanguageKey(Farlane::SystemLanguage::English), "ENGLISH");
}

TEST(ScriptTables, ReadEpisodeAndChoiceRows) {
  std::string error;
  // The row type is the template argument; nested objects and arrays such as PAY, IF and REWARD
  // are filled along with the flat members.
  const auto episodes = ParseTable<DirectionSEQData>(
      R"([{"INDEX": 11, "STRING_INDEX": 500, "DIRECTION_FILE": "Prologue_01", "ACTIVE": 1,
           "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2}, "TYPE": 0, "PAY": {"NEED_ITEM": 3, "NEED_QTY": 2},
           "OR": 1, "IF": [{"NEED_TYPE": 3, "NEED_INDEX": 1001, "NEED_QTY": 10}],
           "REWARD": [{"TYPE": 1, "ITEM_CODE": 7, "QTY": 5}]}])",
      "Scripts/DIRECTION_SEQ", &error);
  ASSERT_TRUE(episodes) << error;
  ASSERT_EQ(episodes->size(), 1u);
  const DirectionSEQData& e = episodes->front();
  EXPECT_EQ(e.DIRECTION_FILE, "Prologue_01");
  EXPECT_EQ(e.SCENE_NUMBER.NEXT, 2);
  EXPECT_EQ(e.PAY.NEED_QTY, 2);
  ASSERT_EQ(e.IF.size(), 1u);
  EXPECT_EQ(e.IF[0].NEED_INDEX, 1001);
  ASSERT_EQ(e.REWARD.size(), 1u);
  EXPECT_EQ(e.REWARD[0].QTY, 5);

  const auto options = ParseTable<VN_SELECT_DATA>(
      R"([{"GROUP_CODE": 7, "SELECT_INDEX": 70, "BUTTON_INDEX": 11, "AD": 1,
           "PAY": {"NEED_ITEM": 2, "NEED_QTY": 1}, "REWARD": [{"TYPE": 3, "ITEM_CODE": 1001, "QTY": 2}]},
          {"GROUP_CODE": 7, "SELECT_INDEX": 71, "BUTTON_INDEX": 13}])",
      "Scripts/SELECT", &error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(options->size(), 2u);
  EXPECT_EQ((*options)[0].AD, 1);
  EXPECT_FALSE((*options)[0].PAY.IsEmpty());
  // The second row leaves PAY out, which reads as an empty price and not as an error.
  EXPECT_TRUE((*options)[1].PAY.IsEmpty());
  EXPECT_EQ((*options)[0].REWARD[0].ITEM_CODE, 1001);

  // A table must be an array, even for one row; a lone object is refused.
  EXPECT_FALSE(ParseTable<VN_SELECT_DATA>(R"({"GROUP_CODE": 7})", "Scripts/SELECT", &error));
  EXPECT_NE(error.find("Scripts/SELECT"), std::string::npos) << error;
}

TEST(ScriptRecords, EmptyRules) {
  VN_BG_DATA bg;
  bg.EFFECT = 3;
  // An effect alone does not make a background: without an image name the record counts as empty.
  EXPECT_TRUE(bg.IsEmpty());
  bg.IMAGE_NAME = "Park";
  EXPECT_FALSE(bg.IsEmpty());

  VN_SCREEN_EFFECT_DATA effect;
  EXPECT_TRUE(effect.IsEmpty());
  // Here EFFECT does decide, unlike in the background record above.
  effect.EFFECT = 2;
  EXPECT_FALSE(effect.IsEmpty());

  VN_ILLUST_DATA illust;
  illust.TYPE = 2;
  illust.DURATION = 1;
  // TYPE and DURATION are both set and the record is still empty; a position of 0.5 is enough to
  // change that.
  EXPECT_TRUE(illust.IsEmpty());
  illust.POS_Y = 0.5f;
  EXPECT_FALSE(illust.IsEmpty());

  VN_CHARACTER_DATA character;
  EXPECT_TRUE(character.IsEmpty());
  character.POSITION = 1;
  EXPECT_FALSE(character.IsEmpty());

  VN_SOUND_DATA sound;
  EXPECT_TRUE(sound.IsEmpty());
  sound.EFFECT = "1";
  EXPECT_FALSE(sound.IsEmpty());
}

// Favor values by character; the player owns clothes 501; the pop-up shows 1002; special mode chose 1003.
Farlane::ConditionFacts Facts() {
  Farlane::ConditionFacts facts;
  // Character 1001 has favor 10, 1002 has 4 and all others have 0. The thresholds in the cases
  // below are chosen around these numbers.
  facts.favorOf = [](int code) { return code == 1001 ? 10 : code == 1002 ? 4 : 0; };
  facts.ownsClothes = [](int item) { return item == 501; };
  facts.popupCharacter = 1002;
  facts.specialCharacter = 1003;
  return facts;
}

// The quantity defaults to 0 for the types whose cases test only the index.
If Need(kIF_TYPE type, int index, int qty = 0) { return If{static_cast<int>(type), index, qty}; }

// The running result starts false, which is why an empty list fails. With the flag at 0 the first
// false entry ends the list. With the flag at 1 evaluation goes on and a later entry replaces the
// earlier result, so order matters: met then short gives false, short then met gives true. Ending
// and unknown types leave the running result as it was.
TEST(Conditions, CombineByTheOrFlag) {
  const If favorMet = Need(kIF_TYPE::Favor, 1001, 10);
  // Favor 10 satisfies a need of exactly 10 but not of 11, so the comparison includes equality.
  const If favorShort = Need(kIF_TYPE::Favor, 1001, 11);
  struct Case {
    std::string_view name;
    int orFlag;
    std::vector<If> list;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"empty list", 0, {}, false},
      {"empty list with or", 1, {}, false},
      {"none alone", 0, {Need(kIF_TYPE::None, 0)}, true},
      {"none after a false entry with or", 1, {favorShort, Need(kIF_TYPE::None, 0)}, true},
      {"false stops the and", 0, {favorShort, Need(kIF_TYPE::None, 0)}, false},
      {"favor met", 0, {favorMet}, true},
      {"favor short", 0, {favorShort}, false},
      {"or: true then false", 1, {favorMet, favorShort}, false},
      {"or: false then true", 1, {favorShort, favorMet}, true},
      {"and: all true", 0, {favorMet, Need(kIF_TYPE::Clothes, 501)}, true},
      {"clothes not owned", 0, {Need(kIF_TYPE::Clothes, 502)}, false},
      {"item tests the pop-up character's favor", 0, {Need(kIF_TYPE::Item, 9999, 4)}, true},
      {"item short of the pop-up favor", 0, {Need(kIF_TYPE::Item, 1001, 5)}, false},
      {"character chosen", 0, {Need(kIF_TYPE::Character, 1003)}, true},
      {"character not chosen", 0, {Need(kIF_TYPE::Character, 1001)}, false},
      {"ending keeps the running result", 0, {favorMet, Need(kIF_TYPE::Ending, 1)}, true},
      {"ending alone stays false", 0, {Need(kIF_TYPE::Ending, 1)}, false},
      {"unknown type keeps the running result", 1, {favorShort, If{42, 0, 0}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Farlane::CheckIFData(c.orFlag, c.list, Facts()), c.expected) << c.name;
}

TEST(Conditions, MissingFactsAreFalse) {
  EXPECT_FALSE(Farlane::CheckIFData(0, {Need(kIF_TYPE::Clothes, 501)}, {}));
  EXPECT_FALSE(Farlane::CheckIFData(0, {Need(kIF_TYPE::Favor, 1001, 1)}, {}));
  // Without a favor lookup the favor counts as 0, so a need of 1 fails while a need of 0 is still
  // met.
  EXPECT_TRUE(Farlane::CheckIFData(0, {Need(kIF_TYPE::Favor, 1001, 0)}, {}));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

using Farlane::kRESOURCE_PATH;

// The sample episode of the end-to-end check, as the application's own resources.
class ScriptContentTest : public frametest::FrameFixture {
 protected:
  ScriptContentTest() { MountFolder(fs::path(GLIMMERHAVEN_TEST_SOURCE) / "tests/e2e/vn_sample"); }
  // The language is process-wide: the other tests keep theirs.
  ~ScriptContentTest() override { Farlane::LocalizationSettings::Instance().SetLanguage(m_Language); }

 private:
  // This initializer runs before the test body changes the language, so the destructor has the
  // earlier value to put back.
  Farlane::SystemLanguage m_Language = Farlane::LocalizationSettings::Instance().GetCurrentLanguage();
};

TEST_F(ScriptContentTest, LocalContentComesFromTheResources) {
  std::string error;
  for (const auto& [language, text] : {std::pair{Farlane::SystemLanguage::Korean, "항구에 아침이 밝았다."},
                                       std::pair{Farlane::SystemLanguage::English, "Morning breaks over the harbour."}}) {
    // The text is chosen while the episode loads, so the language has to be set before each load.
    Farlane::LocalizationSettings::Instance().SetLanguage(language);
    const auto lines = Farlane::ScriptReader::LoadEpisode(kRESOURCE_PATH::Local, "Sample", &error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 11u);
    EXPECT_EQ(lines->front().SCRIPT.TEXT, text);
    EXPECT_TRUE(lines->back().IsEscape());
  }

  const auto episodes = Farlane::ScriptReader::LoadDirectionTable(kRESOURCE_PATH::Local, &error);
  ASSERT_TRUE(episodes) << error;
  EXPECT_EQ(episodes->front().DIRECTION_FILE, "Sample");
  const auto options = Farlane::ScriptReader::LoadSelectTable(kRESOURCE_PATH::Local, &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->size(), 2u);
}

TEST_F(ScriptContentTest, BundleContentNeedsTheBundle) {
  std::string error;
  // The mounted folder has this episode for the Local source, yet the Bundle source does not fall
  // back to it.
  EXPECT_FALSE(Farlane::ScriptReader::LoadEpisode(kRESOURCE_PATH::Bundle, "Sample", &error));
  EXPECT_NE(error.find("Scripts/Episode/Sample"), std::string::npos) << error;
}

TEST_F(ScriptContentTest, EpisodeFileNamesArePlainNames) {
  // Parent steps, either kind of slash, an absolute path, an empty name and a trailing slash are
  // each refused, and the message shows that the name itself was the reason.
  for (std::string_view name : {"../Sample", "Episode/../../x", "/etc/passwd", "a\\b", "", "Sample/"}) {
    std::string error;
    EXPECT_FALSE(Farlane::ScriptReader::LoadEpisode(kRESOURCE_PATH::Local, name, &error)) << name;
    EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;
  }
}

}  // namespace
