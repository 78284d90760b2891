#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "tools/common/ContentLint.h"

namespace {

constexpr std::string_view kItems = R"([{"INDEX":302,"TYPE":1}])";
constexpr std::string_view kTexts = R"([{"INDEX":1,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"a","RUSSIAN":"а"}}])";
constexpr std::string_view kOptions = R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":3},
                                         {"GROUP_CODE":7,"SELECT_INDEX":71,"BUTTON_INDEX":5}])";
constexpr std::string_view kEpisodeFile = "scripts/Scripts/Episode/Sample.json";

struct ScriptLintCase {
  std::string name;
  std::string script;
  std::string options;  // the SELECT table; empty: none
  std::string entry;    // empty: no issue expected
  std::string reason;
};

void PrintTo(const ScriptLintCase& c, std::ostream* os) { *os << c.name; }

class ScriptLintCases : public testing::TestWithParam<ScriptLintCase> {};

// A mistake in the options is expected at the SELECT of the script line that uses the group, not
// in SELECT.json, so the file is the episode in every case.
TEST_P(ScriptLintCases, ReportsTheLineAndTheReason) {
  const ScriptLintCase& c = GetParam();
  toolstest::TempDir dir;
  dir.Put("scripts/Scripts/ITEM.json", kItems);
  dir.Put("scripts/Scripts/STRING_SERVER.json", kTexts);
  // Without options no file is written at all, which keeps "no SELECT table" apart from a table
  // that lacks the group.
  if (!c.options.empty()) dir.Put("scripts/Scripts/SELECT.json", c.options);
  dir.Put(std::string(kEpisodeFile), c.script);

  const std::vector<tools::LintIssue> issues = tools::LintContent(dir.path());
  // Joined before the branch, because both outcomes print the full list when they fail.
  std::string all;
  for (const tools::LintIssue& issue : issues) all += tools::ToString(issue) + "\n";
  if (c.entry.empty()) {
    EXPECT_TRUE(issues.empty()) << all;
    return;
  }
  // Guards the reads of issues[0], and shows that a single mistake does not set off further
  // reports.
  ASSERT_EQ(issues.size(), 1u) << all;
  EXPECT_EQ(issues[0].file, kEpisodeFile);
  EXPECT_EQ(issues[0].entry, c.entry);
  EXPECT_NE(issues[0].reason.find(c.reason), std::string::npos) << issues[0].reason;
}

// A choice at 2 with A (3, 4; mark 1) and B (5; mark 2), common again at 6.
const std::string kBranches = R"([
  {"INDEX":1,"SCRIPT":{"NAME_CODE":1,"KOREAN":"가","ENGLISH":"a"}},
  {"INDEX":2,"SELECT":{"GROUP_CODE":7}},
  {"INDEX":3,"SCRIPT":{"SELECT_TYPE":1}}, {"INDEX":4,"SCRIPT":{"SELECT_TYPE":1},"ESCAPE":1},
  {"INDEX":5,"SCRIPT":{"SELECT_TYPE":2}}, {"INDEX":6,"ESCAPE":1}])";

