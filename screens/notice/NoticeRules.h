#pragma once
// Which notices of the server data count, and which the player has not seen: a notice's picture
// is kept in the data folder once shown, so a valid notice without its kept file is new. The
// kept files are named by a hash of the picture's address, never by the address itself.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ServerData.h"

namespace notice {

// The largest notice picture kept or shown, in pixels on each side.
inline constexpr int kMAX_PICTURE_SIDE = 4096;

// For this platform, and now inside its dates (both 0: always).
bool IsValid(const NoticeData& notice, std::int64_t nowMs);
// The kept file of a notice picture: "notice_" and a hash of the address, in the data folder;
// the picture itself lies beside it with "_IMAGE" appended. Nothing for an address that does
// not name a PNG picture.
std::optional<std::filesystem::path> GetNoticeLocalPath(std::string_view imagePath);
bool IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t nowMs);

// The width and height a PNG's header gives; nothing for bytes that are not a PNG or a picture
// larger than kMAX_PICTURE_SIDE on a side.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes);

struct KeptPicture {
  int width = 0;
  int height = 0;
  std::string png;
};
// The kept picture; nothing when there is none or the kept files are damaged (then the picture
// is downloaded again).
std::optional<KeptPicture> ReadKept(const std::filesystem::path& kept);
// Keeps the picture; false, with the reason in `error`, when it cannot be written.
bool WriteKept(const std::filesystem::path& kept, const KeptPicture& picture, std::string* error);

}  // namespace notice
