#pragma once

// Enumerations described with BOOST_DESCRIBE_ENUM or BOOST_DESCRIBE_NESTED_ENUM, by member
// name and by number.

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace host::json {

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// The name of the first member with e's value; "" when no member has it.
template <DescribedEnum E>
std::string_view EnumName(E e) {
  std::string_view name;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto member) {
    if (name.empty() && member.value == e) {
      name = member.name;
    }
  });
  return name;
}

// The member spelled exactly `name` (case matters).
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  std::optional<E> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto member) {
    if (!found && name == member.name) {
      found = member.value;
    }
  });
  return found;
}

// Whether some member of E has this number.
template <DescribedEnum E>
bool EnumIsDefined(long long value) {
  bool defined = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto member) {
    defined =
        defined || std::cmp_equal(static_cast<std::underlying_type_t<E>>(member.value), value);
  });
  return defined;
}

// The value with this number, whether or not a member has it; nullopt when the number does
// not fit E's underlying type.
template <DescribedEnum E>
std::optional<E> EnumFromNumber(long long value) {
  using Underlying = std::underlying_type_t<E>;
  if (!std::in_range<Underlying>(value)) {
    return std::nullopt;
  }
  return static_cast<E>(static_cast<Underlying>(value));
}

namespace detail {

// Whole-text decimal integer with an optional sign, in the range of E's underlying type.
template <DescribedEnum E>
std::optional<E> EnumFromDecimal(std::string_view text) {
  using Underlying = std::underlying_type_t<E>;
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
    text.remove_prefix(1);
  }
  using Wide = std::conditional_t<std::is_signed_v<Underlying>, long long, unsigned long long>;
  Wide wide{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
      !std::in_range<Underlying>(wide)) {
    return std::nullopt;
  }
  return static_cast<E>(static_cast<Underlying>(wide));
}

}  // namespace detail

// A member name, or else a decimal number (any number that fits, named or not).
template <DescribedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
  if (std::optional<E> named = EnumFromName<E>(text)) {
    return named;
  }
  return detail::EnumFromDecimal<E>(text);
}

// The member of To named like v's member; nullopt when v has no name or To lacks it.
template <DescribedEnum To, DescribedEnum From>
std::optional<To> EnumConvertByName(From v) {
  const std::string_view name = EnumName(v);
  if (name.empty()) {
    return std::nullopt;
  }
  return EnumFromName<To>(name);
}

}  // namespace host::json