INSTANTIATE_TEST_SUITE_P(
    Episodes, ScriptLintCases,
    testing::Values(
        ScriptLintCase{"Clean", kBranches, std::string(kOptions), "", ""},
        ScriptLintCase{"GapBeforeTheEnd", R"([{"INDEX":1},{"INDEX":2},{"INDEX":4,"ESCAPE":1}])", "", "[2].INDEX",
                       "line 4 is never played: line 3 is missing"},
        ScriptLintCase{"NoLineOne", R"([{"INDEX":2,"ESCAPE":1}])", "", "[0].INDEX", "line 1 is missing"},
        ScriptLintCase{"DuplicateLine", R"([{"INDEX":1},{"INDEX":1}])", "", "[1].INDEX", "INDEX 1 is used again"},
        ScriptLintCase{"FieldOfTheWrongType", R"([{"INDEX":1,"BG":{"EFFECT":"fade"}}])", "", "[0].BG.EFFECT", ""},
        ScriptLintCase{"GroupWithoutOptions", kBranches, R"([{"GROUP_CODE":8,"SELECT_INDEX":80,"BUTTON_INDEX":3}])",
                       "[1].SELECT.GROUP_CODE", "choice group 7 has no options in scripts/Scripts/SELECT.json"},
        ScriptLintCase{"NoSelectTable", kBranches, "", "[1].SELECT.GROUP_CODE", "no SELECT table"},
        ScriptLintCase{
            "ButtonLineMissing", kBranches,
            R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":3},{"GROUP_CODE":7,"SELECT_INDEX":71,"BUTTON_INDEX":9}])",
            "[1].SELECT.GROUP_CODE", "option 71 of group 7: button line 9 is missing"},
        ScriptLintCase{
            "ButtonLineWithoutMark", kBranches,
            R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":3},{"GROUP_CODE":7,"SELECT_INDEX":71,"BUTTON_INDEX":6}])",
            "[1].SELECT.GROUP_CODE", "button line 6 must follow line 2 and carry a branch mark"},
        ScriptLintCase{
            "ButtonLineBeforeTheChoice", kBranches,
            R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":1},{"GROUP_CODE":7,"SELECT_INDEX":71,"BUTTON_INDEX":5}])",
            "[1].SELECT.GROUP_CODE", "button line 1 must follow line 2"},
        ScriptLintCase{
            "TwoOptionsOneMark", kBranches,
            R"([{"GROUP_CODE":7,"SELECT_INDEX":70,"BUTTON_INDEX":3},{"GROUP_CODE":7,"SELECT_INDEX":71,"BUTTON_INDEX":4}])",
            "[1].SELECT.GROUP_CODE", "options 70 and 71 of group 7 share the branch mark 1"},
        ScriptLintCase{"UnknownSpeaker", R"([{"INDEX":1,"SCRIPT":{"NAME_CODE":9}}])", "", "[0].SCRIPT.NAME_CODE",
                       "speaker name 9 is not a server text"}),
    [](const testing::TestParamInfo<ScriptLintCase>& param) { return param.param.name; });

// What a line names, the bundle sources the folder holds, and what the lint says of it.
struct MediaCase {
  std::string name;
  // Raw JSON without the outer braces, since the test splices it into the row.
  std::string line;                  // the members of line 1 after INDEX
  // Paths from the content root; the first folder is the bundle, and a bundle with no file here is
  // not checked.
  std::vector<std::string> sources;  // files of the bundle sources
  std::string entry;                 // empty: no issue expected
  std::string reason;
};

void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

class ScriptMediaCases : public testing::TestWithParam<MediaCase> {};

// Writes no ITEM or text table, which works because no case names an item or a speaker.
TEST_P(ScriptMediaCases, NamedPicturesAndSoundsAreInTheBundleSources) {
  const MediaCase& c = GetParam();
  toolstest::TempDir dir;
  // For BackgroundMissing this gives [{"INDEX":1,"BG":{"IMAGE_NAME":"Beach"}}]. The only line is
  // always row 0, so expected entries start with "[0]".
  dir.Put(std::string(kEpisodeFile), R"([{"INDEX":1,)" + c.line + "}]");
  // The content is no real picture or sound: the lint goes by paths and does not decode the files.
  for (const std::string& source : c.sources) dir.Put(source, "bytes");

  const std::vector<tools::LintIssue> issues = tools::LintContent(dir.path());
  std::string all;
  for (const tools::LintIssue& issue : issues) all += tools::ToString(issue) + "\n";
  if (c.entry.empty()) {
    EXPECT_TRUE(issues.empty()) << all;
    return;
  }
  // A line may name several media at once, so the count also shows that the ones present were not
  // reported.
  ASSERT_EQ(issues.size(), 1u) << all;
  EXPECT_EQ(issues[0].file, kEpisodeFile);
  EXPECT_EQ(issues[0].entry, c.entry);
  EXPECT_NE(issues[0].reason.find(c.reason), std::string::npos) << issues[0].reason;
}

