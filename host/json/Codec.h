#pragma once

// How each supported type is read from and written to a JSON value. Include Json.h, not this.

#include "host/json/Enum.h"
#include "host/json/Errors.h"
#include "host/json/Numbers.h"
#include "host/json/OrderedMap.h"

#include <boost/core/type_name.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace host::json {

// Handed down unchanged through nested writes, so one setting covers values and map keys at every
// depth.
struct WriteOptions {
  // Enumerations are written as their member name; false writes the number instead.
  bool enumsAsNames = true;
};

// Types described with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS.
template <class T>
concept DescribedRecord = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

namespace detail {

// Where the reader is in the document, and the count of problems it has met so far.
class ReadContext {
 public:
  // errors may be null, in which case failures are only counted. The object is not owned and must
  // outlive the context.
  explicit ReadContext(Errors* errors) : errors_(errors) {}

  void Fail(std::string reason);
  std::size_t failures() const { return failures_; }

  // Restores the path when the reader leaves the field or element.
  class [[nodiscard]] Scope {
   public:
    // restoreLength is the path's length before the step was added. Scopes must end in the reverse
    // order of their creation, which block-local variables ensure.
    Scope(ReadContext& context, std::size_t restoreLength)
        : context_(context), restoreLength_(restoreLength) {}
    // A copy would run the destructor a second time, resizing a path that may have changed since.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { context_.path_.resize(restoreLength_); }

   private:
    ReadContext& context_;
    std::size_t restoreLength_;
  };

  // Keep the result in a named variable for as long as the field or element is being read. A
  // discarded temporary would take the step off the path at once.
  Scope Field(std::string_view name);
  Scope Index(std::size_t index);

 private:
  Errors* errors_;
  std::string path_;
  std::size_t failures_ = 0;
};

// The phrase includes its article so that it fits straight into messages such as "expected an
// array, got a number".
std::string_view KindName(const boost::json::value& v);

// Each returns whether the value was taken; on a problem it records it and leaves `out` alone.
bool ReadBool(const boost::json::value& v, bool& out, ReadContext& context);
bool ReadSigned(const boost::json::value& v, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context);
bool ReadUnsigned(const boost::json::value& v, std::uint64_t max, std::uint64_t& out,
                  ReadContext& context);
// Finite numbers must be smaller in magnitude than `limit`.
bool ReadFloating(const boost::json::value& v, double limit, double& out, ReadContext& context);
bool ReadString(const boost::json::value& v, std::string& out, ReadContext& context);

boost::json::value WriteDouble(double d);
// Through the float's shortest decimal text, so 0.1f is written as 0.1.
boost::json::value WriteFloat(float f);

// The field spelled exactly `name`, else the first whose spelling differs only in letter case.
const boost::json::value* FindField(const boost::json::object& object, std::string_view name);

// Depends on a template parameter, so the static_assert using it fires only when the primary
// template is instantiated, not when it is merely parsed.
template <class>
inline constexpr bool kAlwaysFalse = false;

// The fallback for types without a specialization. A specialization supplies a static Read, which
// returns whether out was taken, and a static Write. A new constrained one must not match a type
// that another already covers, or the choice becomes ambiguous.
template <class T>
struct Codec {
  static_assert(kAlwaysFalse<T>, "host::json cannot read or write this type");
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reads a field or element. A null counts as absent except where null means something.
template <class T>
bool ReadValue(const boost::json::value& v, T& out, ReadContext& context) {
  // For most types null returns false without a recorded failure and out keeps its value. An
  // optional needs to see the null to become empty, and a raw JSON value stores it.
  if constexpr (!IsOptional<T>::value && !std::is_same_v<T, boost::json::value>) {
    if (v.is_null()) {
      return false;
    }
  }
  return Codec<T>::Read(v, out, context);
}

template <class T>
boost::json::value WriteValue(const T& v, const WriteOptions& options) {
  return Codec<T>::Write(v, options);
}

template <>
struct Codec<bool> {
  static bool Read(const boost::json::value& v, bool& out, ReadContext& context) {
    return ReadBool(v, out, context);
  }
  static boost::json::value Write(bool b, const WriteOptions&) { return b; }
};

// std::integral includes bool, which is excluded here so that it keeps its own codec and is
// refused as a map key. Character types do count, so a char value is written as its number.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

template <Integer T>
struct Codec<T> {
  static bool Read(const boost::json::value& v, T& out, ReadContext& context) {
    if constexpr (std::is_signed_v<T>) {
      std::int64_t wide = 0;
      // The limits of T are checked while the value is still 64 bits wide, so the cast below loses
      // nothing. For an 8-bit signed T, 300 is refused against 127 instead of wrapping to 44.
      if (!ReadSigned(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide,
                      context)) {
        return false;
      }
      out = static_cast<T>(wide);
    } else {
      std::uint64_t wide = 0;
      if (!ReadUnsigned(v, std::numeric_limits<T>::max(), wide, context)) {
        return false;
      }
      out = static_cast<T>(wide);
    }
    return true;
  }
  static boost::json::value Write(T n, const WriteOptions&) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<std::int64_t>(n);
    } else {
      return static_cast<std::uint64_t>(n);
    }
  }
};

