#pragma once

// Serves the packed content folder over GET and HEAD, with ETag and byte ranges. A request
// path is a list of names of letters, digits, '_', '.' and '-', never "." or "..", and the file
// it names must lie inside the folder after links are followed.

#include "server/http/Http.h"

#include <filesystem>
#include <string_view>

namespace server {

class ContentFiles {
 public:
  explicit ContentFiles(std::filesystem::path root);

  // relative is the part of the request path below the content prefix.
  Response Serve(const Request& request, std::string_view relative) const;

 private:
  std::filesystem::path root_;
};

}  // namespace server
