#include "host/json/Json.h"

#include <fmt/format.h>
#include <boost/json/parse_options.hpp>
#include <boost/json/stream_parser.hpp>

#include <algorithm>

namespace host::json {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lastNewline = before.rfind('\n');
  return TextPosition{
      .line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1,
      .column = lastNewline == std::string_view::npos ? offset + 1 : offset - lastNewline,
  };
}

}  // namespace

std::optional<boost::json::value> Parse(std::string_view text, Errors* errors) {
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  boost::json::parse_options options;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  boost::json::stream_parser parser({}, options);
  boost::system::error_code ec;
  const std::size_t consumed = parser.write(text.data(), text.size(), ec);
  if (!ec) {
    parser.finish(ec);
  }
  if (ec) {
    if (errors != nullptr) {
      const TextPosition at = PositionOf(text, consumed);
      errors->Add("", fmt::format("JSON syntax error at line {}, column {}: {}", at.line, at.column,
                                  ec.message()));
    }
    return std::nullopt;
  }
  return parser.release();
}

}  // namespace host::json
