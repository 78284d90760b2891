#include "Records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace host::json::test {
namespace {

// Throws on text that is not valid JSON. The literals in the tables must therefore parse, so that
// a nullopt there means a refusal by Read.
boost::json::value Doc(std::string_view text) { return boost::json::parse(text); }

// Reads one JSON literal into a T; the value when it was taken, nullopt when it was refused.
template <class T>
std::optional<T> ReadLiteral(std::string_view literal, Errors* errors = nullptr) {
  T out{};
  Errors local;
  // Uses the caller's list if there is one, else a local one, so the checks below can look at the
  // errors in both cases.
  Errors& sink = errors ? *errors : local;
  if (!Read(Doc(literal), out, &sink)) {
    EXPECT_EQ(out, T{}) << literal << " changed the target although it was refused";
    EXPECT_FALSE(sink.empty());
    return std::nullopt;
  }
  EXPECT_TRUE(sink.empty()) << sink.ToString();
  return out;
}

template <class T>
struct LiteralCase {
  std::string_view literal;
  std::optional<T> expected;  // nullopt: refused with an error
};

// Uses the literal in the failure message, since one loop covers the whole table. T has to be
// given explicitly at the call, as it cannot be deduced from a braced list.
template <class T>
void ExpectCases(const std::vector<LiteralCase<T>>& cases) {
  for (const auto& [literal, expected] : cases) {
    EXPECT_EQ(ReadLiteral<T>(literal), expected) << "literal " << literal;
  }
}

// The value decides, not the notation: 3.0, 1e2 and text with spaces around the number are taken
// when the result is a whole number in range. 2147483648 is one past the largest int, and 1e999 is
// beyond even a double; both are refused instead of wrapped or clamped.
TEST(JsonReadNumbers, IntegerFieldsAreLenientButExact) {
  ExpectCases<int>({
      {"3", 3},
      {"-7", -7},
      {"3.0", 3},
      {"-0.0", 0},
      {"1e2", 100},
      {R"("3")", 3},
      {R"(" 3 ")", 3},
      {R"("+3")", 3},
      {R"("-7")", -7},
      {R"("3.0")", 3},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"3.5", std::nullopt},
      {R"("3.5")", std::nullopt},
      {R"("abc")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("+-3")", std::nullopt},
      {R"("3 apples")", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"1e300", std::nullopt},
      {"1e999", std::nullopt},
      {R"("99999999999999999999")", std::nullopt},
      {"true", std::nullopt},
      {"{}", std::nullopt},
      {"[3]", std::nullopt},
  });
}

