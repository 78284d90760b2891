/*
 * Finds keys repeated within one JSON object by running Boost.JSON's event parser over the text,
 * without building a document. KeyHandler keeps a stack with one Frame per open array or object:
 * begin and end events push and pop, values advance the count of an enclosing array, and each key
 * is checked against the set of the innermost object. FindDuplicateKeys runs the parser and takes
 * the collected list from its handler.
 */
#include "tools/common/JsonKeys.h"

#include <boost/json/basic_parser_impl.hpp>

#include <set>

namespace tools {
namespace {

class KeyHandler {
 public:
  // Converted to std::size_t, -1 is the largest value, so these set no practical limit.
  static constexpr std::size_t max_array_size = -1;
  static constexpr std::size_t max_object_size = -1;
  static constexpr std::size_t max_string_size = -1;
  static constexpr std::size_t max_key_size = -1;
  using error_code = boost::json::error_code;
  using string_view = boost::json::string_view;

  std::vector<DuplicateKey> duplicates;

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_array_begin(error_code&) {
    // Counted before the push, so that the new array is an element of its parent and not of
    // itself.
    BeginValue();
    m_Frames.push_back({true, 0, {}, {}});
    return true;
  }
  bool on_array_end(std::size_t, error_code&) {
    m_Frames.pop_back();
    return true;
  }
  bool on_object_begin(error_code&) {
    BeginValue();
    m_Frames.push_back({false, 0, {}, {}});
    return true;
  }
  bool on_object_end(std::size_t, error_code&) {
    m_Frames.pop_back();
    return true;
  }
  bool on_string_part(string_view, std::size_t, error_code&) { return true; }
  bool on_string(string_view, std::size_t, error_code&) { return Scalar(); }
  // The parser may deliver a key in pieces; they gather in m_Key until on_key brings the last one.
  bool on_key_part(string_view s, std::size_t, error_code&) {
    m_Key.append(s.data(), s.size());
    return true;
  }
  bool on_key(string_view s, std::size_t, error_code&) {
    m_Key.append(s.data(), s.size());
    Frame& frame = m_Frames.back();
    // The first occurrence is not recorded, each later one is: a key written three times gives two
    // entries.
    if (!frame.keys.insert(m_Key).second) duplicates.push_back({PathOfTop(), m_Key});
    frame.key = std::move(m_Key);
    // A moved-from string has no specified content, and the next key must start empty.
    m_Key.clear();
    return true;
  }
  bool on_number_part(string_view, error_code&) { return true; }
  bool on_int64(std::int64_t, string_view, error_code&) { return Scalar(); }
  bool on_uint64(std::uint64_t, string_view, error_code&) { return Scalar(); }
  bool on_double(double, string_view, error_code&) { return Scalar(); }
  bool on_bool(bool, error_code&) { return Scalar(); }
  bool on_null(error_code&) { return Scalar(); }
  bool on_comment_part(string_view, error_code&) { return true; }
  bool on_comment(string_view, error_code&) { return true; }

 private:
  struct Frame {
    bool array;
    std::size_t count;  // values begun so far, in an array
    std::string key;    // the key being read, in an object
    std::set<std::string> keys;
  };

  // Only arrays count; a value in an object is already identified by the frame's key.
  void BeginValue() {
    if (!m_Frames.empty() && m_Frames.back().array) ++m_Frames.back().count;
  }
  bool Scalar() {
    BeginValue();
    return true;
  }
  // The path of the innermost object, as its parents name it.
  std::string PathOfTop() const {
    std::string path;
    // Stops before the top frame, which is the object being named. In
    // [{"A":1},{"B":{"C":1,"C":2}}] the second "C" finds the array at count 2 and the outer object
    // at key "B", giving "[1].B".
    for (std::size_t i = 0; i + 1 < m_Frames.size(); ++i) {
      const Frame& frame = m_Frames[i];
      if (frame.array) {
        path += '[' + std::to_string(frame.count - 1) + ']';
      } else {
        if (!path.empty()) path += '.';
        path += frame.key;
      }
    }
    return path;
  }

  std::vector<Frame> m_Frames;
  std::string m_Key;
};

}  // namespace

std::vector<DuplicateKey> FindDuplicateKeys(std::string_view text) {
  // The parser would report a UTF-8 byte order mark as a syntax error.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  boost::json::parse_options options;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  boost::json::basic_parser<KeyHandler> parser(options);
  boost::json::error_code ec;
  // The false says that no more text follows, so a document cut short sets `ec`.
  parser.write_some(false, text.data(), text.size(), ec);
  // Duplicates found before the syntax error are dropped too.
  if (ec) return {};
  return std::move(parser.handler().duplicates);
}

}  // namespace tools
