#include "screens/notice/NoticeRules.h"

#include <algorithm>

#include "host/Files.h"

namespace notice {

bool IsValid(const NoticeData& notice, std::int64_t nowMs) {
  if (!notice.PLATFORM.empty() && notice.PLATFORM != "AOS") return false;
  if (notice.STDT == 0 && notice.EDDT == 0) return true;
  return notice.STDT != 0 && notice.EDDT != 0 && notice.STDT < nowMs && nowMs < notice.EDDT;
}

std::optional<std::filesystem::path> GetNoticeLocalPath(std::string_view imagePath) {
  // The last part of the address, without a query.
  std::string_view name = imagePath.substr(0, imagePath.find_first_of("?#"));
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  constexpr std::string_view kPNG = ".png";
  if (name.size() <= kPNG.size() || !name.ends_with(kPNG)) return std::nullopt;
  name.remove_suffix(kPNG.size());
  // The name comes from the server: it must stay a plain file name in the data folder.
  if (name == "." || name == "..") return std::nullopt;
  return host::Files::SafeJoin(host::Files::PersistentDir(), name);
}

bool IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t nowMs) {
  return std::any_of(notices.begin(), notices.end(), [nowMs](const NoticeData& n) {
    if (!IsValid(n, nowMs)) return false;
    const std::optional<std::filesystem::path> kept = GetNoticeLocalPath(n.IMAGE_PATH);
    std::error_code error;
    return !kept || !std::filesystem::exists(*kept, error);
  });
}

}  // namespace notice
