#pragma once
// Which notices of the server data count, and which the player has not seen: a notice's picture
// is kept in the data folder once shown, so a valid notice without its kept file is new.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "data/ServerData.h"

namespace notice {

// For this platform, and now inside its dates (both 0: always).
bool IsValid(const NoticeData& notice, std::int64_t nowMs);
// The kept file of a notice picture: its name is the picture's name without ".png", in the data
// folder. Nothing for an address whose name could leave that folder or is not a PNG's.
std::optional<std::filesystem::path> GetNoticeLocalPath(std::string_view imagePath);
bool IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t nowMs);

}  // namespace notice
