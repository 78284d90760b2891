// The content tables that ship in the Scripts bundle: they load without a fault and agree with
// each other and with the text tables.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/TextManager.h"
#include "host/Resources.h"
#include "unit/data/DataFixture.h"
#include "vn/script/ScriptRecords.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(GLIMMERHAVEN_TEST_SOURCE) / "assets";
const fs::path kResources = fs::path(GLIMMERHAVEN_TEST_SOURCE) / "resources";

// Binary mode keeps line endings as they are, which the byte comparisons below depend on. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The characters pass as unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 would be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A bundle made of a folder of the asset tree, as the packer would zip it.
class FolderBundle : public host::ResourceSource {
 public:
  // The folder is walked once, here, and a missing root throws. Keys are relative, lower case and
  // with forward slashes: Scripts/SHOP.json becomes scripts/shop.json. Files added later are not
  // seen.
  explicit FolderBundle(fs::path root) : m_Root(std::move(root)) {
    for (const auto& entry : fs::recursive_directory_iterator(m_Root))
      if (entry.is_regular_file()) m_Files[Lower(fs::relative(entry.path(), m_Root).generic_string())] = entry.path();
  }
  // The path must already be lower case, as nothing lowers it here. The contents are read from
  // disk at each call; an unknown path gives nullopt.
  std::optional<std::string> Read(std::string_view lowerPath) override {
    const auto found = m_Files.find(std::string(lowerPath));
    if (found == m_Files.end()) return std::nullopt;
    return ReadFile(found->second);
  }
  // Names come out sorted, since they are the keys of a std::map.
  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& [name, path] : m_Files) names.push_back(name);
    return names;
  }

 private:
  fs::path m_Root;
  std::map<std::string, fs::path> m_Files;
};

class AssetTables : public datatest::DataFixture {
 protected:
  // The order counts: the source has to be registered and the resource manager switched to server
  // bundles before the data manager reads its tables. The prefix is empty because the keys of a
  // FolderBundle start at the bundle's own root.
  AssetTables() {
    host::Resources::Main().AddSource("scripts", std::make_shared<FolderBundle>(kAssets / "scripts"));
    Farlane::ResourceManager::Instance().Initialization("", Farlane::ResourceManager::kBUNDLE_TYPE::Server);
    data().Initialization();
    // A repeated INDEX would quietly overwrite the earlier row here, so another test looks for
    // repeats in the list itself.
    for (const ItemTypeData& row : data().GetItemTypeDataList()) m_ItemTypes[row.INDEX] = row.TYPE;
  }

  template <class Row>
  std::vector<Row> Table(std::string_view name) {
    // Loading faults are looked for in the log, so the capture has to start before LoadTable()
    // runs.
    frametest::LogCapture log;
    std::vector<Row> rows = DataManager::LoadTable<Row>(name);
    EXPECT_FALSE(log.Has(spdlog::level::warn, {})) << name << ": " << log.Dump();
    // Guards the callers: their loops would pass without checking anything if the table came back
    // empty.
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
  }

  // Works from m_ItemTypes and does not stop on a failure, so one run can list several bad codes.
  void ExpectItem(int code, std::string_view where) {
    EXPECT_TRUE(m_ItemTypes.count(code)) << where << " names item " << code << ", which ITEM lacks";
  }
  void ExpectItemOfType(int code, kITEM_TYPE type, std::string_view where) {
    // The ASSERT leaves this helper before the lookup below, because operator[] would insert a
    // missing code and hide it from later checks. The calling test continues.
    ASSERT_TRUE(m_ItemTypes.count(code)) << where << " names item " << code << ", which ITEM lacks";
    EXPECT_EQ(m_ItemTypes[code], type) << where << ": item " << code;
  }
  // Each entry needs a known item and a quantity and weight above zero. An empty list passes, so
  // callers that need entries must check for them.
  void ExpectRewards(const std::vector<RewardData>& rewards, std::string_view where) {
    for (const RewardData& r : rewards) {
      ExpectItem(r.ITEM_CODE, where);
      EXPECT_GT(r.QTY, 0) << where;
      EXPECT_GT(r.PROB, 0) << where;
    }
  }
  static float ProbabilitySum(const std::vector<RewardData>& rewards) {
    // The start value is a float on purpose: with a plain 0 the sum would be an int and drop the
    // fractions at each step.
    return std::accumulate(rewards.begin(), rewards.end(), 0.0f, [](float sum, const RewardData& r) { return sum + r.PROB; });
  }

