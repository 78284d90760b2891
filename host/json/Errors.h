#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host::json {

// One problem met while reading: where it is ("ITEM_DATA[3].COUNT"; empty for the whole
// document) and what is wrong with it.
struct Error {
  std::string path;
  std::string reason;

  bool operator==(const Error&) const = default;
};

// The problems of one read, in the order they were met.
class Errors {
 public:
  using const_iterator = std::vector<Error>::const_iterator;

  void Add(std::string path, std::string reason);

  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const Error& operator[](std::size_t i) const { return list_[i]; }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }
  void clear() { list_.clear(); }

  // "path: reason; path: reason"; the whole document's path shows as "(document)".
  std::string ToString() const;

 private:
  std::vector<Error> list_;
};

}  // namespace host::json
