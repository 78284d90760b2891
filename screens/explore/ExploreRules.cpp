#include "screens/explore/ExploreRules.h"

#include <fmt/format.h>
#include <algorithm>
#include <set>

namespace explore {

std::string CheckPlaceTable(const std::vector<ExploreData>& table) {
  if (table.empty()) return "the place table is empty";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ExploreData& place = table[i];
    if (place.REWARD.empty()) return fmt::format("place {} (entry {}) has no rewards", place.INDEX, i);
    if (place.PLATE_NUM < 0 || place.PLATE_NUM >= kPLATE_COUNT)
      return fmt::format("place {} (entry {}) shows picture {}, there are {}", place.INDEX, i, place.PLATE_NUM, kPLATE_COUNT);
  }
  return {};
}

kMODE ModeOf(const PlayerExploreData& record, std::int64_t now) {
  if (!record.IS_EXPLORE) return kMODE::ExploreStart;
  return record.EXPLORE_REDT < now ? kMODE::ExploreClear : kMODE::ExplorePlaying;
}

int DrawPlace(const std::vector<ExploreData>& table, int current, std::mt19937& random) {
  std::vector<int> others;
  for (const ExploreData& place : table)
    if (place.INDEX != current) others.push_back(place.INDEX);
  if (others.empty()) return table.empty() ? 0 : table.front().INDEX;
  return others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(random)];
}

int TotalRewardWeight(const std::vector<RewardData>& rewards) {
  int sum = 0;
  for (const RewardData& reward : rewards) sum += std::max(0, static_cast<int>(reward.PROB));
  return sum;
}

std::size_t RewardAt(const std::vector<RewardData>& rewards, int roll) {
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const int weight = std::max(0, static_cast<int>(rewards[i].PROB));
    if (roll <= weight) return i;
    roll -= weight;
  }
  return rewards.empty() ? 0 : rewards.size() - 1;
}

std::size_t DrawReward(const std::vector<RewardData>& rewards, std::mt19937& random) {
  const int total = TotalRewardWeight(rewards);
  if (total <= 0) return 0;
  return RewardAt(rewards, std::uniform_int_distribution<int>(1, total)(random));
}

const ExploreData* FindPlace(const std::vector<ExploreData>& table, int place) {
  for (const ExploreData& entry : table)
    if (entry.INDEX == place) return &entry;
  return nullptr;
}

int PlateOf(const std::vector<ExploreData>& table, int place) {
  const ExploreData* entry = FindPlace(table, place);
  if (!entry || entry->PLATE_NUM < 0 || entry->PLATE_NUM >= kPLATE_COUNT) return 0;
  return entry->PLATE_NUM;
}

int FinishNowPrice(std::int64_t millisecondsLeft, int blockSeconds, int rubiesPerBlock) {
  if (blockSeconds <= 0 || millisecondsLeft <= 0) return 0;
  const std::int64_t block = std::int64_t{blockSeconds} * 1000;
  return static_cast<int>((millisecondsLeft + block - 1) / block) * rubiesPerBlock;
}

std::string ErrandCountdown(std::int64_t secondsLeft) {
  const std::int64_t s = std::max<std::int64_t>(0, secondsLeft);
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string AdCountdown(std::int64_t secondsLeft) {
  const std::int64_t s = std::max<std::int64_t>(0, secondsLeft);
  return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

float CookieFill(std::int64_t secondsLeft, int errandSeconds) {
  if (errandSeconds <= 0) return 1;
  const float fill = static_cast<float>(errandSeconds - secondsLeft) / static_cast<float>(errandSeconds);
  return std::clamp(fill, 0.f, 1.f);
}

std::vector<kACHIEVE> Achievements(int exploreCount) {
  struct Step {
    int count;
    kACHIEVE achieve;
  };
  constexpr Step kSTEPS[] = {
      {1, kACHIEVE::Explore1}, {5, kACHIEVE::Explore5}, {10, kACHIEVE::Explore10}, {50, kACHIEVE::Explore50}};
  std::vector<kACHIEVE> reached;
  for (const Step& step : kSTEPS)
    if (exploreCount >= step.count) reached.push_back(step.achieve);
  return reached;
}

std::vector<int> PlaceItemCodes(const std::vector<ExploreData>& table, int place) {
  std::set<int> codes;
  if (const ExploreData* entry = FindPlace(table, place))
    for (const RewardData& reward : entry->REWARD) codes.insert(reward.ITEM_CODE);
  return {codes.begin(), codes.end()};
}

std::vector<int> AllItemCodes(const std::vector<ExploreData>& table, const std::function<bool(int)>& isGoods) {
  std::set<int> others;
  std::vector<int> goods;
  for (const ExploreData& entry : table)
    for (const RewardData& reward : entry.REWARD) {
      if (!isGoods(reward.ITEM_CODE))
        others.insert(reward.ITEM_CODE);
      else if (std::find(goods.begin(), goods.end(), reward.ITEM_CODE) == goods.end())
        goods.push_back(reward.ITEM_CODE);
    }
  std::vector<int> codes(others.begin(), others.end());
  codes.insert(codes.end(), goods.begin(), goods.end());
  return codes;
}

}  // namespace explore
