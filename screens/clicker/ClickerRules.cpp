#include "screens/clicker/ClickerRules.h"

namespace clicker {

std::optional<ClickerRewardData> PrizeOf(const std::vector<ClickerRewardData>& table, float draw) {
  float sum = 0;
  for (const ClickerRewardData& row : table) {
    sum += row.REWARD.PROB;
    if (draw <= sum) return row;
  }
  return std::nullopt;
}

host::Vec2 PlaceOf(host::Vec2 designSize, float ratioY, float acrossDraw, float upDraw) {
  const float left = -0.45f * designSize.x, right = 0.45f * designSize.x;
  const float bottom = -0.4f * designSize.y, top = 0.5f * designSize.y * ratioY;
  return {left + (right - left) * acrossDraw, 0.8f * (bottom + (top - bottom) * upDraw)};
}

std::optional<Reveal> RevealOf(int grade) {
  switch (static_cast<kGRADE>(grade)) {
    case kGRADE::kFAIL: return Reveal{"clicker_1", false, true};
    case kGRADE::kNORMAL: return Reveal{"clicker_1", true, false};
    case kGRADE::kSUCEESS: return Reveal{"clicker_3", true, false};
  }
  return std::nullopt;
}

}  // namespace clicker
