#include "screens/illustration/IllustRules.h"

#include <algorithm>

#include <fmt/format.h>

namespace illust {

int IllustNumber(int charCode, kILLUST kind) { return 80000 + charCode * 100 + static_cast<int>(kind); }

std::string ThumbnailName(int charCode, kILLUST kind, bool unlocked) {
  return fmt::format("illust{:02}_{:02}{}", charCode, static_cast<int>(kind), unlocked ? "" : "_off");
}

bool OffersReplay(kILLUST kind, const ReplayData* replay, const std::vector<SaveSelect>& savedChoices) {
  if (!replay) return false;
  switch (kind) {
    case kILLUST::Ending: return true;
    case kILLUST::Memory: return false;
    case kILLUST::Vip:
    case kILLUST::Deviance:
      return std::any_of(savedChoices.begin(), savedChoices.end(),
                         [&](const SaveSelect& s) { return s.DIRECTION_INDEX == replay->DERECTION_INDEX; });
  }
  return false;
}

}  // namespace illust