template <std::floating_point T>
struct Codec<T> {
  static bool Read(const boost::json::value& v, T& out, ReadContext& context) {
    // Halfway between the largest float and 2^128: anything below rounds to a finite float.
    constexpr double kFloatLimit = 0x1.ffffffp+127;
    constexpr double kLimit =
        std::is_same_v<T, float> ? kFloatLimit : std::numeric_limits<double>::infinity();
    double wide = 0;
    if (!ReadFloating(v, kLimit, wide, context)) {
      return false;
    }
    out = static_cast<T>(wide);
    return true;
  }
  static boost::json::value Write(T n, const WriteOptions&) {
    if constexpr (std::is_same_v<T, float>) {
      return WriteFloat(n);
    } else {
      return WriteDouble(static_cast<double>(n));
    }
  }
};

template <>
struct Codec<std::string> {
  static bool Read(const boost::json::value& v, std::string& out, ReadContext& context) {
    return ReadString(v, out, context);
  }
  static boost::json::value Write(const std::string& s, const WriteOptions&) {
    return boost::json::string(s);
  }
};

template <>
struct Codec<boost::json::value> {
  static bool Read(const boost::json::value& v, boost::json::value& out, ReadContext&) {
    out = v;
    return true;
  }
  static boost::json::value Write(const boost::json::value& v, const WriteOptions&) { return v; }
};

template <DescribedEnum E>
struct Codec<E> {
  using Underlying = std::underlying_type_t<E>;

  static bool Read(const boost::json::value& v, E& out, ReadContext& context) {
    // Text is looked up as a member name and never goes on to the number path below, whatever the
    // lookup says.
    if (v.is_string()) {
      const std::string_view text = v.get_string();
      const std::optional<E> found = EnumFromString<E>(text);
      if (!found) {
        context.Fail("\"" + std::string(text) + "\" is not a member of " +
                     boost::core::type_name<E>());
        return false;
      }
      out = *found;
      return true;
    }
    if (!v.is_number()) {
      context.Fail("expected a member name or a number, got " + std::string(KindName(v)));
      return false;
    }
    // A number need only fit the underlying type. It is not compared with the described members,
    // so a value without a name is kept.
    Underlying number{};
    if (!Codec<Underlying>::Read(v, number, context)) {
      return false;
    }
    out = static_cast<E>(number);
    return true;
  }

  static boost::json::value Write(E e, const WriteOptions& options) {
    const std::string_view name = options.enumsAsNames ? EnumName(e) : std::string_view();
    // An empty name means either that names are switched off or that the value has none; both are
    // written as the number.
    if (!name.empty()) {
      return boost::json::string(name);
    }
    return Codec<Underlying>::Write(static_cast<Underlying>(e), options);
  }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
  static bool Read(const boost::json::value& v, std::vector<T, A>& out, ReadContext& context) {
    if (!v.is_array()) {
      context.Fail("expected an array, got " + std::string(KindName(v)));
      return false;
    }
    const boost::json::array& array = v.get_array();
    std::vector<T, A> elements;
    elements.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      const ReadContext::Scope scope = context.Index(i);
      // A bad element keeps its default so that the indexes of the others do not move.
      T element{};
      ReadValue(array[i], element, context);
      elements.push_back(std::move(element));
    }
    out = std::move(elements);
    return true;
  }
  static boost::json::value Write(const std::vector<T, A>& elements, const WriteOptions& options) {
    boost::json::array array;
    array.reserve(elements.size());
    for (const auto& element : elements) {
      array.push_back(WriteValue<T>(element, options));
    }
    return array;
  }
};

// Map keys are object member names: text, a decimal integer or an enumeration member.
template <class K>
struct KeyCodec {
  static_assert(kAlwaysFalse<K>, "host::json map keys must be text, integers or enumerations");
};

template <>
struct KeyCodec<std::string> {
  static std::optional<std::string> FromText(std::string_view text) { return std::string(text); }
  static std::string ToText(const std::string& key, const WriteOptions&) { return key; }
};

template <Integer K>
struct KeyCodec<K> {
  static std::optional<K> FromText(std::string_view text) {
    if constexpr (std::is_signed_v<K>) {
      const std::optional<std::int64_t> wide = StrictInteger(text);
      if (!wide || !std::in_range<K>(*wide)) {
        return std::nullopt;
      }
      return static_cast<K>(*wide);
    } else {
      const std::optional<std::uint64_t> wide = StrictUnsigned(text);
      if (!wide || !std::in_range<K>(*wide)) {
        return std::nullopt;
      }
      return static_cast<K>(*wide);
    }
  }
  static std::string ToText(K key, const WriteOptions&) { return std::to_string(key); }
};

