#pragma once

// The content tables the server judges packets by: the same Scripts bundle the game downloads,
// read with the game's own row records, from the content version in service. A new version is
// taken as soon as its bundles are published; a version that cannot be read keeps the last good
// tables in service.

#include "data/TableData.h"
#include "vn/script/ScriptRecords.h"

#include <boost/json/object.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct ContentTables {
  int version = 0;
  std::map<int, int> values;             // VALUE: INDEX → VALUE
  std::map<int, kITEM_TYPE> item_types;  // ITEM: code → type
  std::map<int, ShopData> shop;
  std::map<int, GiftData> gifts;  // by ITEM_CODE
  std::map<int, SelectItemData> select_items;
  std::vector<ClickerRewardData> clicker;
  std::vector<PuzzleData> puzzle;
  std::vector<PuzzleRewardData> puzzle_rewards;
  std::vector<AttendanceData> attendance;
  std::map<int, ClothesData> clothes;        // WAREHOUSE by INDEX
  std::map<int, ExploreData> explore;        // GAMBLE_EXPLORE by INDEX (the place)
  std::vector<RewardData> roulette;          // GAMBLE_ROULETTE
  std::map<int, FavorData> favor;            // FAVOR by CHAR_CODE
  std::map<int, DirectionSEQData> episodes;  // DIRECTION_SEQ by INDEX
  std::map<int, VN_SELECT_DATA> choices;     // SELECT by SELECT_INDEX
  // The collectible illustrations each episode's script shows ("10201"), by episode.
  std::map<int, std::set<std::string, std::less<>>> illustrations;
  // The choice groups of memory and gift episodes: a memory is read again from the profile and a
  // gift episode plays for every gift, so their choices are answered again.
  std::set<int> replayed_choice_groups;

  // 0 when the row is missing, as the game reads it.
  int Value(int index) const;
  // Goods for the advertisement waiver whatever the table says, None for an unknown code.
  kITEM_TYPE ItemType(int code) const;
  const DirectionSEQData* Episode(int index) const;
  const VN_SELECT_DATA* Choice(int select_index) const;
};

// Reads the tables out of the Scripts bundle file (a zip); nothing, with the problem in error,
// when the bundle or one of its tables cannot be read.
std::optional<ContentTables> ReadContentTables(const std::filesystem::path& scripts_bundle,
                                               std::string* error);

// The tables in service for a packed content folder (<root>/AOS/<version>/scripts).
class ContentLibrary {
 public:
  // Which content version the game is sent to download now; nothing when the server data does
  // not say, and the newest published version is served then.
  using VersionSource = std::function<std::optional<int>()>;

  ContentLibrary(std::filesystem::path root, VersionSource version);

  // The tables in service, or null when no version could ever be read. Looks for a newly
  // published version at most once a second.
  std::shared_ptr<const ContentTables> Current();

 private:
  std::optional<int> WantedVersion() const;

  std::filesystem::path root_;
  VersionSource version_;
  std::mutex mutex_;
  std::shared_ptr<const ContentTables> tables_;
  std::optional<int> failed_version_;
  std::chrono::steady_clock::time_point next_look_{};
};

}  // namespace server