// One file for each picture bundle. Each is needed, because a bundle without sources is skipped:
// without Kiss.png, the missing cut scene 1001_1 would go unreported.
const std::vector<std::string> kPictureSources = {"bg/BG/park.png", "screeneffect/ScreenEffect/Snow.png",
                                                  "illust/Illust/1001_1.png", "cutscene/CutScene/Kiss.png"};
// One clip in each folder, so a name can be present as music and still be missing as an effect, as
// Harbour is.
const std::vector<std::string> kSoundSources = {"sound/Sound/BGM/Harbour.ogg", "sound/Sound/SFX/Door.wav"};

INSTANTIATE_TEST_SUITE_P(
    Media, ScriptMediaCases,
    testing::Values(
        // Without a bundle's sources the game serves the built-in placeholder of the same path.
        MediaCase{"NoSourcesNoCheck",
                  R"("BG":{"IMAGE_NAME":"Park"},"SCREEN_EFFECT":{"IMAGE_NAME":"Rain"},"ILLUST":{"TYPE":0,"IMAGE_NAME":"9_9"},
                     "SOUND":{"BGM":"Storm","EFFECT":"Bell"})",
                  {},
                  "",
                  ""},
        MediaCase{"AllPresentAnyCaseAnyAudioType",
                  R"("BG":{"IMAGE_NAME":"Park"},"SCREEN_EFFECT":{"IMAGE_NAME":"Snow"},"ILLUST":{"TYPE":0,"IMAGE_NAME":"1001_1"},
                     "SOUND":{"BGM":"harbour","EFFECT":"Door"})",
                  {"bg/BG/park.png", "screeneffect/ScreenEffect/Snow.png", "illust/Illust/1001_1.png",
                   "sound/Sound/BGM/Harbour.ogg", "sound/Sound/SFX/Door.wav"},
                  "",
                  ""},
        MediaCase{"BackgroundMissing", R"("BG":{"IMAGE_NAME":"Beach"})", kPictureSources, "[0].BG.IMAGE_NAME",
                  "picture bg/BG/Beach.png is not in the bundle sources"},
        MediaCase{"OverlayMissing", R"("SCREEN_EFFECT":{"IMAGE_NAME":"Rain"})", kPictureSources, "[0].SCREEN_EFFECT.IMAGE_NAME",
                  "picture screeneffect/ScreenEffect/Rain.png is not in the bundle sources"},
        MediaCase{"IllustrationMissing", R"("ILLUST":{"TYPE":0,"IMAGE_NAME":"1001_2"})", kPictureSources, "[0].ILLUST.IMAGE_NAME",
                  "picture illust/Illust/1001_2.png is not in the bundle sources"},
        // A cut scene is looked for in its own bundle, not among the illustrations.
        MediaCase{"CutSceneLookedForInItsOwnBundle", R"("ILLUST":{"TYPE":1,"IMAGE_NAME":"1001_1"})", kPictureSources,
                  "[0].ILLUST.IMAGE_NAME", "picture cutscene/CutScene/1001_1.png is not in the bundle sources"},
        MediaCase{"CutScenePresent", R"("ILLUST":{"TYPE":1,"IMAGE_NAME":"Kiss"})", kPictureSources, "", ""},
        MediaCase{"IllustrationOfUnknownKind", R"("ILLUST":{"TYPE":4,"IMAGE_NAME":"1001_1"})", kPictureSources, "[0].ILLUST.TYPE",
                  "illustration 1001_1 has the kind 4"},
        MediaCase{"MusicMissing", R"("SOUND":{"BGM":"Storm"})", kSoundSources, "[0].SOUND.BGM",
                  "music sound/Sound/BGM/Storm (.wav or .ogg) is not in the bundle sources"},
        // Music and effects live in folders of their own.
        MediaCase{"EffectLookedForAmongEffects", R"("SOUND":{"EFFECT":"Harbour"})", kSoundSources, "[0].SOUND.EFFECT",
                  "sound effect sound/Sound/SFX/Harbour (.wav or .ogg) is not in the bundle sources"},
        MediaCase{"StopNamesNoClip", R"("SOUND":{"BGM":"1","EFFECT":"1"})", kSoundSources, "", ""}),
    [](const testing::TestParamInfo<MediaCase>& param) { return param.param.name; });

}  // namespace