TEST(JsonReadNumbers, NarrowAndUnsignedIntegersAreRangeChecked) {
  ExpectCases<std::uint8_t>({{"255", 255}, {"256", std::nullopt}, {"-1", std::nullopt}});
  ExpectCases<std::int8_t>({{"-128", -128}, {"127", 127}, {"128", std::nullopt}});
  ExpectCases<std::uint32_t>({{"4294967295", 4294967295u}, {"4294967296", std::nullopt}});
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so number text must reach an int64
  // without passing through one. The last literal is 2^63, one too many.
  ExpectCases<std::int64_t>({
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {R"("9007199254740993")", 9007199254740993},
      {"9223372036854775808", std::nullopt},
  });
  ExpectCases<std::uint64_t>({
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {R"("18446744073709551615")", std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
  });
}

TEST(JsonReadNumbers, FloatingFieldsTakeNumbersAndNumberText) {
  // 3.4028235e38 is slightly above the largest float but rounds to it, so it is taken;
  // 3.4028236e38 would round past it and is refused.
  ExpectCases<float>({
      {"3", 3.0f},
      {"3.5", 3.5f},
      {R"("3.5")", 3.5f},
      {R"(" -0.25 ")", -0.25f},
      {"1e38", 1e38f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"3.4028236e38", std::nullopt},
      {"1e39", std::nullopt},
      {R"("x")", std::nullopt},
      {"true", std::nullopt},
      {"[]", std::nullopt},
  });
  // A double may round: 2^53 + 1 becomes 2^53. Infinity is taken when spelled out as text, but a
  // number that overflows to it, such as 1e999, is refused.
  ExpectCases<double>({
      {"9007199254740993", 9007199254740992.0},
      {"1e308", 1e308},
      {"1e999", std::nullopt},
      {R"("-Infinity")", -std::numeric_limits<double>::infinity()},
  });
  // NaN is not equal to itself, so it cannot go in the table. value_or(0) makes a refusal fail
  // this check.
  EXPECT_TRUE(std::isnan(ReadLiteral<double>(R"("NaN")").value_or(0)));
}

// Bools take 0 and 1 as numbers but no others, and "true" as text but not "yes". Text fields turn
// numbers and bools into their text and refuse objects and arrays.
TEST(JsonReadScalars, BoolsAndTexts) {
  ExpectCases<bool>({
      {"true", true},
      {"false", false},
      {"1", true},
      {"0", false},
      {"1.0", true},
      {R"("true")", true},
      {"2", std::nullopt},
      {"-1", std::nullopt},
      {R"("yes")", std::nullopt},
      {"{}", std::nullopt},
  });
  ExpectCases<std::string>({
      {R"("abc")", "abc"},
      {R"("")", ""},
      {"3", "3"},
      {"-12", "-12"},
      {"true", "true"},
      {"{}", std::nullopt},
      {"[]", std::nullopt},
  });
}

TEST(JsonReadRecords, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  RewardData reward;
  Errors errors;
  EXPECT_TRUE(Read(Doc(R"({"ITEM_DATA": [{"ID": 4, "EXTRA": [1, 2]}], "UNUSED": {}})"), reward, &errors)) << errors.ToString();
  EXPECT_EQ(reward.NAME, "unnamed");
  EXPECT_EQ(reward.LIMIT, 5);
  ASSERT_EQ(reward.ITEM_DATA.size(), 1u);
  EXPECT_EQ(reward.ITEM_DATA[0], (ItemData{.ID = 4, .TYPE = kITEM::NONE, .COUNT = 7}));
}

// LIMIT is optional and defaults to 5, so null and a missing key differ for it: null empties it,
// while a missing key keeps the 5.
TEST(JsonReadRecords, NullCountsAsMissingExceptForOptionals) {
  RewardData reward;
  EXPECT_TRUE(Read(Doc(R"({"NAME": null, "LIMIT": null, "STEPS": null})"), reward));
  EXPECT_EQ(reward.NAME, "unnamed");
  EXPECT_EQ(reward.STEPS, (std::vector<int>{1, 2}));
  EXPECT_EQ(reward.LIMIT, std::nullopt);
}

TEST(JsonReadRecords, ContainersAreReplacedNotAppended) {
  RewardData reward;
  EXPECT_TRUE(Read(Doc(R"({"STEPS": [3]})"), reward));
  EXPECT_EQ(reward.STEPS, std::vector<int>{3});
}

// In the second object "id" comes first and would match when case is ignored, yet the exact "ID"
// wins and gives 2.
TEST(JsonReadRecords, KeysMatchExactlyFirstThenIgnoringCase) {
  ItemData item;
  EXPECT_TRUE(Read(Doc(R"({"id": 1, "Count": 2})"), item));
  EXPECT_EQ(item.ID, 1);
  EXPECT_EQ(item.COUNT, 2);
  EXPECT_TRUE(Read(Doc(R"({"id": 1, "ID": 2})"), item));
  EXPECT_EQ(item.ID, 2);
}

// DT needs more than 32 bits and UID is the largest uint64. The whole Account is compared, so a
// value that reached the private member through "secret_" would show up as a difference.
TEST(JsonReadRecords, DescribedBasesAndClassesAreFilled) {
  ScriptRow row;
  EXPECT_TRUE(Read(Doc(R"({"INDEX": 3, "SPEAKER": "Mira", "DT": 1700000000123,
                          "SCRIPT": {"KOREAN": "k", "ENGLISH": "e"}})"),
                   row));
  EXPECT_EQ(row.INDEX, 3);
  EXPECT_EQ(row.SPEAKER, "Mira");
  EXPECT_EQ(row.DT, 1700000000123);
  EXPECT_EQ(row.SCRIPT.at("ENGLISH"), "e");

  Account account;
  EXPECT_TRUE(Read(Doc(R"({"NICKNAME": "n", "UID": 18446744073709551615,
                          "EXTRA": {"any": [1, "two"]}, "secret_": 1})"),
                   account));
  Account expected;
  expected.NICKNAME = "n";
  expected.UID = std::numeric_limits<std::uint64_t>::max();
  expected.EXTRA = Doc(R"({"any": [1, "two"]})");
  EXPECT_EQ(account, expected) << "a private member was read, or a public one was not";
}

