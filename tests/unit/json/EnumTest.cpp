#include "Records.h"

#include <gtest/gtest.h>

namespace host::json::test {
namespace {

// A value without a member gives an empty name instead of failing. The number check has to compare
// before narrowing: 200 + 256 = 456 would become 200 in a uint8_t and look like a defined member.
TEST(JsonEnum, NamesAndNumbers) {
  EXPECT_EQ(EnumName(kITEM::RUBY), "RUBY");
  EXPECT_EQ(EnumName(static_cast<kITEM>(9)), "");
  EXPECT_EQ(EnumName(Sender::kMESSAGE::CLOSE), "CLOSE");

  EXPECT_EQ(EnumFromName<kITEM>("GOLD"), kITEM::GOLD);
  EXPECT_EQ(EnumFromName<kITEM>("gold"), std::nullopt);
  EXPECT_EQ(EnumFromName<kITEM>("1"), std::nullopt);

  EXPECT_TRUE(EnumIsDefined<kITEM>(2));
  EXPECT_FALSE(EnumIsDefined<kITEM>(3));
  EXPECT_FALSE(EnumIsDefined<kGRADE>(200 + 256)) << "must not wrap into the uint8_t range";
  EXPECT_TRUE(EnumIsDefined<kGRADE>(200));
}

TEST(JsonEnum, FromStringTakesANameOrAnyFittingNumber) {
  struct Case {
    std::string_view text;
    std::optional<kITEM> expected;
  };
  const std::vector<Case> cases = {
      {"RUBY", kITEM::RUBY}, {"2", kITEM::RUBY},    {"+2", kITEM::RUBY},           {"99", kITEM{99}},
      {"-4", kITEM{-4}},     {"", std::nullopt},    {"ruby", std::nullopt},        {"2x", std::nullopt},
      {" 2", std::nullopt},  {"2.0", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(EnumFromString<kITEM>(text), expected) << "text \"" << text << "\"";
  }
  EXPECT_EQ(EnumFromString<kGRADE>("256"), std::nullopt);
  EXPECT_EQ(EnumFromString<kGRADE>("-1"), std::nullopt);
}

// The match goes through the name, so a source value without one, such as 10, has nothing to match
// and gives nullopt.
TEST(JsonEnum, ConvertByNameMatchesNamesNotNumbers) {
  EXPECT_EQ((EnumConvertByName<kREWARD_ITEM>(kITEM::RUBY)), kREWARD_ITEM::RUBY);
  EXPECT_EQ((EnumConvertByName<kREWARD_ITEM>(kITEM::NONE)), std::nullopt);
  EXPECT_EQ((EnumConvertByName<kREWARD_ITEM>(static_cast<kITEM>(10))), std::nullopt);
}

TEST(JsonEnum, FieldsReadFromNamesOrNumbers) {
  struct Case {
    std::string_view literal;
    std::optional<kGRADE> expected;
  };
  const std::vector<Case> cases = {
      {R"("HIGH")", kGRADE::HIGH}, {"200", kGRADE::HIGH},       {R"("200")", kGRADE::HIGH}, {"7", kGRADE{7}},
      {"1.0", kGRADE::LOW},        {R"("high")", std::nullopt}, {"256", std::nullopt},      {"-1", std::nullopt},
      {"true", std::nullopt},      {"{}", std::nullopt},
  };
  for (const auto& [literal, expected] : cases) {
    kGRADE grade{};
    Errors errors;
    const bool read = Read(boost::json::parse(literal), grade, &errors);
    EXPECT_EQ(read ? std::optional(grade) : std::nullopt, expected) << literal;
    EXPECT_EQ(read, errors.empty()) << literal;
  }
}

}  // namespace
}  // namespace host::json::test
