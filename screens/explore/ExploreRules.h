#pragma once
// The errand's rules, apart from its layer: the mode a record is in, the draws of a place and of
// a reward, the finish-now price, the clock texts and the achievements a count earns.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "data/UserData.h"

namespace explore {

enum class kMODE { ExploreStart = 0, ExplorePlaying = 1, ExploreClear = 2 };

// The screen has this many place pictures.
inline constexpr int kPLATE_COUNT = 7;

// Empty when the place table can be played, else what is wrong with it and where.
std::string CheckPlaceTable(const std::vector<ExploreData>& table);

// The record's mode at `now` (epoch ms).
kMODE ModeOf(const PlayerExploreData& record, std::int64_t now);

// A place of the table other than `current`, each as likely; `current` itself only when it is the
// table's one place; 0 for an empty table.
int DrawPlace(const std::vector<ExploreData>& table, int current, std::mt19937& random);

// The reward of `rewards` that the roll r (1 to the sum of the whole weights) picks: the first
// whose running sum of whole weights reaches r, so each wins as many rolls as its weight.
std::size_t RewardAt(const std::vector<RewardData>& rewards, int roll);
// The sum of the weights, each cut to a whole number.
int TotalRewardWeight(const std::vector<RewardData>& rewards);
// A roll from 1 to the sum, then its reward; the first reward when no weight counts.
std::size_t DrawReward(const std::vector<RewardData>& rewards, std::mt19937& random);

// The place's table entry, or nullptr.
const ExploreData* FindPlace(const std::vector<ExploreData>& table, int place);
// The picture to show for the place: its PLATE_NUM when there is such a picture, else 0.
int PlateOf(const std::vector<ExploreData>& table, int place);

// `rubiesPerBlock` for every started block of `blockSeconds` still to run; 0 after the end time
// (and for a table that gives no block length).
int FinishNowPrice(std::int64_t millisecondsLeft, int blockSeconds, int rubiesPerBlock);

// "hh:mm:ss" of the errand's time left.
std::string ErrandCountdown(std::int64_t secondsLeft);
// "mm:ss" of the ad's waiting time, the minutes not wrapped at the hour (61:01 for an hour,
// a minute and a second).
std::string AdCountdown(std::int64_t secondsLeft);
// The cookie's fill for `secondsLeft` of an errand of `errandSeconds`, from 0 to 1.
float CookieFill(std::int64_t secondsLeft, int errandSeconds);

// The achievements that `exploreCount` collected rewards reach, in report order.
std::vector<kACHIEVE> Achievements(int exploreCount);

// The reward list's item codes: those of `place` ascending, and those of every place with the
// kinds that are not goods first (ascending), then the goods in the order they first come.
std::vector<int> PlaceItemCodes(const std::vector<ExploreData>& table, int place);
std::vector<int> AllItemCodes(const std::vector<ExploreData>& table, const std::function<bool(int)>& isGoods);

}  // namespace explore
