#include "screens/notice/NoticeRules.h"

#include <algorithm>

#include "content/BundleHash.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/json/Json.h"

namespace notice {

namespace {

constexpr std::string_view kPICTURE_SUFFIX = "_IMAGE";

std::filesystem::path PictureOf(const std::filesystem::path& kept) {
  return kept.parent_path() / (kept.filename().string() + std::string(kPICTURE_SUFFIX));
}

}  // namespace

bool IsValid(const NoticeData& notice, std::int64_t nowMs) {
  if (!notice.PLATFORM.empty() && notice.PLATFORM != "AOS") return false;
  if (notice.STDT == 0 && notice.EDDT == 0) return true;
  return notice.STDT != 0 && notice.EDDT != 0 && notice.STDT < nowMs && nowMs < notice.EDDT;
}

std::optional<std::filesystem::path> GetNoticeLocalPath(std::string_view imagePath) {
  // The last part of the address, without a query, must name a PNG.
  std::string_view name = imagePath.substr(0, imagePath.find_first_of("?#"));
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  constexpr std::string_view kPNG = ".png";
  if (name.size() <= kPNG.size() || !name.ends_with(kPNG)) return std::nullopt;
  // The address comes from the server: only its hash names a file.
  return host::Files::SafeJoin(host::Files::PersistentDir(), "notice_" + content::ToHex(content::HashBytes(imagePath)));
}

bool IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t nowMs) {
  return std::any_of(notices.begin(), notices.end(), [nowMs](const NoticeData& n) {
    if (!IsValid(n, nowMs)) return false;
    const std::optional<std::filesystem::path> kept = GetNoticeLocalPath(n.IMAGE_PATH);
    std::error_code error;
    return !kept || !std::filesystem::exists(*kept, error);
  });
}

std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
  constexpr std::string_view kSIGNATURE = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || !bytes.starts_with(kSIGNATURE) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t width = word(16), height = word(20);
  if (width == 0 || height == 0 || width > kMAX_PICTURE_SIDE || height > kMAX_PICTURE_SIDE) return std::nullopt;
  return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<KeptPicture> ReadKept(const std::filesystem::path& kept) {
  std::error_code exists;
  if (!std::filesystem::exists(kept, exists)) return std::nullopt;
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(kept, &error);
  NoticeFileData file;
  if (!text || !host::json::ReadText(*text, file)) {
    host::log::Warn("notice: the kept picture '{}' is damaged ({}); it is downloaded again", kept.filename().string(),
                    error.empty() ? "not a picture record" : error);
    return std::nullopt;
  }
  // The picture lies beside its record; the path the record names is not followed.
  std::optional<std::string> png = host::Files::ReadFile(PictureOf(kept), &error);
  const std::optional<std::pair<int, int>> size = png ? PngSize(*png) : std::nullopt;
  if (!size || size->first != file.WIDTH || size->second != file.HEIGHT) {
    host::log::Warn("notice: the kept picture of '{}' is missing or damaged; it is downloaded again", kept.filename().string());
    return std::nullopt;
  }
  return KeptPicture{file.WIDTH, file.HEIGHT, std::move(*png)};
}

bool WriteKept(const std::filesystem::path& kept, const KeptPicture& picture, std::string* error) {
  const std::filesystem::path image = PictureOf(kept);
  NoticeFileData file;
  file.WIDTH = picture.width;
  file.HEIGHT = picture.height;
  file.IMAGE_PATH = image.string();
  // The picture first: a record is only ever written beside a whole picture.
  return host::Files::WriteFileAtomic(image, picture.png, error) &&
         host::Files::WriteFileAtomic(kept, host::json::ToText(file), error);
}

}  // namespace notice
