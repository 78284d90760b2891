// The strict and the lenient reading of a number written as text.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "host/json/Numbers.h"

namespace {

struct Case {
  std::string_view text;
  std::optional<std::int64_t> strict;
  std::optional<std::int64_t> lenient;
};

TEST(Numbers, StrictTakesOnlyDigitsWhileLenientAllowsSpacesAndAPlus) {
  const Case cases[] = {
      {"304", 304, 304},
      {"-2", -2, -2},
      {"0042", 42, 42},
      {"9223372036854775807", INT64_MAX, INT64_MAX},
      {"9223372036854775808", std::nullopt, std::nullopt},  // past int64
      {" 7 ", std::nullopt, 7},
      {"+7", std::nullopt, 7},
      {"+-7", std::nullopt, std::nullopt},
      {"7x", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::json::StrictInteger(c.text), c.strict) << '"' << c.text << '"';
    EXPECT_EQ(host::json::LenientInteger(c.text), c.lenient) << '"' << c.text << '"';
  }
  EXPECT_EQ(host::json::LenientReal(" +1.5"), 1.5);
  EXPECT_EQ(host::json::StrictReal(" 1.5"), std::nullopt);
}

}  // namespace
