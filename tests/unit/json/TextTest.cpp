#include "Records.h"

#include <gtest/gtest.h>

namespace host::json::test {
namespace {

TEST(JsonText, SyntaxErrorsNameTheirPosition) {
  struct Case {
    std::string_view text;
    std::string_view reason;
  };
  // Lines and columns count from 1. In the first text column 11 is the t of the broken word, and
  // in "[1, 2" column 6 is one past the last character.
  const std::vector<Case> cases = {
      {"{\"ID\": 1,\n \"COUNT\": tru}", "JSON syntax error at line 2, column 11: syntax error"},
      {"[1, 2", "JSON syntax error at line 1, column 6: incomplete JSON"},
      {"{} x", "JSON syntax error at line 1, column 4: extra data"},
      {"", "JSON syntax error at line 1, column 1: incomplete JSON"},
  };
  for (const auto& [text, reason] : cases) {
    Errors errors;
    ItemData item;
    EXPECT_FALSE(ReadText(text, item, &errors)) << text;
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(errors[0].path, "");
    EXPECT_EQ(errors[0].reason, reason) << text;
    EXPECT_EQ(item, ItemData{});
  }
}

TEST(JsonText, HandWrittenFilesMayHaveAByteOrderMarkCommentsAndTrailingCommas) {
  Errors errors;
  const auto items =
      FromText<std::vector<ItemData>>("\xEF\xBB\xBF[\n  // the first reward\n  {\"ID\": 1, \"TYPE\": \"GOLD\",},\n]", &errors);
  EXPECT_TRUE(errors.empty()) << errors.ToString();
  EXPECT_EQ(items, (std::vector<ItemData>{{.ID = 1, .TYPE = kITEM::GOLD, .COUNT = 7}}));
}

TEST(JsonText, FromTextGivesTheDefaultOnAnyProblem) {
  Errors errors;
  EXPECT_EQ(FromText<RewardData>(R"({"NAME": "kept?", "LIMIT": {}})", &errors), RewardData{});
  EXPECT_EQ(errors.ToString(), "LIMIT: expected an integer, got an object");
  EXPECT_EQ(FromText<RewardData>("{", nullptr), RewardData{});
  EXPECT_EQ(FromText<RewardData>(R"({"NAME": "kept"})").NAME, "kept");
}

TEST(JsonText, ReadTextKeepsWhatItCouldRead) {
  Errors errors;
  RewardData reward;
  EXPECT_FALSE(ReadText(R"({"NAME": "kept", "LIMIT": {}})", reward, &errors));
  EXPECT_EQ(reward.NAME, "kept");
  // The refused object leaves the default in place, while NAME, read from the same text, stays.
  EXPECT_EQ(reward.LIMIT, 5);
}

TEST(JsonErrors, ToStringJoinsPathsAndReasons) {
  Errors errors;
  EXPECT_EQ(errors.ToString(), "");
  errors.Add("A[0].B", "bad");
  errors.Add("", "worse");
  EXPECT_EQ(errors.ToString(), "A[0].B: bad; (document): worse");
}

}  // namespace
}  // namespace host::json::test
