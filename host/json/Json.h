#pragma once

// Reading and writing plain records by field name, with no code per record.
//
// Records are types described with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS; their public
// members (those of described bases first) are the fields. Reading is forgiving so that data
// files written by hand or by older tools still load:
// - a missing key, or a null, leaves the field's default; unknown keys are ignored; a key that
//   matches no field exactly may match one that differs only in letter case;
// - numbers are taken from numbers or from their text ("3"), an integer field takes 3.0 but not
//   3.5, a bool takes true/false/0/1, a text field takes a number or bool as its JSON text;
// - a value that cannot fit (an object for an integer, 300 for a uint8_t) is reported with its
//   path, the field keeps its default, and reading goes on with the rest.
// Integers travel as 64-bit integers, never through double.

#include "host/json/Codec.h"
#include "host/json/Enum.h"
#include "host/json/Errors.h"
#include "host/json/OrderedMap.h"

#include <boost/describe.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace host::json {

// Parses JSON text. Comments, trailing commas and a leading UTF-8 byte order mark are
// accepted. On a syntax error returns nullopt and records the line and column.
std::optional<boost::json::value> Parse(std::string_view text, Errors* errors = nullptr);

// Reads v into out, which keeps whatever v does not set. Returns true when nothing was wrong.
template <class T>
bool Read(const boost::json::value& v, T& out, Errors* errors = nullptr) {
  detail::ReadContext context(errors);
  detail::Codec<T>::Read(v, out, context);
  return context.failures() == 0;
}

template <class T>
bool ReadText(std::string_view text, T& out, Errors* errors = nullptr) {
  const std::optional<boost::json::value> document = Parse(text, errors);
  return document && Read(*document, out, errors);
}

// The value read from text; a default T when anything was wrong, so the caller gets either
// the whole document or none of it.
template <class T>
T FromText(std::string_view text, Errors* errors = nullptr) {
  T out{};
  if (!ReadText(text, out, errors)) {
    return T{};
  }
  return out;
}

template <class T>
boost::json::value Write(const T& v, const WriteOptions& options = {}) {
  return detail::Codec<T>::Write(v, options);
}

template <class T>
std::string ToText(const T& v, const WriteOptions& options = {}) {
  return boost::json::serialize(Write(v, options));
}

}  // namespace host::json
