#include "host/json/Numbers.h"

#include <charconv>
#include <system_error>

namespace host::json {
namespace {

template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<std::int64_t> StrictInteger(std::string_view text) {
  return ParseWhole<std::int64_t>(text);
}

std::optional<std::uint64_t> StrictUnsigned(std::string_view text) {
  return ParseWhole<std::uint64_t>(text);
}

std::optional<double> StrictReal(std::string_view text) {
  return ParseWhole<double>(text);
}

std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::string_view LenientNumberText(std::string_view text) {
  text = TrimSpaces(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
    text.remove_prefix(1);
  }
  return text;
}

std::optional<std::int64_t> LenientInteger(std::string_view text) {
  return ParseWhole<std::int64_t>(LenientNumberText(text));
}

std::optional<double> LenientReal(std::string_view text) {
  return ParseWhole<double>(LenientNumberText(text));
}

}  // namespace host::json