  // Type by item code, filled once by the constructor; the tests use it to answer whether an item
  // exists.
  std::map<int, kITEM_TYPE> m_ItemTypes;
};

// The character codes the tables may use. Tests compare whole sets with it, so a new character has
// to be added here as well.
const std::set<int> kCharacters = {2, 3, 4, 5};

TEST_F(AssetTables, EveryTableLoadsWithoutAFault) {
  frametest::LogCapture log;
  // Loads the tables a second time, because the fixture's constructor did its load before this
  // capture existed.
  data().Initialization();
  EXPECT_FALSE(log.Has(spdlog::level::warn, {})) << log.Dump();
  // From here on each table must have rows, since the tests that loop over them would otherwise
  // succeed on nothing.
  EXPECT_FALSE(data().GetShopDataList().empty());
  EXPECT_FALSE(data().GetValueDataList().empty());
  EXPECT_FALSE(data().GetItemTypeDataList().empty());
  EXPECT_FALSE(data().GetGiftDataList().empty());
  EXPECT_FALSE(data().GetSelectItemDataList().empty());
  EXPECT_FALSE(data().GetClickerData().empty());
  EXPECT_FALSE(data().GetReplayDataList().empty());
  EXPECT_FALSE(data().GetPuzzleDatas().empty());
  EXPECT_FALSE(data().GetPuzzleRewardData().empty());
  EXPECT_FALSE(data().GetEventData().empty());
}

TEST_F(AssetTables, FixedItemCodesHaveTheirTypes) {
  for (int code : {302, 303, 304, 305, 341, 342}) ExpectItemOfType(code, kITEM_TYPE::Goods, "fixed goods");
  for (int piece = 401; piece <= 424; ++piece) ExpectItemOfType(piece, kITEM_TYPE::Puzzle, "puzzle pieces");
  std::set<int> codes;
  for (const ItemTypeData& row : data().GetItemTypeDataList())
    EXPECT_TRUE(codes.insert(row.INDEX).second) << "ITEM repeats " << row.INDEX;
}

TEST_F(AssetTables, ValueRowsTheGameReadsAreThere) {
  std::set<int> indexes;
  for (const ValueData& row : data().GetValueDataList())
    EXPECT_TRUE(indexes.insert(row.INDEX).second) << "VALUE repeats " << row.INDEX;
  for (int row :
       {1201, 4003, 4004, 4005, 4101, 4102, 4103, 4104, 4106, 4108, 4109, 4201, 4202, 4203, 4204, 4205, 4206, 4207, 4208,
        5501, 5502, 5504, 5505, 7000, 7001, 7002, 7007, 7008, 7009, 7010, 7011, 7012, 7013, 7014, 7015, 8000, 8001}) {
    EXPECT_TRUE(indexes.count(row)) << "VALUE lacks row " << row;
    EXPECT_GT(data().GetValueData(row), 0) << "VALUE row " << row;
  }
  ExpectItem(data().GetValueData(4205), "the quest reward (VALUE 4205)");
  EXPECT_LT(data().GetValueData(7000), data().GetValueData(7001));
  EXPECT_LT(data().GetValueData(7001), data().GetValueData(7002));
  EXPECT_LE(data().GetValueData(7010), data().GetValueData(7007));
}

