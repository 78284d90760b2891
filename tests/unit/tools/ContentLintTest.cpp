#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TempDir.h"
#include "tools/common/ContentLint.h"

namespace {

constexpr std::string_view kItems = R"([{"INDEX":302,"TYPE":1},{"INDEX":"303","TYPE":1}])";
constexpr std::string_view kTexts = R"([{"INDEX":10000,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"a","RUSSIAN":"а"}}])";

struct LintCase {
  std::string name;
  std::map<std::string, std::string> files;  // besides the ITEM and text tables
  std::string file;                          // empty: no issue expected
  std::string entry;
  // Matched as a substring, so a case quotes only the part of the message it cares about.
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LintCase; without it a failure prints the parameter as raw bytes.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

class LintCases : public testing::TestWithParam<LintCase> {};

TEST_P(LintCases, ReportsFileEntryAndReason) {
  const LintCase& c = GetParam();
  toolstest::TempDir dir;
  dir.Put("scripts/Scripts/ITEM.json", kItems);
  dir.Put("scripts/Scripts/STRING_SERVER.json", kTexts);
  for (const auto& [file, text] : c.files) dir.Put(file, text);

  const std::vector<tools::LintIssue> issues = tools::LintContent(dir.path());
  if (c.file.empty()) {
    for (const tools::LintIssue& issue : issues) ADD_FAILURE() << tools::ToString(issue);
    return;
  }
  std::string all;
  for (const tools::LintIssue& issue : issues) all += tools::ToString(issue) + "\n";
  // Stops here on any other count, because the lines below read issues[0]. It also proves that one
  // mistake is not reported twice.
  ASSERT_EQ(issues.size(), 1u) << all;
  EXPECT_EQ(issues[0].file, c.file);
  EXPECT_EQ(issues[0].entry, c.entry);
  EXPECT_NE(issues[0].reason.find(c.reason), std::string::npos) << issues[0].reason;
}

INSTANTIATE_TEST_SUITE_P(
    Content, LintCases,
    testing::Values(
        LintCase{
            "Clean",
            {{"scripts/Scripts/SHOP.json", R"([{"INDEX":1,"REWARD":[{"ITEM_CODE":302,"QTY":1}],"PAYMENT":{"ITEM_CODE":"303"}}])"},
             {"scripts/Scripts/WAREHOUSE.json", R"([{"INDEX":17000,"NEED_ITEM":0,"REWARD":{"TYPE":3,"ITEM_CODE":2,"QTY":5}}])"}},
            "",
            "",
            ""},
        LintCase{"DuplicateKey",
                 {{"scripts/Scripts/SHOP.json", R"([{"INDEX":1},{"INDEX":2,"REWARD":[{"ITEM_CODE":302,"QTY":1,"QTY":2}]}])"}},
                 "scripts/Scripts/SHOP.json",
                 "[1].REWARD[0]",
                 "duplicate key \"QTY\""},
        LintCase{"DuplicateIndex",
                 {{"scripts/Scripts/VALUE.json", R"([{"INDEX":1,"VALUE":3},{"INDEX":"1","VALUE":4}])"}},
                 "scripts/Scripts/VALUE.json",
                 "[1].INDEX",
                 "INDEX 1 is used again"},
        LintCase{"UnknownItemCode",
                 {{"scripts/Scripts/SHOP.json", R"([{"INDEX":1,"REWARD":[{"ITEM_CODE":302},{"TYPE":1,"ITEM_CODE":999}]}])"}},
                 "scripts/Scripts/SHOP.json",
                 "[0].REWARD[1].ITEM_CODE",
                 "item code 999 is not in the ITEM table"},
        LintCase{"UnknownNeedItem",
                 {{"scripts/Scripts/DIRECTION_SEQ.json", R"([{"INDEX":1000,"PAY":{"NEED_ITEM":77,"NEED_QTY":1}}])"}},
                 "scripts/Scripts/DIRECTION_SEQ.json",
                 "[0].PAY.NEED_ITEM",
                 "item code 77"},
        LintCase{
            "TextMissingInOneLanguage",
            {{"scripts/Scripts/STRING_EXTRA.json",
              R"([{"INDEX":1,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"b","RUSSIAN":"в"}},{"INDEX":2,"SCRIPT":{"KOREAN":"나","ENGLISH":"b","RUSSIAN":"г"}}])"}},
            "scripts/Scripts/STRING_EXTRA.json",
            "text 2",
            "no SPANISH text"},
        LintCase{"TextMissingAGameLanguageInEveryRow",
                 {{"scripts/Scripts/STRING_EXTRA.json", R"([{"INDEX":7,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"a"}}])"}},
                 "scripts/Scripts/STRING_EXTRA.json",
                 "text 7",
                 "no RUSSIAN text"},
        LintCase{"TextMissingEnglish",
                 {{"scripts/Scripts/STRING_EXTRA.json", R"([{"INDEX":5,"SCRIPT":{"KOREAN":"가","SPANISH":"a","RUSSIAN":"а"}}])"}},
                 "scripts/Scripts/STRING_EXTRA.json",
                 "text 5",
                 "no ENGLISH text"},
        LintCase{"TableNotAnArray",
                 {{"scripts/Scripts/VALUE.json", R"({"INDEX":1})"}},
                 "scripts/Scripts/VALUE.json",
                 "",
                 "must be a JSON array"},
        LintCase{"RowNotAnObject",
                 {{"scripts/Scripts/VALUE.json", R"([{"INDEX":1}, 7])"}},
                 "scripts/Scripts/VALUE.json",
                 "[1]",
                 "must be a JSON object"},
        LintCase{"EpisodeOfANewerFormat",
                 {{"scripts/Scripts/Episode/Later.json", R"({"FORMAT":2,"LINES":[]})"}},
                 "scripts/Scripts/Episode/Later.json",
                 "",
                 "format 2"},
        LintCase{
            "NotJson", {{"scripts/Scripts/VALUE.json", "[{\"INDEX\":1,}\n{"}}, "scripts/Scripts/VALUE.json", "", "not JSON"}),
    [](const testing::TestParamInfo<LintCase>& param) { return param.param.name; });

// With no ITEM table at all, the lint must report the missing table instead of passing code 302
// unchecked.
TEST(Lint, ItemCodesNeedAnItemTable) {
  toolstest::TempDir dir;
  dir.Put("scripts/Scripts/SHOP.json", R"([{"INDEX":1,"REWARD":[{"ITEM_CODE":302}]}])");
  const std::vector<tools::LintIssue> issues = tools::LintContent(dir.path());
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].reason.find("no ITEM table"), std::string::npos);
}

}  // namespace
