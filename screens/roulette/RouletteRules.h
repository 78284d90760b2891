#pragma once
// The roulette's arithmetic, apart from its layer: which slot a roll lands on, where the wheel
// comes to rest for a slot, and how the ad countdown reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/TableData.h"

namespace roulette {

// The wheel has exactly this many slots; a prize table of another size is refused.
inline constexpr std::size_t kSLOT_COUNT = 12;
// The free spin starts at this speed (degrees a second) and lasts this long.
inline constexpr float kFREE_SPIN_SPEED = 100.f;
inline constexpr float kFREE_SPIN_SECONDS = 2.f;
// Every frame of the stop covers this share of the way left.
inline constexpr float kSTOP_SHARE = 0.03f;
// The wheel rests this far short of its target.
inline constexpr float kREST_SHORT = 5.f;
// Thirty whole turns before the slot, so the stop always runs forward a long way.
inline constexpr float kTURNS_BEFORE_STOP = 10805.f;

// Empty when the table fits the wheel, else what is wrong with it.
std::string CheckPrizeTable(const std::vector<RewardData>& table);

// The sum of the weights.
float TotalWeight(const std::vector<RewardData>& table);
// The first slot whose running sum of weights reaches `roll`; none when the roll is past them all.
std::optional<std::size_t> PrizeAt(const std::vector<RewardData>& table, float roll);
// A roll from 0 to the sum of the weights, then its slot.
std::optional<std::size_t> DrawPrize(const std::vector<RewardData>& table, std::mt19937& random);

// The segment of one slot in whole degrees (360 divided by the slots).
int Segment(std::size_t slotCount);
// The angle the stop aims at for `slot`: `jitter` (0 to segment - 3) into the slot's segment,
// past the turns before the stop.
float StopTarget(std::size_t slot, std::size_t slotCount, float jitter);
float DrawStopTarget(std::size_t slot, std::size_t slotCount, std::mt19937& random);
// One frame of the stop: the new angle, a fixed share closer to the target.
inline float StopStep(float current, float target) { return current + (target - current) * kSTOP_SHARE; }
// The stop has arrived: the wheel is set to target - kREST_SHORT.
inline bool StopArrived(float current, float target) { return current > target - kREST_SHORT; }

// The slot under the pointer for a wheel turned by `angle` degrees.
std::size_t SlotUnderPointer(float angle, std::size_t slotCount);

// "mm:ss" of the time left, minutes not wrapped at the hour (65:00 for 65 minutes); "00:00"
// once the time has passed.
std::string AdCountdown(std::int64_t millisecondsLeft);

// A prize that is one of the currencies (and the other codes of kITEM) goes to the top bar's
// toast; any other item shows the item pop-up.
bool IsCurrencyPrize(int itemCode);

}  // namespace roulette
