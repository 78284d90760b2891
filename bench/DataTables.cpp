// Reading the content tables of the Scripts bundle into their rows, as a start after a content
// download does, and merging a large sign-in document. Tables come from the asset tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "framework/ResourceManager.h"
#include "host/Resources.h"
#include "host/World.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, and BM_ParseAllTables relies on
// that to notice a missing table. Binary mode keeps the bytes as they are on disk, so the sizes
// counted later are file sizes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kTables = fs::path(GLIMMERHAVEN_ASSETS_DIR) / "scripts" / "Scripts";

// The name is used in its exact case, so "SHOP" opens SHOP.json; the lower-casing of FolderBundle
// below does not apply here.
std::string Table(std::string_view name) { return ReadFile(kTables / (std::string(name) + ".json")); }

// Every table of the bundle, parsed into its rows.
void BM_ParseAllTables(benchmark::State& state) {
  const std::map<std::string, std::string> texts = {
      {"SHOP", Table("SHOP")},
      {"VALUE", Table("VALUE")},
      {"ITEM", Table("ITEM")},
      {"GIFT", Table("GIFT")},
      {"SELECTITEM", Table("SELECTITEM")},
      {"CLICKER", Table("CLICKER")},
      {"REPLAY", Table("REPLAY")},
      {"PUZZLE", Table("PUZZLE")},
      {"PUZZLE_REWARD", Table("PUZZLE_REWARD")},
      {"EVENT", Table("EVENT")},
      {"FAVOR", Table("FAVOR")},
      {"ATTENDANCE", Table("ATTENDANCE")},
      {"WAREHOUSE", Table("WAREHOUSE")},
      {"GAMBLE_EXPLORE", Table("GAMBLE_EXPLORE")},
      {"GAMBLE_ROULETTE", Table("GAMBLE_ROULETTE")},
      {"TUTORIAL", Table("TUTORIAL")},
  };
  std::size_t bytes = 0;
  for (const auto& [name, text] : texts) {
    if (text.empty()) {
      state.SkipWithError(fmt::format("no table {} under {}", name, kTables.string()).c_str());
      return;
    }
    bytes += text.size();
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    rows += DataManager::ParseTable<ShopData>(texts.at("SHOP"), "SHOP").size();
    rows += DataManager::ParseTable<ValueData>(texts.at("VALUE"), "VALUE").size();
    rows += DataManager::ParseTable<ItemTypeData>(texts.at("ITEM"), "ITEM").size();
    rows += DataManager::ParseTable<GiftData>(texts.at("GIFT"), "GIFT").size();
    rows += DataManager::ParseTable<SelectItemData>(texts.at("SELECTITEM"), "SELECTITEM").size();
    rows += DataManager::ParseTable<ClickerRewardData>(texts.at("CLICKER"), "CLICKER").size();
    rows += DataManager::ParseTable<ReplayData>(texts.at("REPLAY"), "REPLAY").size();
    rows += DataManager::ParseTable<PuzzleData>(texts.at("PUZZLE"), "PUZZLE").size();
    rows += DataManager::ParseTable<PuzzleRewardData>(texts.at("PUZZLE_REWARD"), "PUZZLE_REWARD").size();
    rows += DataManager::ParseTable<EventTableData>(texts.at("EVENT"), "EVENT").size();
    rows += DataManager::ParseTable<FavorData>(texts.at("FAVOR"), "FAVOR").size();
    rows += DataManager::ParseTable<AttendanceData>(texts.at("ATTENDANCE"), "ATTENDANCE").size();
    rows += DataManager::ParseTable<ClothesData>(texts.at("WAREHOUSE"), "WAREHOUSE").size();
    rows += DataManager::ParseTable<ExploreData>(texts.at("GAMBLE_EXPLORE"), "GAMBLE_EXPLORE").size();
    rows += DataManager::ParseTable<RewardData>(texts.at("GAMBLE_ROULETTE"), "GAMBLE_ROULETTE").size();
    rows += DataManager::ParseTable<TutorialData>(texts.at("TUTORIAL"), "TUTORIAL").size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

// A bundle read straight from the asset folder.
class FolderBundle : public host::ResourceSource {
 public:
  // Reads the whole tree into memory once, so later reads cost no disk access. The key is the path
  // below root with forward slashes, in lower case: Scripts/SHOP.json becomes scripts/shop.json.
  // Of two files whose names differ in case alone, the one visited later replaces the other. A
  // root that does not exist throws.
  explicit FolderBundle(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::string name = fs::relative(entry.path(), root).generic_string();
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which the bytes of a non-ASCII name can be.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      m_Files[name] = ReadFile(entry.path());
    }
  }
  // Expects a path already in lower case; a capital letter finds nothing and gives nullopt. The
  // text is returned as a copy, so the caller may change it.
  std::optional<std::string> Read(std::string_view lowerPath) override {
    const auto found = m_Files.find(std::string(lowerPath));
    return found == m_Files.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& [name, text] : m_Files) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, std::string> m_Files;
};

// The start-up load: the ten tables the data manager holds, from the loaded Scripts bundle,
// then one lookup in each of the tables the lobby asks first.
void BM_InitializationFromBundle(benchmark::State& state) {
  host::World world;
  // The order matters: the folder is registered before the resource manager starts, and both
  // before the data manager loads. All of this stays outside the loop, so just the table load and
  // the lookups are timed.
  host::Resources::Main().AddSource("scripts", std::make_shared<FolderBundle>(fs::path(GLIMMERHAVEN_ASSETS_DIR) / "scripts"));
  Farlane::ResourceManager::Instance().Initialization("", Farlane::ResourceManager::kBUNDLE_TYPE::Server);
  DataManager& data = DataManager::Instance();
  for (auto _ : state) {
    // The same manager is initialized again on each pass, so every pass after the first runs on
    // one that has been loaded before.
    data.Initialization();
    benchmark::DoNotOptimize(data.GetValueData(Constants::kIVALUE_EPISODE_REWARD_5));
    benchmark::DoNotOptimize(data.GetItemType(424));
    benchmark::DoNotOptimize(data.GetShopData(914));
  }
  // The source was added to a shared object, so it is taken out again before the next benchmark
  // runs.
  host::Resources::Main().Clear();
}
BENCHMARK(BM_InitializationFromBundle)->Unit(benchmark::kMicrosecond);

// A veteran's sign-in document: every item, many mails, illustrations and saved choices.
std::string VeteranDocument() {
  std::string items, mails, illusts, selects;
  for (int code = 401; code <= 424; ++code) items += fmt::format(R"("{}": "{}",)", code, code % 3 + 1);
  items += R"("304": "1500", "305": 12000)";
  for (int i = 0; i < 100; ++i)
    mails += fmt::format(R"({}"{}": {{"TYPE": 2, "MAIL_ID": "{}", "STDT": "1703300000000", "EDDT": "1703900000000",
        "REWARD": [{{"ITEM_CODE": 304, "QTY": 5}}],
        "LOCALIZATION": {{"0": {{"LANGUAGE": "Korean", "TITLE": "보상", "MESSAGE": "출석 보상이에요."}},
                          "1": {{"LANGUAGE": "English", "TITLE": "Reward", "MESSAGE": "Your attendance reward."}}}}}})",
                         i ? "," : "", 1703300000000 + i, 1703300000000 + i);
  for (int c = 2; c <= 5; ++c)
    illusts +=
        fmt::format(R"({}"{}": {{"01": "1{}01", "02": "1{}02", "03": "1{}03", "04": "1{}04"}})", c > 2 ? "," : "", c, c, c, c, c);
  for (int e = 1001; e <= 1020; ++e) selects += fmt::format(R"({}"{}": {{"0": 1, "1": 2, "2": 1}})", e > 1001 ? "," : "", e);
  return fmt::format(R"({{"DT": "1703300000000", "ITEM_DATA": {{{}}}, "MAIL": {{{}}}, "ILLUST_DATA": {{{}}},
      "PLAYER_EPISODE_DATA": {{"PLAYER_NAME": "Mina", "SELECT_DATA": {{{}}}, "CLEAR_ENDINGS": [3001, 3002]}}}})",
                     items, mails, illusts, selects);
}

void BM_SignInDocument(benchmark::State& state) {
  host::World world;
  DataManager& data = DataManager::Instance();
  const std::string document = VeteranDocument();
  // The same document is merged on each pass, so from the second pass on it meets the values it
  // left there itself.
  for (auto _ : state) benchmark::DoNotOptimize(data.SetUserData(document, kLOGIN_TYPE::Guest));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_SignInDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
