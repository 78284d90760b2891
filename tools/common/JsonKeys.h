#pragma once
// Duplicate keys of JSON objects. Parsed documents keep only one value per key, so a key
// written twice in a table by hand would silently lose a value; this finds them in the text.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct DuplicateKey {
  std::string path;  // of the object holding the key: "[3].SCRIPT", empty for the document
  std::string key;
};

// The duplicate keys in `text`, in document order. Text that is not JSON gives none (the
// caller reports the syntax error from its own parse).
std::vector<DuplicateKey> FindDuplicateKeys(std::string_view text);

}  // namespace tools
