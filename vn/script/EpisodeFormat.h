#pragma once
// The format of an episode script file. The first format is a bare JSON array of lines; a later
// format wraps them as {"FORMAT": n, "LINES": [...]}, so that a reader knows which it holds and a
// change can be migrated instead of guessed. A file newer than this game reads is refused.
#include <boost/json.hpp>
#include <string>

namespace Farlane::ScriptReader {

inline constexpr int kEPISODE_FORMAT = 1;  // the newest format this game reads

// The script's lines, or nullptr with the reason.
inline const boost::json::array* EpisodeLines(const boost::json::value& document, std::string& reason) {
  if (const boost::json::array* lines = document.if_array()) return lines;
  const boost::json::object* wrapped = document.if_object();
  if (!wrapped) {
    reason = "the script is not a JSON array of lines";
    return nullptr;
  }
  const boost::json::value* format = wrapped->if_contains("FORMAT");
  if (!format) {
    reason = "the script is not a JSON array of lines, nor an object with its FORMAT";
    return nullptr;
  }
  if (!format->is_int64() || format->as_int64() < 1) {
    reason = "FORMAT: expected the script's format number (1 or more)";
    return nullptr;
  }
  if (format->as_int64() > kEPISODE_FORMAT) {
    reason = "FORMAT: the script is written in format " + std::to_string(format->as_int64()) + "; this game reads up to format " +
             std::to_string(kEPISODE_FORMAT);
    return nullptr;
  }
  const boost::json::value* lines = wrapped->if_contains("LINES");
  if (!lines || !lines->is_array()) {
    reason = "LINES: expected the JSON array of lines";
    return nullptr;
  }
  return &lines->get_array();
}

}  // namespace Farlane::ScriptReader
