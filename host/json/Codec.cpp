#include "host/json/Codec.h"

#include <fmt/format.h>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace host::json::detail {

namespace {

// 2^63 and 2^64, exactly representable, bound the doubles that convert to 64-bit integers.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

using WideInteger = std::variant<std::int64_t, std::uint64_t>;

// The number text of a value that is a number or text, for messages.
std::string Describe(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::int64:
      return std::to_string(v.get_int64());
    case boost::json::kind::uint64:
      return std::to_string(v.get_uint64());
    case boost::json::kind::double_:
      return fmt::format("{}", v.get_double());
    case boost::json::kind::string:
      return fmt::format("\"{}\"", std::string_view(v.get_string()));
    default:
      return std::string(KindName(v));
  }
}

// Expects a finite whole number. Converting a double outside the target's range is undefined
// behaviour, so the bounds are tested before each cast. The upper bounds are exclusive: 2^63
// itself does not fit the signed type and goes to the unsigned branch.
std::optional<WideInteger> IntegerOfDouble(double d) {
  if (d >= -kTwoTo63 && d < kTwoTo63) {
    return static_cast<std::int64_t>(d);
  }
  if (d >= 0 && d < kTwoTo64) {
    return static_cast<std::uint64_t>(d);
  }
  return std::nullopt;
}

// The integer v holds within [min, max], or the reason it holds none.
bool ReadInteger(const boost::json::value& v, std::int64_t min, std::uint64_t max, WideInteger& out,
                 ReadContext& context) {
  std::optional<WideInteger> integer;
  std::optional<double> real;
  switch (v.kind()) {
    case boost::json::kind::int64:
      integer = v.get_int64();
      break;
    case boost::json::kind::uint64:
      integer = v.get_uint64();
      break;
    case boost::json::kind::double_:
      real = v.get_double();
      break;
    case boost::json::kind::string: {
      const std::string_view text = LenientNumberText(v.get_string());
      if (const auto asSigned = StrictInteger(text)) {
        integer = *asSigned;
      } else if (const auto asUnsigned = StrictUnsigned(text)) {
        integer = *asUnsigned;
      } else {
        real = LenientReal(text);
        if (!real) {
          context.Fail(Describe(v) + " is not a number");
          return false;
        }
      }
      break;
    }
    default:
      context.Fail("expected an integer, got " + std::string(KindName(v)));
      return false;
  }
  if (real) {
    if (std::isfinite(*real) && std::trunc(*real) != *real) {
      context.Fail(Describe(v) + " is not an integer");
      return false;
    }
    if (std::isfinite(*real)) {
      integer = IntegerOfDouble(*real);
    }
  }
  const bool inRange =
      integer &&
      std::visit(
          [&](auto n) { return std::cmp_greater_equal(n, min) && std::cmp_less_equal(n, max); },
          *integer);
  if (!inRange) {
    context.Fail(fmt::format("{} is out of range {}..{}", Describe(v), min, max));
    return false;
  }
  out = *integer;
  return true;
}

}  // namespace

// Counts the problem even when no Errors object is attached, so failures() works without collected
// messages.
void ReadContext::Fail(std::string reason) {
  ++failures_;
  if (errors_ != nullptr) {
    errors_->Add(path_, std::move(reason));
  }
}

// Appends to the path and remembers its old length: Field("b") on "a" gives "a.b", and the Scope
// cuts it back to one character. The dot is left out at the root.
ReadContext::Scope ReadContext::Field(std::string_view name) {
  const std::size_t restore = path_.size();
  if (!path_.empty()) {
    path_ += '.';
  }
  path_ += name;
  return Scope(*this, restore);
}

ReadContext::Scope ReadContext::Index(std::size_t index) {
  const std::size_t restore = path_.size();
  path_ += fmt::format("[{}]", index);
  return Scope(*this, restore);
}

std::string_view KindName(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return "a bool";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      return "a number";
    case boost::json::kind::string:
      return "a text";
    case boost::json::kind::array:
      return "an array";
    case boost::json::kind::object:
      return "an object";
  }
  return "an unknown kind of value";
}

