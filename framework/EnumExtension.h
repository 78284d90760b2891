#pragma once

#include "host/json/Enum.h"

#include <optional>
#include <string_view>

namespace Farlane {

// Conversions into an enumeration T described with BOOST_DESCRIBE_ENUM. nullopt is the error
// case: a sender must use names and numbers the receiving enumeration has.
class EnumExtension {
 public:
  EnumExtension() = delete;

  // T's member with the same name as value's member (how a notification reaches a layer that
  // has its own enumeration); nullopt when value has no name or T lacks it.
  template <host::json::DescribedEnum T, host::json::DescribedEnum E>
  static std::optional<T> Parse(E value) {
    return host::json::EnumConvertByName<T>(value);
  }

  // The value with this number, named or not: a number's decimal text names no member, so
  // going through it accepts any number that fits T.
  template <host::json::DescribedEnum T>
  static std::optional<T> Parse(int value) {
    return host::json::EnumFromNumber<T>(value);
  }

  // A member name, or a decimal number that fits T.
  template <host::json::DescribedEnum T>
  static std::optional<T> Parse(std::string_view text) {
    return host::json::EnumFromString<T>(text);
  }

  template <host::json::DescribedEnum T>
  static bool IsDefined(int value) {
    return host::json::EnumIsDefined<T>(value);
  }
};

}  // namespace Farlane