// The story goes on from an episode to the first episode in table order whose chapter is the one
// its row names next. Walked from the prologue, that chain must meet every main and critical
// episode once, open the special mode of every special evening's chapter (a special episode is
// the first of it), and end at the endings after as many steps as the lobby's progress bar counts.
TEST_F(AssetTables, TheStoryChainReachesEveryEpisodeInTheProgressBarsSteps) {
  const std::vector<DirectionSEQData> episodes = Table<DirectionSEQData>("DIRECTION_SEQ");
  const auto firstOfChapter = [&](int chapter) {
    return std::find_if(episodes.begin(), episodes.end(),
                        [&](const DirectionSEQData& d) { return d.SCENE_NUMBER.CURRENT == chapter; });
  };
  auto at = std::find_if(episodes.begin(), episodes.end(), [](const DirectionSEQData& d) { return d.INDEX == 1000; });
  std::set<int> walked, specialChapters;
  int steps = 0;
  while (at != episodes.end() && at->TYPE != static_cast<int>(kEPISODE::ENDING)) {
    ASSERT_TRUE(walked.insert(at->INDEX).second) << "the story comes back to episode " << at->INDEX;
    if (at->TYPE == static_cast<int>(kEPISODE::SPECIAL)) specialChapters.insert(at->SCENE_NUMBER.CURRENT);
    ++steps;
    at = firstOfChapter(at->SCENE_NUMBER.NEXT);
  }
  ASSERT_NE(at, episodes.end()) << "the story stops before the endings after " << steps << " steps";
  EXPECT_EQ(steps, data().GetValueData(7007)) << "steps from the prologue to the endings";
  for (const DirectionSEQData& d : episodes) {
    switch (static_cast<kEPISODE>(d.TYPE)) {
      case kEPISODE::MAIN:
      case kEPISODE::CRITICAL: EXPECT_TRUE(walked.count(d.INDEX)) << "the story never reaches episode " << d.INDEX; break;
      case kEPISODE::SPECIAL:
        EXPECT_TRUE(specialChapters.count(d.SCENE_NUMBER.CURRENT))
            << "the story never opens the special mode of episode " << d.INDEX;
        break;
      default: break;
    }
  }
}

TEST_F(AssetTables, ShopRowsSellItemsThatExistForGoodsThatExist) {
  std::set<int> indexes;
  for (const ShopData& row : data().GetShopDataList()) {
    const std::string where = "SHOP " + std::to_string(row.INDEX);
    EXPECT_TRUE(indexes.insert(row.INDEX).second) << where << " repeats";
    EXPECT_TRUE(row.TAB == kTAB::Package || row.TAB == kTAB::Item) << where;
    EXPECT_FALSE(row.REWARD.empty()) << where;
    for (const ItemData& reward : row.REWARD) {
      ExpectItem(reward.ITEM_CODE, where);
      EXPECT_GT(reward.QTY, 0) << where;
    }
    const bool follow = row.INDEX == 322 || row.INDEX == 323;
    EXPECT_EQ(row.PAYMENT.IsNull(), follow) << where;
    if (!follow) {
      EXPECT_TRUE(row.PAYMENT.ITEM_CODE == 304 || row.PAYMENT.ITEM_CODE == 305) << where << " is paid in rubies or gold";
      EXPECT_GT(row.PAYMENT.QTY, 0) << where;
    } else {
      EXPECT_EQ(row.MAX_PURCHASE, 1) << where << ": a follow reward is given once";
    }
  }
  for (int row : {314, 315, 316, 317, 322, 323, 391, 392, 701, 702, 703, 911, 912, 913, 914})
    EXPECT_TRUE(indexes.count(row)) << "SHOP lacks row " << row;
  for (int row : {391, 392}) {
    const ShopData& shop = *data().GetShopData(row);
    EXPECT_TRUE(std::any_of(
        shop.REWARD.begin(), shop.REWARD.end(),
        [&](const ItemData& r) { return data().GetItemType(r.ITEM_CODE) == static_cast<int>(kITEM_TYPE::RandomPuzzle); }))
        << "the odds pop-up lists the random piece of row " << row;
  }
  // Buying more at once is never dearer per piece than buying one.
  EXPECT_LE(data().GetShopData(315)->PAYMENT.QTY, 2 * data().GetShopData(314)->PAYMENT.QTY);
  EXPECT_LE(data().GetShopData(317)->PAYMENT.QTY * 3, data().GetShopData(316)->PAYMENT.QTY * 15);
}

