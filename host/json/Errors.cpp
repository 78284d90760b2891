/*
 * Gathers the problems of a read in the order they are added and joins them into one text, with a
 * separator only between entries.
 */
#include "host/json/Errors.h"

namespace host::json {

void Errors::Add(std::string path, std::string reason) {
  list_.push_back(Error{std::move(path), std::move(reason)});
}

std::string Errors::ToString() const {
  std::string text;
  for (const Error& error : list_) {
    if (!text.empty()) {
      text += "; ";
    }
    text += error.path.empty() ? "(document)" : error.path;
    text += ": ";
    text += error.reason;
  }
  return text;
}

}  // namespace host::json
