#pragma once

// The notices of the server-data file: publishing adds a notice to the list of each of its
// languages under a new "NOTICE_ID", withdrawing removes that id from every list. The file is
// replaced whole (a new file renamed over it), so the server, which reads it again when it
// changes, sees either the old or the new document; admin runs wait for each other on a lock.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace server::admin {

struct PublishedNotice {
  std::int64_t id = 0;
  std::vector<std::string> languages;
};

// notice_text: a JSON object with the notice's fields ("IMAGE_PATH", "AOS_URL", "IOS_URL",
// "STDT", "EDDT", "ORDER_BY_ASC", "PLATFORM") and, optionally, "LANGUAGES": the lists to add
// it to (every language of the file when absent). Throws AdminError naming what is wrong.
PublishedNotice PublishNotice(const std::filesystem::path& server_data,
                              std::string_view notice_text);

// The languages whose lists held the notice; empty when no notice has that id.
std::vector<std::string> WithdrawNotice(const std::filesystem::path& server_data, std::int64_t id);

}  // namespace server::admin
