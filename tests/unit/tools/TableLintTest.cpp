// The checks between the tables and the content they name: the episode table's scripts, titles
// and music, the illustration table's episodes, and the sounds found among generated sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "tools/common/ContentLint.h"

namespace {

constexpr std::string_view kItems = R"([{"INDEX":302,"TYPE":1}])";
constexpr std::string_view kTexts = R"([{"INDEX":1,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"a","RUSSIAN":"a"}},
                                       {"INDEX":11000,"SCRIPT":{"KOREAN":"제목","ENGLISH":"Title","SPANISH":"Title","RUSSIAN":"Title"}}])";
const std::string kEpisodeRow = R"({"INDEX":1000,"STRING_INDEX":11000,"DIRECTION_FILE":"EP_A","TYPE":1})";
const std::string kWithMusic = R"([{"INDEX":1,"SOUND":{"BGM":"Harbour","EFFECT":"Knock"},"ESCAPE":1}])";

struct TableLintCase {
  std::string name;
  std::string episodes;  // DIRECTION_SEQ
  std::string replays;   // REPLAY; empty: none
  std::string script;    // Scripts/Episode/EP_A.json
  bool soundsGenerated;  // the music and the effect are among the generated sources
  std::string file;      // empty: no issue expected
  std::string entry;
  std::string reason;
  bool warning = false;
};

void PrintTo(const TableLintCase& c, std::ostream* os) { *os << c.name; }

class TableLintCases : public testing::TestWithParam<TableLintCase> {};

TEST_P(TableLintCases, ReportsWhatTheTableNamesAndTheContentLacks) {
  const TableLintCase& c = GetParam();
  toolstest::TempDir dir;
  dir.Put("assets/scripts/Scripts/ITEM.json", kItems);
  dir.Put("assets/scripts/Scripts/STRING_SERVER.json", kTexts);
  dir.Put("assets/scripts/Scripts/DIRECTION_SEQ.json", c.episodes);
  if (!c.replays.empty()) dir.Put("assets/scripts/Scripts/REPLAY.json", c.replays);
  dir.Put("assets/scripts/Scripts/Episode/EP_A.json", c.script);
  // The generator always writes some sound; the case decides whether it is the one named.
  dir.Put("generated/sound/Sound/BGM/Lobby.wav", "RIFF");
  if (c.soundsGenerated) {
    dir.Put("generated/sound/Sound/BGM/Harbour.wav", "RIFF");
    dir.Put("generated/sound/Sound/SFX/Knock.wav", "RIFF");
  }

  const std::vector<tools::LintIssue> issues = tools::LintContent(dir.path() / "assets", {dir.path() / "generated"});
  std::string all;
  for (const tools::LintIssue& issue : issues) all += tools::ToString(issue) + "\n";
  if (c.file.empty()) {
    EXPECT_TRUE(issues.empty()) << all;
    return;
  }
  ASSERT_EQ(issues.size(), 1u) << all;
  EXPECT_EQ(issues[0].file, c.file);
  EXPECT_EQ(issues[0].entry, c.entry);
  EXPECT_NE(issues[0].reason.find(c.reason), std::string::npos) << issues[0].reason;
  EXPECT_EQ(issues[0].warning, c.warning);
  EXPECT_EQ(tools::HasErrors(issues), !c.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableLintCases,
    testing::Values(
        TableLintCase{"AnEpisodeWithItsScriptMusicAndTitleIsClean", "[" + kEpisodeRow + "]",
                      R"([{"CHAR_CODE":2,"ILLUST_TYPE":1,"DERECTION_INDEX":1000}])", kWithMusic, true, "", "", ""},
        TableLintCase{"AMissingScript", "[" + kEpisodeRow + R"(, {"INDEX":1001,"STRING_INDEX":11000,"DIRECTION_FILE":"EP_B"}])",
                      "", kWithMusic, true, "scripts/Scripts/DIRECTION_SEQ.json", "[1].DIRECTION_FILE",
                      "script Scripts/Episode/EP_B.json is missing"},
        TableLintCase{"AnUntitledEpisode", R"([{"INDEX":1000,"STRING_INDEX":11999,"DIRECTION_FILE":"EP_A"}])", "", kWithMusic,
                      true, "scripts/Scripts/DIRECTION_SEQ.json", "[0].STRING_INDEX", "title 11999 is not a server text"},
        TableLintCase{"AnEpisodeThatStartsSilent", "[" + kEpisodeRow + "]", "",
                      R"([{"INDEX":1,"SOUND":{"EFFECT":"Knock"}},{"INDEX":2,"SOUND":{"BGM":"Harbour"},"ESCAPE":1}])", true,
                      "scripts/Scripts/Episode/EP_A.json", "[0].SOUND.BGM", "episode 1000 starts without music"},
        TableLintCase{"MusicThatStopsIsNoMusic", "[" + kEpisodeRow + "]", "", R"([{"INDEX":1,"SOUND":{"BGM":"1"},"ESCAPE":1}])",
                      true, "scripts/Scripts/Episode/EP_A.json", "[0].SOUND.BGM", "starts without music"},
        TableLintCase{"MusicTheGeneratorDidNotWrite", "[" + kEpisodeRow + "]", "",
                      R"([{"INDEX":1,"SOUND":{"BGM":"Harbour"},"ESCAPE":1}])", false, "scripts/Scripts/Episode/EP_A.json",
                      "[0].SOUND.BGM", "music sound/Sound/BGM/Harbour"},
        TableLintCase{"AReplayOfNoEpisode", "[" + kEpisodeRow + "]",
                      R"([{"CHAR_CODE":3,"ILLUST_TYPE":2,"DERECTION_INDEX":2302}])", kWithMusic, true,
                      "scripts/Scripts/REPLAY.json", "[0].DERECTION_INDEX", "illustration of character 3 replays episode 2302"},
        TableLintCase{"AScriptNoEpisodeNamesIsAWarning", "[]", "", kWithMusic, true, "scripts/Scripts/Episode/EP_A.json", "",
                      "no episode of scripts/Scripts/DIRECTION_SEQ.json plays this script", true}),
    [](const testing::TestParamInfo<TableLintCase>& param) { return param.param.name; });

}  // namespace

