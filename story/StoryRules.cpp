#include "story/StoryRules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Farlane::StoryRules {

// The steps add up: 12 endings give the entries for 1, 5 and 10, and 0 endings give an empty list.
std::vector<kACHIEVE> EndingCountAchievements(int endingCount) {
  static constexpr std::array<std::pair<int, kACHIEVE>, 5> kSteps{{{1, kACHIEVE::EndingClear1},
                                                                   {5, kACHIEVE::EndingClear5},
                                                                   {10, kACHIEVE::EndingClear10},
                                                                   {25, kACHIEVE::EndingClear25},
                                                                   {50, kACHIEVE::EndingClear50}}};
  std::vector<kACHIEVE> reached;
  for (const auto& [count, achievement] : kSteps)
    if (endingCount >= count) reached.push_back(achievement);
  return reached;
}

// A number listed twice gives its achievement twice, since duplicates are not filtered.
std::vector<kACHIEVE> CharEndingAchievements(const std::vector<int>& clearEndings) {
  std::vector<kACHIEVE> reached;
  for (int ending : clearEndings) {
    switch (ending) {
      case 3001: reached.push_back(kACHIEVE::NormalEndingClear); break;
      case 3002: reached.push_back(kACHIEVE::ProyEndingClear); break;
      case 3003: reached.push_back(kACHIEVE::GonEndingClear); break;
      case 3004: reached.push_back(kACHIEVE::JangEndingClear); break;
      case 3005: reached.push_back(kACHIEVE::AaronEndingClear); break;
      default: break;
    }
  }
  return reached;
}

// Counts the entries of IMAGE over all records, not the records: two records with 8 images each
// reach 16 and earn both achievements.
std::vector<kACHIEVE> IllustAchievements(const std::vector<IllustData>& illusts) {
  std::size_t images = 0;
  for (const IllustData& illust : illusts) images += illust.IMAGE.size();
  std::vector<kACHIEVE> reached;
  if (images > 0) reached.push_back(kACHIEVE::FirstIllust);
  if (images >= 16) reached.push_back(kACHIEVE::AllIllust);
  return reached;
}

bool IsAllEndingsClear(const std::vector<int>& clearEndings) {
  const auto has = [&](int ending) { return std::find(clearEndings.begin(), clearEndings.end(), ending) != clearEndings.end(); };
  return clearEndings.size() > 4 && has(3001) && has(3002) && has(3003) && has(3004) && has(3005);
}

std::string_view EndingType(int endingIndex) {
  switch (endingIndex) {
    case 3002: return "proy";
    case 3003: return "gon";
    case 3004: return "jang";
    case 3005: return "aaron";
    default: return "normal";
  }
}

std::optional<int> FavorPopUpCharacter(const std::vector<FavorData>& favor, const std::vector<FavorData>& table, int limit) {
  std::optional<int> chosen;
  for (const FavorData& record : favor) {
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const FavorData& r) { return r.CHAR_CODE == record.CHAR_CODE; });
    if (row == table.end() || record.MIN >= row->MAX) continue;
    const int gap = row->MAX - record.MIN;
    if (gap > limit) continue;
    limit = gap;
    chosen = record.CHAR_CODE;
  }
  return chosen;
}

int AbandonedLine(int currentIndex, int lineCount) { return currentIndex > lineCount ? currentIndex - 1 : currentIndex; }

// 720 by 1440 gives exactly 0.5 and no shift; 720 by 1280 gives 0.5625 and the full 100. A height
// of zero or less returns before the division.
float BannerShift(float width, float height) {
  if (height <= 0) return 0;
  const float ratio = width / height;
  return ratio <= 0.5f ? 0.0f : static_cast<float>(kBANNER_SHIFT);
}

// With an ending the cycle is None, Auto, FastAuto, None; without one FastAuto is skipped.
kAUTO NextAuto(kAUTO current, bool hasEnding) {
  switch (current) {
    case kAUTO::None: return kAUTO::Auto;
    case kAUTO::Auto: return hasEnding ? kAUTO::FastAuto : kAUTO::None;
    case kAUTO::FastAuto: return kAUTO::None;
  }
  return kAUTO::None;
}

}  // namespace Farlane::StoryRules