TEST_F(AssetTables, GiftsBoxesAndPuzzlesNameItemsOfTheRightKind) {
  for (const GiftData& gift : data().GetGiftDataList()) {
    const std::string where = "GIFT " + std::to_string(gift.ITEM_CODE);
    // This loop checks that gift rows point to gift items; the next one checks the other way, that
    // gift items have a row.
    ExpectItemOfType(gift.ITEM_CODE, kITEM_TYPE::Gift, where);
    EXPECT_GT(gift.FAVOR, 0) << where;
    EXPECT_FALSE(gift.TARGET.empty()) << where;
    // A target outside the four known characters would be a gift nobody can receive.
    for (const CharCode& target : gift.TARGET) EXPECT_TRUE(kCharacters.count(target.CHAR_CODE)) << where;
  }
  for (const auto& [code, type] : m_ItemTypes)
    if (type == kITEM_TYPE::Gift) {
      EXPECT_NE(data().GetGiftData(code), nullptr) << "gift item " << code << " has no GIFT row";
    }

  for (const SelectItemData& box : data().GetSelectItemDataList()) {
    const std::string where = "SELECTITEM " + std::to_string(box.INDEX);
    ExpectItemOfType(box.INDEX, kITEM_TYPE::SelectItem, where);
    EXPECT_GT(box.SELECT_QTY, 0) << where;
    // Strictly less: choosing 2 from a list of 2 fails. A negative quantity turns into a huge
    // number in the cast and fails as well.
    EXPECT_LT(static_cast<std::size_t>(box.SELECT_QTY), box.REWARD_LIST.size()) << where << " leaves a choice";
    for (const Reward& reward : box.REWARD_LIST) {
      if (reward.TYPE == kREWARD_TYPE::Item) ExpectItem(reward.ITEM_CODE, where);
      // For a favor reward the ITEM_CODE field holds a character code, so it is compared with the
      // characters and not with the item table.
      if (reward.TYPE == kREWARD_TYPE::Favor) {
        EXPECT_TRUE(kCharacters.count(reward.ITEM_CODE)) << where;
      }
    }
  }

  std::set<int> episodes;
  for (const PuzzleData& row : data().GetPuzzleDatas()) {
    const std::string where = "PUZZLE " + std::to_string(row.INDEX);
    // An ASSERT, because the lookups by operator[] further down would add the missing code to the
    // map.
    ASSERT_TRUE(m_ItemTypes.count(row.INDEX)) << where;
    // Two rows with the same episode fail, whichever pieces they grant.
    EXPECT_TRUE(episodes.insert(row.IF_CLEAR_EPISODE_INDEX).second) << where << ": one grant per episode";
    if (m_ItemTypes[row.INDEX] == kITEM_TYPE::RandomPuzzle) {
      EXPECT_EQ(row.MIN, 1) << where;
      // With MIN 1 and MAX 25 the draw gives 1 to 24, one number for each of the 24 pieces. A MAX
      // of 24 would leave the last piece out of reach.
      EXPECT_EQ(row.MAX, 25) << where << ": the draw excludes MAX, so every piece needs MAX 25";
    } else {
      EXPECT_EQ(m_ItemTypes[row.INDEX], kITEM_TYPE::Puzzle) << where;
    }
  }
  for (const PuzzleRewardData& row : data().GetPuzzleRewardData()) ExpectRewards(row.REWARD, "PUZZLE_REWARD");
}

TEST_F(AssetTables, DrawTablesNameItemsAndTheirWeightsAddUp) {
  for (const ClickerRewardData& row : data().GetClickerData()) ExpectRewards({row.REWARD}, "CLICKER");
  // The clicker draws once over the whole table, so its weights are shares of all touches: each
  // grade has a share, and the shares fill the hundred.
  std::map<int, float> gradeShares;
  for (const ClickerRewardData& row : data().GetClickerData()) gradeShares[row.GRADE] += row.REWARD.PROB;
  EXPECT_EQ(gradeShares.size(), 3u);
  float total = 0;
  for (const auto& [grade, share] : gradeShares) {
    EXPECT_GT(share, 0.f) << "CLICKER grade " << grade;
    total += share;
  }
  EXPECT_FLOAT_EQ(total, 100.0f) << "CLICKER";

  const std::vector<RewardData> wheel = Table<RewardData>("GAMBLE_ROULETTE");
  EXPECT_EQ(wheel.size(), 12u) << "one entry per wheel slot";
  ExpectRewards(wheel, "GAMBLE_ROULETTE");
  EXPECT_FLOAT_EQ(ProbabilitySum(wheel), 100.0f);

  const std::vector<ExploreData> places = Table<ExploreData>("GAMBLE_EXPLORE");
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string where = "GAMBLE_EXPLORE " + std::to_string(places[i].INDEX);
    if (i > 0) {
      EXPECT_EQ(places[i].INDEX, places[i - 1].INDEX + 1) << where << ": places are consecutive";
    }
    EXPECT_GE(places[i].PLATE_NUM, 0) << where;
    EXPECT_LE(places[i].PLATE_NUM, 6) << where;
    ExpectRewards(places[i].REWARD, where);
    EXPECT_FLOAT_EQ(ProbabilitySum(places[i].REWARD), 100.0f) << where;
  }
}

