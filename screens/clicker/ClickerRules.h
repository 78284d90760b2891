#pragma once
// The clicker's rules apart from its widgets: the prize a draw wins, where a new object goes,
// and the pictures of each grade.
#include <optional>
#include <string_view>
#include <vector>

#include "data/TableData.h"
#include "host/Math.h"

namespace clicker {

enum class kGRADE { kFAIL = 1, kNORMAL = 2, kSUCEESS = 3 };

// A draw is uniform over [0, kDRAW_TOP]: slightly more than 100, so a table whose weights add
// up to 100 wins nothing now and then.
inline constexpr float kDRAW_TOP = 100.00001f;

// The first row, in table order, at which `draw` is at most the running sum of the weights;
// nothing past the last row.
std::optional<ClickerRewardData> PrizeOf(const std::vector<ClickerRewardData>& table, float draw);

// The object's place in the lobby from two uniform draws in [0, 1]: across 90% of the design
// width, and over the middle of its height (the top reaches further on taller screens).
host::Vec2 PlaceOf(host::Vec2 designSize, float ratioY, float acrossDraw, float upDraw);

// What the object shows once its grade is revealed.
struct Reveal {
  std::string_view sprite;
  bool prizeMark = false;
  bool missMark = false;
};
inline constexpr std::string_view kSPRITE_WAITING = "clicker_2";
std::optional<Reveal> RevealOf(int grade);

}  // namespace clicker
