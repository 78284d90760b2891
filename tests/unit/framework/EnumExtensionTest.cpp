#include "framework/EnumExtension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Farlane {
namespace {

enum class kSENDER { OPEN = 1, CLOSE = 2, ONLY_HERE = 3 };
// The description supplies the names that Parse matches, so an enumerator added above must be
// listed here too.
BOOST_DESCRIBE_ENUM(kSENDER, OPEN, CLOSE, ONLY_HERE)

// The receiving layer's own enumeration: the same names, other numbers.
enum class kLAYER_MESSAGE { CLOSE = 10, OPEN = 20 };
BOOST_DESCRIBE_ENUM(kLAYER_MESSAGE, CLOSE, OPEN)

enum class kSMALL : std::uint8_t { LOW = 1, HIGH = 255 };
// The one-byte underlying type gives the range tests their bounds, 0 to 255.
BOOST_DESCRIBE_ENUM(kSMALL, LOW, HIGH)

TEST(EnumExtension, ParseAnotherEnumerationByName) {
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(kSENDER::OPEN), kLAYER_MESSAGE::OPEN);
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(kSENDER::CLOSE), kLAYER_MESSAGE::CLOSE);
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(kSENDER::ONLY_HERE), std::nullopt);
  // 10 is CLOSE in kLAYER_MESSAGE but has no name in kSENDER.
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(static_cast<kSENDER>(10)), std::nullopt)
      << "a value without a name must not pass by its number";
}

TEST(EnumExtension, ParseANumberAcceptsAnyThatFits) {
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(10), kLAYER_MESSAGE::CLOSE);
  // 11 has no enumerator, yet it is kept because it fits.
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(11), kLAYER_MESSAGE{11});
  EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(-3), kLAYER_MESSAGE{-3});
  EXPECT_EQ(EnumExtension::Parse<kSMALL>(255), kSMALL::HIGH);
  EXPECT_EQ(EnumExtension::Parse<kSMALL>(256), std::nullopt);
  EXPECT_EQ(EnumExtension::Parse<kSMALL>(-1), std::nullopt);
}

TEST(EnumExtension, ParseTextTakesANameOrANumber) {
  struct Case {
    std::string_view text;
    std::optional<kLAYER_MESSAGE> expected;
  };
  const std::vector<Case> cases = {
      {"OPEN", kLAYER_MESSAGE::OPEN}, {"20", kLAYER_MESSAGE::OPEN}, {"7", kLAYER_MESSAGE{7}}, {"open", std::nullopt},
      {"ONLY_HERE", std::nullopt},    {"", std::nullopt},           {"20x", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(EnumExtension::Parse<kLAYER_MESSAGE>(text), expected) << text;
  }
}

TEST(EnumExtension, IsDefined) {
  EXPECT_TRUE(EnumExtension::IsDefined<kLAYER_MESSAGE>(20));
  EXPECT_FALSE(EnumExtension::IsDefined<kLAYER_MESSAGE>(2));
  // 257 cut down to one byte would be 1, which is LOW, so the range must be checked before the
  // cast.
  EXPECT_FALSE(EnumExtension::IsDefined<kSMALL>(1 + 256));
}

}  // namespace
}  // namespace Farlane