TEST_F(AssetTables, CharacterTablesCoverTheFourCharacters) {
  const std::vector<FavorData> favor = Table<FavorData>("FAVOR");
  std::set<int> favorCharacters;
  for (const FavorData& row : favor) {
    favorCharacters.insert(row.CHAR_CODE);
    // Strict, so a row whose range is empty fails.
    EXPECT_GT(row.MAX, row.MIN) << "FAVOR " << row.CHAR_CODE;
  }
  // Equal sets mean that no character is without a row and no row belongs to an unknown one.
  // Several rows for one character are allowed.
  EXPECT_EQ(favorCharacters, kCharacters);
  // The two favor thresholds may be equal, but the maximum must not fall below the middle one.
  EXPECT_GE(data().GetValueData(Constants::kIVALUE_FAVOR_MAX), data().GetValueData(Constants::kIVALUE_FAVOR_MIDDLE));

  std::set<std::pair<int, int>> replays;
  for (const ReplayData& row : data().GetReplayDataList()) {
    EXPECT_TRUE(kCharacters.count(row.CHAR_CODE)) << "REPLAY " << row.CHAR_CODE;
    // The pair is the key: a character may appear several times, though not twice with the same
    // illustration type.
    EXPECT_TRUE(replays.insert({row.CHAR_CODE, static_cast<int>(row.ILLUST_TYPE)}).second) << "REPLAY repeats";
  }
  // Four characters with four illustration types each make 16 pairs.
  EXPECT_EQ(replays.size(), 16u) << "one row per character and illustration type";

  const std::vector<ClothesData> clothes = Table<ClothesData>("WAREHOUSE");
  int defaults = 0;
  for (const ClothesData& row : clothes) {
    const std::string where = "WAREHOUSE " + std::to_string(row.INDEX);
    ExpectItemOfType(row.INDEX, kITEM_TYPE::Clothes, where);
    // The default outfit is owned from the start, so it must match the code in UserData, and the
    // price checks after the continue do not apply to it.
    if (row.DEFAULT == 1) {
      ++defaults;
      EXPECT_EQ(row.INDEX, UserData::kDEFAULT_CLOTHES) << where;
      continue;
    }
    ExpectItem(row.NEED_ITEM, where);
    EXPECT_GT(row.NEED_QTY, 0) << where;
  }
  // Counted over the whole table: no default and two defaults are both faults.
  EXPECT_EQ(defaults, 1);
}

TEST_F(AssetTables, AttendanceBoardsGiveSevenDaysAndOneBoardRepeats) {
  const std::vector<AttendanceData> boards = Table<AttendanceData>("ATTENDANCE");
  int repeating = 0;
  for (const AttendanceData& board : boards) {
    const std::string where = "ATTENDANCE " + std::to_string(board.INDEX);
    // An ACTIVE_COUNT of 0 marks the board that repeats.
    if (board.ACTIVE_COUNT == 0) ++repeating;
    // Must stop the test on failure, because the loop below indexes seven entries without looking
    // at the size.
    ASSERT_EQ(board.REWARD.size(), 7u) << where;
    for (std::size_t day = 0; day < 7; ++day) {
      // ORDER counts from 1 while the list counts from 0, so entry 0 has ORDER 1 and entry 6 has
      // ORDER 7. The rows have to be stored in that order.
      EXPECT_EQ(board.REWARD[day].ORDER, static_cast<int>(day) + 1) << where;
      ExpectItem(board.REWARD[day].ITEM_CODE, where);
      EXPECT_GT(board.REWARD[day].QTY, 0) << where;
    }
    EXPECT_FALSE(board.DECO.IsEmpty()) << where;
  }
  EXPECT_EQ(repeating, 1);
  // A fresh LoginData names the first board, so moving another board to the front means changing
  // that default too.
  EXPECT_EQ(boards.front().INDEX, LoginData{}.ATTENDANCE_INDEX);
}