TEST(JsonReadRecords, NestedContainersAndOptionalRecords) {
  RewardData reward;
  Errors errors;
  EXPECT_TRUE(Read(Doc(R"({"GROUPS": {"b": [1, 2], "a": []},
                          "LABELS": {"-3": "minus", "10": "ten"},
                          "BONUS": {"ID": 9, "TYPE": "RUBY"}})"),
                   reward, &errors))
      << errors.ToString();
  EXPECT_EQ(reward.GROUPS, (std::map<std::string, std::vector<int>>{{"a", {}}, {"b", {1, 2}}}));
  // JSON keys are text, so a map with int keys has to parse them: "-3" becomes -3.
  EXPECT_EQ(reward.LABELS, (std::map<int, std::string>{{-3, "minus"}, {10, "ten"}}));
  EXPECT_EQ(reward.BONUS, (ItemData{.ID = 9, .TYPE = kITEM::RUBY, .COUNT = 7}));

  // vector<bool> hands out proxies instead of bool references, so its elements cannot be filled in
  // place like those of other vectors.
  std::vector<std::vector<bool>> grid;
  EXPECT_TRUE(Read(Doc("[[true, 0], [], [1]]"), grid));
  EXPECT_EQ(grid, (std::vector<std::vector<bool>>{{true, false}, {}, {true}}));
}

// One document with many bad values, to show that reading goes on after each error. NAME is not
// among them, because a number is valid for a text field.
TEST(JsonReadErrors, BadValuesAreReportedWithTheirPathsAndReadingGoesOn) {
  RewardData reward;
  Errors errors;
  EXPECT_FALSE(Read(Doc(R"({
      "NAME": 5,
      "ITEM_DATA": [{"ID": 1}, {"ID": {}, "COUNT": 2}, {"COUNT": "x", "TYPE": "SWORD"}],
      "LABELS": {"a": "x", "2": {}, "3": "three"},
      "GROUPS": {"g": [1, 2.5, 3]},
      "LIMIT": "many",
      "BONUS": [],
      "STEPS": {}})"),
                    reward, &errors));

  // In ITEM_DATA[2] the TYPE error comes before the COUNT error although the document has them the
  // other way round, so errors follow the order of the record's members there.
  const std::vector<Error> expected = {
      {"ITEM_DATA[1].ID", "expected an integer, got an object"},
      {"ITEM_DATA[2].TYPE", "\"SWORD\" is not a member of host::json::test::kITEM"},
      {"ITEM_DATA[2].COUNT", "\"x\" is not a number"},
      {"LABELS.a", "the key is not an integer in range"},
      {"LABELS.2", "expected a text, got an object"},
      {"GROUPS.g[1]", "2.5 is not an integer"},
      {"LIMIT", "\"many\" is not a number"},
      {"BONUS", "expected an object, got an array"},
      {"STEPS", "expected an array, got an object"},
  };
  EXPECT_EQ(std::vector<Error>(errors.begin(), errors.end()), expected) << errors.ToString();

  EXPECT_EQ(reward.NAME, "5");
  ASSERT_EQ(reward.ITEM_DATA.size(), 3u);
  EXPECT_EQ(reward.ITEM_DATA[1], (ItemData{.ID = 0, .TYPE = kITEM::NONE, .COUNT = 2}));
  EXPECT_EQ(reward.ITEM_DATA[2], ItemData{});
  // A bad key drops its entry, as with "a", but a bad value under a good key leaves an entry with
  // an empty text.
  EXPECT_EQ(reward.LABELS, (std::map<int, std::string>{{2, ""}, {3, "three"}}));
  // The refused 2.5 leaves a 0 in its place, so the later elements keep their index.
  EXPECT_EQ(reward.GROUPS.at("g"), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(reward.LIMIT, 5);
  EXPECT_EQ(reward.BONUS, std::nullopt);
  // A value that is not an array leaves the defaults in place, whereas an array would have
  // replaced them.
  EXPECT_EQ(reward.STEPS, (std::vector<int>{1, 2}));
}

TEST(JsonReadErrors, TheWholeDocumentHasAnEmptyPath) {
  Errors errors;
  ItemData item;
  EXPECT_FALSE(Read(Doc("[1]"), item, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "");
  // The empty path is printed as "(document)", so the message still says where the error is.
  // Below, an element of a top-level array starts its path with the index and no leading dot.
  EXPECT_EQ(errors.ToString(), "(document): expected an object, got an array");

  std::vector<ItemData> items;
  errors.clear();
  EXPECT_FALSE(Read(Doc(R"([{}, {"COUNT": true}])"), items, &errors));
  EXPECT_EQ(errors.ToString(), "[1].COUNT: expected an integer, got a bool");
}

// Without a list, the return value is the sole sign of failure. The same item is then read again,
// showing that a refusal does not spoil the target.
TEST(JsonReadErrors, ReadWithoutAnErrorListStillReportsFailure) {
  ItemData item;
  EXPECT_FALSE(Read(Doc(R"({"ID": "x"})"), item));
  EXPECT_TRUE(Read(Doc(R"({"ID": "4"})"), item));
  EXPECT_EQ(item.ID, 4);
}

}  // namespace
}  // namespace host::json::test
