#pragma once
// Writes a zip the same way every time for the same entries: entries sorted by name, one fixed
// modification time, deflate at one fixed level. Packing unchanged content twice therefore
// gives the same bytes, and so the same bundle hash, and devices download nothing new.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Packed content is served to anyone: readable by all, written by its owner.
inline constexpr std::filesystem::perms kPublishedFile = std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write |
                                                         std::filesystem::perms::group_read | std::filesystem::perms::others_read;

struct ZipEntry {
  std::string name;
  std::string bytes;
};

// Writes `file`; false, with the reason in `error`, on failure.
bool WriteDeterministicZip(const std::filesystem::path& file, std::vector<ZipEntry> entries, std::string* error);

}  // namespace tools