TEST_F(AssetTables, TutorialsCoverEveryKindInOrder) {
  const std::vector<TutorialData> steps = Table<TutorialData>("TUTORIAL");
  std::set<int> kinds;
  for (const TutorialData& step : steps) {
    kinds.insert(step.TYPE);
    EXPECT_FALSE(step.IMAGE.IMAGE_NAME.empty());
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(
      std::is_sorted(steps.begin(), steps.end(), [](const TutorialData& a, const TutorialData& b) { return a.TYPE < b.TYPE; }));
}

// Text numbers the screens, requests and tables name.
std::set<int> NamedServerTexts(DataManager& data, const std::vector<TutorialData>& tutorial,
                               const std::vector<AttendanceData>& boards, const std::vector<ExploreData>& places) {
  std::set<int> numbers = {
      2,     3,     4,     5,     203,   204,   205,   206,   207,   208,   209,   210,   217,   218,   219,   220,   221,
      340,   341,   353,   369,   372,   375,   376,   428,   429,   431,   432,   433,   440,   1000,  1001,  1002,  1003,
      8002,  8003,  10000, 10001, 10006, 10007, 10008, 10010, 10011, 10012, 10013, 10014, 10015, 10017, 10023, 10024, 10035,
      10036, 10037, 10039, 10040, 10041, 10042, 10044, 10045, 10046, 10048, 10049, 10054, 12000, 12002, 12003, 12004, 12007,
      12008, 12201, 12298, 12299, 12304, 12305, 12307, 12308, 12309, 12310, 12311, 12312, 12313, 12314, 12315, 12316, 12317,
      13003, 13004, 13005, 13010, 13011, 13013, 13015, 14002, 17100, 18000, 18801, 19999, 20000, 20001, 21003, 21004, 21005,
      21006, 21008, 21009, 21010, 40004, 40012, 40013, 44000, 46001, 80611, 80612, 80625};
  for (int c : kCharacters) {
    for (int n : {40000 + c * 100, 40001 + c * 100, 40002 + c * 100, 40003 + c * 100, 40000 + c + 3, 18600 + c - 1,
                  18002 + c * 100, 18003 + c * 100, 18004 + c * 100, 18800 + c, 10017 + c})
      numbers.insert(n);
    for (int r = 0; r < 5; ++r) numbers.insert(41000 + c * 100 + r);
  }
  for (const ItemTypeData& row : data.GetItemTypeDataList())
    if (row.INDEX != 341) numbers.insert(row.INDEX);  // 341 is the clicker's ad offer; the card has no name shown
  for (const ShopData& row : data.GetShopDataList()) numbers.insert(row.INDEX);
  for (const SelectItemData& box : data.GetSelectItemDataList()) numbers.insert(box.DESC_STRING);
  for (const TutorialData& step : tutorial) numbers.insert(step.STRING);
  for (const AttendanceData& board : boards) {
    numbers.insert(board.TITLE_STRING);
    numbers.insert(board.DECO.DECO_STRING);
  }
  for (const ExploreData& place : places) numbers.insert(place.INDEX);
  return numbers;
}

std::map<int, boost::json::object> ReadTexts(const fs::path& file) {
  std::map<int, boost::json::object> texts;
  // Malformed JSON throws here, and so does a missing file, since ReadFile() then returns an empty
  // string, which is not a JSON document.
  const boost::json::value document = boost::json::parse(ReadFile(file));
  for (const boost::json::value& entry : document.as_array()) {
    const int index = static_cast<int>(entry.at("INDEX").to_number<int>());
    // emplace keeps the first entry and reports the repeat. The script object is copied into the
    // map, so it stays valid when the document is destroyed.
    EXPECT_TRUE(texts.emplace(index, entry.at("SCRIPT").as_object()).second) << file << " repeats " << index;
  }
  return texts;
}

TEST_F(AssetTables, EveryNamedServerTextExistsInKoreanAndEnglish) {
  const std::map<int, boost::json::object> texts = ReadTexts(kAssets / "scripts/Scripts/STRING_SERVER.json");
  // The set is returned by value and lives as long as the loop, and it holds plain numbers, so
  // nothing in it depends on the temporary tables passed in.
  for (int number : NamedServerTexts(data(), Table<TutorialData>("TUTORIAL"), Table<AttendanceData>("ATTENDANCE"),
                                     Table<ExploreData>("GAMBLE_EXPLORE"))) {
    const auto found = texts.find(number);
    // Stops before the iterator is used below; the end iterator must not be dereferenced.
    ASSERT_NE(found, texts.end()) << "STRING_SERVER lacks " << number;
    for (const char* language : {"KOREAN", "ENGLISH"}) {
      const auto text = found->second.find(language);
      ASSERT_NE(text, found->second.end()) << number << " has no " << language;
      // An entry with an empty text counts as missing here, and a value that is not a string
      // throws.
      EXPECT_FALSE(text->value().as_string().empty()) << number << " " << language;
    }
  }
  // Compared byte by byte, so even a changed line ending counts. Edit both copies together.
  EXPECT_EQ(ReadFile(kAssets / "scripts/Scripts/STRING_SERVER.json"), ReadFile(kResources / "Scripts/STRING_SERVER.json"))
      << "the built-in server texts are a copy of the bundle's";
}

// The lobby's episode button before a critical episode names what comes, as the pop-up that
// offers the episode does, in every language (not an action such as replaying one).
TEST_F(AssetTables, TheCriticalEpisodeButtonNamesTheCriticalChoice) {
  constexpr int kCRITICAL_CAPTION = 10008, kCRITICAL_NOTICE = 18000;
  const std::map<int, boost::json::object> texts = ReadTexts(kAssets / "scripts/Scripts/STRING_SERVER.json");
  ASSERT_TRUE(texts.contains(kCRITICAL_CAPTION) && texts.contains(kCRITICAL_NOTICE));
  EXPECT_EQ(texts.at(kCRITICAL_CAPTION), texts.at(kCRITICAL_NOTICE));
}

TEST_F(AssetTables, TheObjectBundleCarriesTheCharacterLayoutOfTheBuiltInCopy) {
  // Episodes played from the bundles place the characters' faces and talk positions by it.
  EXPECT_EQ(ReadFile(kAssets / "object/Object/CharacterConstants.asset"),
            ReadFile(kResources / "Object/CharacterConstants.json"));
}

TEST_F(AssetTables, TheTextManagerReadsTheServerTextsOfTheBundle) {
  Farlane::TextManager& texts = Farlane::TextManager::Instance();
  // Reads through the "scripts" source that the fixture registered, so this covers the path from
  // bundle to text manager and not only the file.
  texts.LoadBundleTextFile("scripts", "Scripts/STRING_SERVER", ".json");
  EXPECT_FALSE(texts.GetBundleText(10000).empty());
  EXPECT_FALSE(texts.GetBundleText(304).empty());
}

TEST_F(AssetTables, EveryNamedLocalTextExists) {
  const std::map<int, boost::json::object> texts = ReadTexts(kResources / "Scripts/STRING_LOCAL.json");
  for (int number : {70000, 70001, 70003, 70004, 70006, 70007, 70019, 70020, 70023, 70034, 70046, 70047, 70048, 70049, 73106,
                     73107, 20032, 80617, 80620}) {
    const auto found = texts.find(number);
    ASSERT_NE(found, texts.end()) << "STRING_LOCAL lacks " << number;
    EXPECT_TRUE(found->second.contains("KOREAN") && found->second.contains("ENGLISH")) << number;
  }
}

TEST_F(AssetTables, ANewPlayerGetsTheFirstMainEpisodeRewardInRubies) {
  // An empty JSON object sets no field, so the user data stays at its defaults as for a new
  // player. The reward below depends on that data, hence the ASSERT.
  ASSERT_TRUE(data().SetUserData("{}", kLOGIN_TYPE::Guest));
  const ItemData reward = data().GetMainEpisodeReward();
  EXPECT_EQ(reward.ITEM_CODE, 304);
  EXPECT_GT(reward.QTY, 0);
  // The answer is an item code, 401, the first of the puzzle pieces 401 to 424.
  EXPECT_EQ(data().GetPuzzleRewradIndex(1001), 401);
}

}  // namespace
