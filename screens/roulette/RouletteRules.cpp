#include "screens/roulette/RouletteRules.h"

#include <fmt/format.h>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>

#include "data/Enumerations.h"

namespace roulette {

std::string CheckPrizeTable(const std::vector<RewardData>& table) {
  if (table.size() != kSLOT_COUNT)
    return fmt::format("the prize table has {} entries, the wheel {} slots", table.size(), kSLOT_COUNT);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!(table[i].PROB >= 0)) return fmt::format("entry {} has the weight {}", i, table[i].PROB);
  return {};
}

float TotalWeight(const std::vector<RewardData>& table) {
  float sum = 0;
  for (const RewardData& entry : table) sum += entry.PROB;
  return sum;
}

std::optional<std::size_t> PrizeAt(const std::vector<RewardData>& table, float roll) {
  float running = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    running += table[i].PROB;
    if (roll <= running) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> DrawPrize(const std::vector<RewardData>& table, std::mt19937& random) {
  const float total = TotalWeight(table);
  if (!(total > 0)) return std::nullopt;
  return PrizeAt(table, std::uniform_real_distribution<float>(0.f, total)(random));
}

int Segment(std::size_t slotCount) { return slotCount == 0 ? 360 : 360 / static_cast<int>(slotCount); }

float StopTarget(std::size_t slot, std::size_t slotCount, float jitter) {
  const int s = Segment(slotCount);
  return jitter + kTURNS_BEFORE_STOP + static_cast<float>(s) * static_cast<float>(slot) - static_cast<float>(s) / 2.f;
}

float DrawStopTarget(std::size_t slot, std::size_t slotCount, std::mt19937& random) {
  const float most = static_cast<float>(Segment(slotCount) - 3);
  return StopTarget(slot, slotCount, std::uniform_real_distribution<float>(0.f, most)(random));
}

std::size_t SlotUnderPointer(float angle, std::size_t slotCount) {
  if (slotCount == 0) return 0;
  const float s = static_cast<float>(Segment(slotCount));
  // Slot i sits s*i degrees clockwise from the pointer: a turn by s*i brings it under it.
  float a = std::fmod(angle + s / 2.f, 360.f);
  if (a < 0) a += 360.f;
  return static_cast<std::size_t>(a / s) % slotCount;
}

std::string AdCountdown(std::int64_t millisecondsLeft) {
  const std::int64_t seconds = millisecondsLeft > 0 ? millisecondsLeft / 1000 : 0;
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

bool IsCurrencyPrize(int itemCode) {
  bool found = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<kITEM>>(
      [&](auto e) { found = found || static_cast<int>(e.value) == itemCode; });
  return found;
}

}  // namespace roulette
