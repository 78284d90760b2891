#pragma once
// The two ways this code reads a number written as text. Strict, for keys and codes that must be
// exactly one integer ("304", "-2", "0042"): an optional '-' and decimal digits, nothing else.
// Lenient, for record fields that may have been written by hand: spaces around the number and a
// leading '+' are allowed as well.
#include <cstdint>
#include <optional>
#include <string_view>

namespace host::json {

std::optional<std::int64_t> StrictInteger(std::string_view text);
std::optional<std::uint64_t> StrictUnsigned(std::string_view text);
std::optional<double> StrictReal(std::string_view text);

// `text` without the spaces, tabs and line breaks around it.
std::string_view TrimSpaces(std::string_view text);

// The text the lenient readers parse: `text` without surrounding spaces and one leading '+'.
std::string_view LenientNumberText(std::string_view text);
std::optional<std::int64_t> LenientInteger(std::string_view text);
std::optional<double> LenientReal(std::string_view text);

}  // namespace host::json
