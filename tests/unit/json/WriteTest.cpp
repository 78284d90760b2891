#include "Records.h"

#include <gtest/gtest.h>

#include <limits>

namespace host::json::test {
namespace {

TEST(JsonWrite, RecordsListEveryFieldInDeclarationOrderBasesFirst) {
  EXPECT_EQ(ToText(ItemData{.ID = 1, .TYPE = kITEM::GOLD, .COUNT = 3}), R"({"ID":1,"TYPE":"GOLD","COUNT":3})");

  ScriptRow row;
  row.INDEX = 2;
  row.SPEAKER = "Mira";
  row.SCRIPT.insert_or_assign("ENGLISH", "e");
  row.SCRIPT.insert_or_assign("KOREAN", "k");
  EXPECT_EQ(ToText(row), R"({"INDEX":2,"SPEAKER":"Mira","DT":0,"SCRIPT":{"ENGLISH":"e","KOREAN":"k"}})");

  Account account;
  account.NICKNAME = "n";
  EXPECT_EQ(ToText(account), R"({"NICKNAME":"n","UID":0,"EXTRA":null})");
}

TEST(JsonWrite, EnumsAsNamesOrNumbers) {
  const ItemData item{.ID = 1, .TYPE = kITEM::RUBY, .COUNT = 3};
  EXPECT_EQ(ToText(item, {.enumsAsNames = false}), R"({"ID":1,"TYPE":2,"COUNT":3})");
  EXPECT_EQ(ToText(static_cast<kITEM>(9)), "9") << "a value without a member has no name";
  EXPECT_EQ(ToText(kGRADE::HIGH, {.enumsAsNames = false}), "200");
  EXPECT_EQ(ToText(std::map<kITEM, int>{{kITEM::GOLD, 1}}), R"({"GOLD":1})");
  EXPECT_EQ(ToText(std::map<kITEM, int>{{kITEM::GOLD, 1}}, {.enumsAsNames = false}), R"({"1":1})");
}

TEST(JsonWrite, OptionalsAndIntegerKeys) {
  RewardData reward;
  reward.LIMIT.reset();
  reward.LABELS = {{10, "ten"}, {-3, "minus"}};
  const boost::json::value written = Write(reward);
  EXPECT_TRUE(written.at("LIMIT").is_null());
  EXPECT_TRUE(written.at("BONUS").is_null());
  // Boost.JSON compares objects without regard to key order, so this checks the entries and not
  // their sequence.
  EXPECT_EQ(written.at("LABELS"), boost::json::parse(R"({"-3":"minus","10":"ten"})"));
}

TEST(JsonWrite, IntegersKeepTheirKindAndFloatsTheirShortestText) {
  // This is 2^53 + 1, the first positive integer a double can't hold, so a detour through double
  // would change it.
  EXPECT_TRUE(Write(std::int64_t{9007199254740993}).is_int64());
  EXPECT_TRUE(Write(std::numeric_limits<std::uint64_t>::max()).is_uint64());
  // Widening 0.1f directly would give about 0.10000000149; equality with 0.1 needs the float's
  // shortest decimal text.
  EXPECT_EQ(Write(0.1f).as_double(), 0.1);
  // JSON has no number for infinity, so it is written as a string.
  EXPECT_EQ(Write(std::numeric_limits<double>::infinity()), boost::json::value("Infinity"));
}

TEST(JsonRoundTrip, TextGivesBackTheSameRecord) {
  RewardData reward;
  reward.NAME = "Daily \"gift\"\n";
  reward.ITEM_DATA = {{.ID = 1, .TYPE = kITEM::GOLD, .COUNT = 100}, {.ID = 2, .TYPE = static_cast<kITEM>(9), .COUNT = -1}};
  reward.LABELS = {{1, "one"}, {-2, "minus two"}};
  reward.GROUPS = {{"a", {1, 2}}, {"", {}}};
  reward.LIMIT.reset();
  reward.BONUS = ItemData{.ID = 5, .TYPE = kITEM::RUBY, .COUNT = 0};
  reward.STEPS = {};

  for (const WriteOptions options : {WriteOptions{.enumsAsNames = true}, WriteOptions{.enumsAsNames = false}}) {
    Errors errors;
    EXPECT_EQ(FromText<RewardData>(ToText(reward, options), &errors), reward) << errors.ToString();
  }
}

TEST(JsonRoundTrip, SixtyFourBitIntegersAreExact) {
  for (const std::int64_t n : {std::int64_t{9007199254740993}, std::int64_t{-9007199254740993},
                               std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    ScriptRow row;
    row.DT = n;
    EXPECT_EQ(FromText<ScriptRow>(ToText(row)).DT, n);
  }
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max() - 1;
  EXPECT_EQ(FromText<std::uint64_t>(ToText(big)), big);
}

TEST(JsonRoundTrip, FloatsAndDoubles) {
  for (const float f : {0.1f, -3.25f, 1e-30f, std::numeric_limits<float>::max()}) {
    EXPECT_EQ(FromText<float>(ToText(f)), f);
  }
  // Infinity takes the way through the string form here and must come back as a number.
  for (const double d : {0.1, 1.0 / 3.0, -1e300, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FromText<double>(ToText(d)), d);
  }
}

TEST(JsonRoundTrip, OrderedMapsKeepKeyOrder) {
  OrderedMap<std::string, int> scores;
  for (const char* key : {"zeta", "alpha", "mid"}) {
    // The size is taken before the insertion, so the values are 0, 1 and 2 in the order of
    // insertion.
    scores.insert_or_assign(key, static_cast<int>(scores.size()));
  }
  const std::string text = ToText(scores);
  EXPECT_EQ(text, R"({"zeta":0,"alpha":1,"mid":2})");

  const auto read = FromText<OrderedMap<std::string, int>>(R"({"b":1,"c":2,"a":3})");
  std::vector<std::string> keys;
  for (const auto& [key, value] : read) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "c", "a"}));

  // Sorting by number would put 4 before 30, so the unchanged text shows that integer keys keep
  // their order as well.
  const auto byNumber = FromText<OrderedMap<int, std::string>>(R"({"30":"c","4":"d"})");
  EXPECT_EQ(ToText(byNumber), R"({"30":"c","4":"d"})");
}

}  // namespace
}  // namespace host::json::test