namespace {

// An episode and an option that ask for outfits: one of the closet's with a name, one the closet
// lacks and one without a name; and a choice group that no script opens.
TEST(TableLint, OutfitsAreTheClosetsWithNamesAndEveryGroupIsOpened) {
  toolstest::TempDir dir;
  dir.Put("scripts/Scripts/ITEM.json", kItems);
  dir.Put("scripts/Scripts/STRING_SERVER.json",
          R"([{"INDEX":11000,"SCRIPT":{"KOREAN":"제목","ENGLISH":"Title","SPANISH":"Title","RUSSIAN":"Title"}},
                                                   {"INDEX":17001,"SCRIPT":{"KOREAN":"여름 원피스","ENGLISH":"Summer Dress","SPANISH":"Summer Dress","RUSSIAN":"Summer Dress"}}])");
  dir.Put("scripts/Scripts/WAREHOUSE.json", R"([{"INDEX":17001},{"INDEX":17002}])");
  dir.Put(
      "scripts/Scripts/DIRECTION_SEQ.json",
      R"([{"INDEX":1005,"STRING_INDEX":11000,"DIRECTION_FILE":"EP_A","TYPE":3,"IF":[{"NEED_TYPE":2,"NEED_INDEX":17001,"NEED_QTY":1}]},
              {"INDEX":1010,"STRING_INDEX":11000,"DIRECTION_FILE":"EP_A","TYPE":3,"IF":[{"NEED_TYPE":2,"NEED_INDEX":17009,"NEED_QTY":1}]}])");
  dir.Put("scripts/Scripts/SELECT.json",
          R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":2,"IF":[{"NEED_TYPE":2,"NEED_INDEX":17002}]},
                                            {"GROUP_CODE":8,"SELECT_INDEX":80,"BUTTON_INDEX":2}])");
  dir.Put(
      "scripts/Scripts/Episode/EP_A.json",
      R"([{"INDEX":1,"SOUND":{"BGM":"Harbour"},"SELECT":{"GROUP_CODE":7}},{"INDEX":2,"SCRIPT":{"SELECT_TYPE":1}},{"INDEX":3,"ESCAPE":1}])");

  std::vector<std::string> found;
  for (const tools::LintIssue& issue : tools::LintContent(dir.path())) found.push_back(tools::ToString(issue));
  const std::vector<std::string> expected{
      "scripts/Scripts/DIRECTION_SEQ.json: [1].IF[0].NEED_INDEX: outfit 17009 is not in the WAREHOUSE table",
      "scripts/Scripts/SELECT.json: [0].IF[0].NEED_INDEX: outfit 17002 has no name among the server texts",
      "scripts/Scripts/SELECT.json: [1].GROUP_CODE: warning: no script opens choice group 8",
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