// Text must be exactly "true" or "false" once trimmed, so "True" and "1" as text are refused.
// Numbers are compared as doubles, which lets 1.0 count as true.
bool ReadBool(const boost::json::value& v, bool& out, ReadContext& context) {
  if (v.is_bool()) {
    out = v.get_bool();
    return true;
  }
  if (v.is_string()) {
    const std::string_view text = TrimSpaces(v.get_string());
    if (text == "true" || text == "false") {
      out = text == "true";
      return true;
    }
  }
  if (v.is_number()) {
    boost::json::error_code ignored;
    const double number = v.to_number<double>(ignored);
    if (number == 0 || number == 1) {
      out = number == 1;
      return true;
    }
  }
  context.Fail("expected true, false, 0 or 1, got " + Describe(v));
  return false;
}

bool ReadSigned(const boost::json::value& v, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context) {
  WideInteger integer;
  if (!ReadInteger(v, min, static_cast<std::uint64_t>(max), integer, context)) {
    return false;
  }
  out = std::visit([](auto n) { return static_cast<std::int64_t>(n); }, integer);
  return true;
}

bool ReadUnsigned(const boost::json::value& v, std::uint64_t max, std::uint64_t& out,
                  ReadContext& context) {
  WideInteger integer;
  // A minimum of 0 keeps negative numbers away from the unsigned cast below.
  if (!ReadInteger(v, 0, max, integer, context)) {
    return false;
  }
  out = std::visit([](auto n) { return static_cast<std::uint64_t>(n); }, integer);
  return true;
}

bool ReadFloating(const boost::json::value& v, double limit, double& out, ReadContext& context) {
  double number = 0;
  switch (v.kind()) {
    case boost::json::kind::int64:
      number = static_cast<double>(v.get_int64());
      break;
    case boost::json::kind::uint64:
      number = static_cast<double>(v.get_uint64());
      break;
    case boost::json::kind::double_:
      number = v.get_double();
      // The parser turns literals too large for a double into infinities.
      if (!std::isfinite(number)) {
        context.Fail(Describe(v) + " is out of range");
        return false;
      }
      break;
    case boost::json::kind::string: {
      // Text is how infinities and NaN are written, so it may hold them.
      const std::optional<double> parsed = LenientReal(v.get_string());
      if (!parsed) {
        context.Fail(Describe(v) + " is not a number");
        return false;
      }
      number = *parsed;
      break;
    }
    default:
      context.Fail("expected a number, got " + std::string(KindName(v)));
      return false;
  }
  if (std::isfinite(number) && std::fabs(number) >= limit) {
    context.Fail(Describe(v) + " is out of range");
    return false;
  }
  out = number;
  return true;
}

bool ReadString(const boost::json::value& v, std::string& out, ReadContext& context) {
  switch (v.kind()) {
    case boost::json::kind::string:
      out = v.get_string();
      return true;
    case boost::json::kind::bool_:
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      // Numbers and bools are taken as their JSON text, so true becomes "true". A double gets the
      // serializer's notation, which may differ from the spelling in the document.
      out = boost::json::serialize(v);
      return true;
    default:
      context.Fail("expected a text, got " + std::string(KindName(v)));
      return false;
  }
}

// The words chosen here are ones std::from_chars understands, so ReadFloating can read them back.
boost::json::value WriteDouble(double d) {
  if (std::isnan(d)) {
    return boost::json::string("NaN");
  }
  if (std::isinf(d)) {
    return boost::json::string(d > 0 ? "Infinity" : "-Infinity");
  }
  return d;
}

boost::json::value WriteFloat(float f) {
  if (!std::isfinite(f)) {
    return WriteDouble(f);
  }
  const std::string shortest = fmt::format("{}", f);
  return StrictReal(shortest).value_or(static_cast<double>(f));
}

// The result points into the object and is valid only while the object stays unchanged. The linear
// scan runs only when the exact lookup misses.
const boost::json::value* FindField(const boost::json::object& object, std::string_view name) {
  if (const boost::json::value* exact = object.if_contains(name)) {
    return exact;
  }
  const auto sameLetters = [name](std::string_view key) {
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
             // Folds ASCII letters only and ignores the locale; other bytes must match exactly.
             const auto lower = [](char c) {
               return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
             };
             return lower(a) == lower(b);
           });
  };
  for (const auto& member : object) {
    if (sameLetters(member.key())) {
      return &member.value();
    }
  }
  return nullptr;
}

}  // namespace host::json::detail
