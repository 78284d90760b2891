#pragma once

// The server-data document the operator edits (versions, notices, events), read again whenever
// the file changes. A file that cannot be read keeps the last good document in service.

#include <boost/json/object.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class ServerDataFile {
 public:
  // An empty path serves the built-in document.
  explicit ServerDataFile(std::filesystem::path path);

  // The current document (without "DT" and "ERROR"). Throws std::runtime_error only when the
  // file was never readable.
  boost::json::object Current();

  static boost::json::object BuiltIn();

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::optional<boost::json::object> document_;
  std::filesystem::file_time_type loaded_time_{};
  std::uintmax_t loaded_size_ = 0;
};

}  // namespace server