template <DescribedEnum K>
struct KeyCodec<K> {
  static std::optional<K> FromText(std::string_view text) { return EnumFromString<K>(text); }
  static std::string ToText(K key, const WriteOptions& options) {
    const std::string_view name = options.enumsAsNames ? EnumName(key) : std::string_view();
    // Without a name the key is written as the decimal number of its underlying value.
    return name.empty() ? std::to_string(static_cast<std::underlying_type_t<K>>(key))
                        : std::string(name);
  }
};

// Reads a JSON object into a fresh map. An entry whose key does not convert is reported and
// left out; an entry with a bad value is reported and kept with a default value, as in arrays.
template <class Map>
bool ReadMap(const boost::json::value& v, Map& out, ReadContext& context) {
  using Key = typename Map::key_type;
  using Mapped = typename Map::mapped_type;
  if (!v.is_object()) {
    context.Fail("expected an object, got " + std::string(KindName(v)));
    return false;
  }
  Map entries;
  for (const auto& member : v.get_object()) {
    const ReadContext::Scope scope = context.Field(member.key());
    const std::optional<Key> key = KeyCodec<Key>::FromText(member.key());
    if (!key) {
      context.Fail("the key is not " +
                   std::string(std::is_enum_v<Key> ? "a member of " + boost::core::type_name<Key>()
                                                   : "an integer in range"));
      continue;
    }
    Mapped mapped{};
    ReadValue(member.value(), mapped, context);
    entries.insert_or_assign(*key, std::move(mapped));
  }
  out = std::move(entries);
  return true;
}

template <class Map>
boost::json::value WriteMap(const Map& entries, const WriteOptions& options) {
  using Key = typename Map::key_type;
  using Mapped = typename Map::mapped_type;
  boost::json::object object;
  object.reserve(entries.size());
  // boost::json::object keeps insertion order, so the members come out in the map's iteration
  // order.
  for (const auto& [key, mapped] : entries) {
    object.insert_or_assign(KeyCodec<Key>::ToText(key, options),
                            WriteValue<Mapped>(mapped, options));
  }
  return object;
}

template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> {
  static bool Read(const boost::json::value& v, std::map<K, V, C, A>& out, ReadContext& context) {
    return ReadMap(v, out, context);
  }
  static boost::json::value Write(const std::map<K, V, C, A>& entries,
                                  const WriteOptions& options) {
    return WriteMap(entries, options);
  }
};

template <class K, class V>
struct Codec<OrderedMap<K, V>> {
  static bool Read(const boost::json::value& v, OrderedMap<K, V>& out, ReadContext& context) {
    return ReadMap(v, out, context);
  }
  static boost::json::value Write(const OrderedMap<K, V>& entries, const WriteOptions& options) {
    return WriteMap(entries, options);
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static bool Read(const boost::json::value& v, std::optional<T>& out, ReadContext& context) {
    // An explicit null empties the optional and counts as read. A field missing from a record
    // never gets here, so its optional keeps what it held.
    if (v.is_null()) {
      out.reset();
      return true;
    }
    // Reads into a fresh value, so a failure leaves out alone. For an optional record, fields
    // missing from the JSON therefore get the defaults of T, not what out held before.
    T value{};
    if (!ReadValue(v, value, context)) {
      return false;
    }
    out = std::move(value);
    return true;
  }
  static boost::json::value Write(const std::optional<T>& v, const WriteOptions& options) {
    return v ? WriteValue<T>(*v, options) : boost::json::value(nullptr);
  }
};

template <DescribedRecord T>
struct Codec<T> {
  using Members = boost::describe::describe_members<T, boost::describe::mod_public |
                                                           boost::describe::mod_inherited>;

  static bool Read(const boost::json::value& v, T& out, ReadContext& context) {
    if (!v.is_object()) {
      context.Fail("expected an object, got " + std::string(KindName(v)));
      return false;
    }
    const boost::json::object& object = v.get_object();
    // The loop runs over the members of T, not the fields of the JSON, so unknown fields are
    // ignored without a failure and missing ones leave their member as it was.
    boost::mp11::mp_for_each<Members>([&](auto member) {
      if (const boost::json::value* field = FindField(object, member.name)) {
        // The path uses the member's own name, even when the document spells it in other letter
        // case.
        const ReadContext::Scope scope = context.Field(member.name);
        // Reads in place, so a nested record is merged into its current values while a vector or
        // map is replaced whole. A bad field is recorded, its member stays as it was and the
        // remaining members are still read.
        ReadValue(*field, out.*member.pointer, context);
      }
    });
    return true;
  }

  static boost::json::value Write(const T& record, const WriteOptions& options) {
    boost::json::object object;
    boost::mp11::mp_for_each<Members>([&](auto member) {
      using Field = std::remove_cvref_t<decltype(record.*member.pointer)>;
      // Field is the member's type without reference or const, as the Codec specializations match
      // only plain types.
      object.insert_or_assign(member.name, WriteValue<Field>(record.*member.pointer, options));
    });
    return object;
  }
};

}  // namespace detail
}  // namespace host::json
