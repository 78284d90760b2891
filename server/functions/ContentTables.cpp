#include "server/functions/ContentTables.h"

#include "host/json/Json.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <zip.h>

#include <algorithm>
#include <charconv>

namespace server {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScriptsBundle = "scripts";
constexpr auto kLookInterval = std::chrono::seconds(1);

// The entries of a zip by lower-case name, read whole.
class ZipReader {
 public:
  explicit ZipReader(const fs::path& file, std::string* error) {
    int code = 0;
    zip_ = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (zip_ == nullptr) {
      zip_error_t zip_error;
      zip_error_init_with_code(&zip_error, code);
      *error = fmt::format("{}: not a bundle: {}", file.string(), zip_error_strerror(&zip_error));
      zip_error_fini(&zip_error);
    }
  }
  ~ZipReader() {
    if (zip_ != nullptr) {
      zip_discard(zip_);
    }
  }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool ok() const { return zip_ != nullptr; }

  // The entry whose name ends with "/<suffix>" or is <suffix>.
  std::optional<std::string> ReadEnding(std::string_view suffix) {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
      const std::string_view name = raw != nullptr ? raw : "";
      if (name == suffix ||
          (name.ends_with(suffix) && name[name.size() - suffix.size() - 1] == '/')) {
        return Read(static_cast<zip_uint64_t>(i));
      }
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string> Read(zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
      return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(zip_, index, 0);
    if (file == nullptr) {
      return std::nullopt;
    }
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
      return std::nullopt;
    }
    return bytes;
  }

  zip_t* zip_ = nullptr;
};

template <class Row>
bool ReadRows(ZipReader& bundle, std::string_view table, std::vector<Row>& rows,
              std::string* error) {
  const std::string entry = fmt::format("scripts/{}.json", table);
  std::string lower = entry;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::optional<std::string> text = bundle.ReadEnding(lower);
  if (!text) {
    *error = fmt::format("the table {} is missing", table);
    return false;
  }
  host::json::Errors errors;
  if (!host::json::ReadText(*text, rows, &errors)) {
    *error = fmt::format("the table {}: {}", table, errors.ToString());
    return false;
  }
  return true;
}

template <class Row, class Key>
bool ReadKeyed(ZipReader& bundle, std::string_view table, std::map<int, Row>& rows, Key key,
               std::string* error) {
  std::vector<Row> list;
  if (!ReadRows(bundle, table, list, error)) {
    return false;
  }
  for (Row& row : list) {
    const int index = key(row);
    rows.emplace(index, std::move(row));  // the first row of an index wins, as in the game
  }
  return true;
}

// The illustrations (cut-scene pictures of the illustration kind) an episode script shows; a
// script the bundle lacks shows none.
// The lines of an episode's script in the scripts bundle; none when it is missing or unreadable.
std::optional<boost::json::array> ScriptLines(ZipReader& bundle, const std::string& file) {
  std::string entry = "scripts/episode/" + file + ".json";
  std::transform(entry.begin(), entry.end(), entry.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::optional<std::string> text = bundle.ReadEnding(entry);
  std::optional<boost::json::value> lines = text ? host::json::Parse(*text) : std::nullopt;
  if (!lines || !lines->is_array()) {
    return std::nullopt;
  }
  return std::move(lines->as_array());
}

std::set<std::string, std::less<>> ScriptIllustrations(const boost::json::array& lines) {
  constexpr int kIllustrationKind = 0;
  std::set<std::string, std::less<>> names;
  for (const boost::json::value& line : lines) {
    const auto* illust = line.is_object() ? line.as_object().if_contains("ILLUST") : nullptr;
    VN_ILLUST_DATA data;
    if (illust != nullptr && host::json::Read(*illust, data) && data.TYPE == kIllustrationKind &&
        !data.IMAGE_NAME.empty()) {
      names.insert(data.IMAGE_NAME);
    }
  }
  return names;
}

std::set<int> ScriptChoiceGroups(const boost::json::array& lines) {
  std::set<int> groups;
  for (const boost::json::value& line : lines) {
    const auto* select = line.is_object() ? line.as_object().if_contains("SELECT") : nullptr;
    VN_EPISODE_SELECT_DATA data;
    if (select != nullptr && host::json::Read(*select, data) && data.GROUP_CODE != 0) {
      groups.insert(data.GROUP_CODE);
    }
  }
  return groups;
}

std::optional<int> FolderVersion(const fs::path& folder) {
  const std::string name = folder.filename().string();
  int version = 0;
  const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), version);
  if (failure != std::errc() || end != name.data() + name.size() || version < 0) {
    return std::nullopt;
  }
  return version;
}

}  // namespace

int ContentTables::Value(int index) const {
  const auto found = values.find(index);
  return found != values.end() ? found->second : 0;
}

kITEM_TYPE ContentTables::ItemType(int code) const {
  if (code == static_cast<int>(kITEM::ADVERTISE)) {
    return kITEM_TYPE::Goods;
  }
  const auto found = item_types.find(code);
  return found != item_types.end() ? found->second : kITEM_TYPE::None;
}

const DirectionSEQData* ContentTables::Episode(int index) const {
  const auto found = episodes.find(index);
  return found != episodes.end() ? &found->second : nullptr;
}

const VN_SELECT_DATA* ContentTables::Choice(int select_index) const {
  const auto found = choices.find(select_index);
  return found != choices.end() ? &found->second : nullptr;
}

std::optional<ContentTables> ReadContentTables(const fs::path& scripts_bundle, std::string* error) {
  ZipReader bundle(scripts_bundle, error);
  if (!bundle.ok()) {
    return std::nullopt;
  }
  ContentTables tables;
  std::vector<ValueData> values;
  std::vector<ItemTypeData> items;
  std::vector<FavorData> favor;
  std::string problem;
  const bool read =
      ReadRows(bundle, "VALUE", values, &problem) && ReadRows(bundle, "ITEM", items, &problem) &&
      ReadKeyed(
          bundle, "SHOP", tables.shop, [](const ShopData& r) { return r.INDEX; }, &problem) &&
      ReadKeyed(
          bundle, "GIFT", tables.gifts, [](const GiftData& r) { return r.ITEM_CODE; }, &problem) &&
      ReadKeyed(
          bundle, "SELECTITEM", tables.select_items,
          [](const SelectItemData& r) { return r.INDEX; }, &problem) &&
      ReadRows(bundle, "CLICKER", tables.clicker, &problem) &&
      ReadRows(bundle, "PUZZLE", tables.puzzle, &problem) &&
      ReadRows(bundle, "PUZZLE_REWARD", tables.puzzle_rewards, &problem) &&
      ReadRows(bundle, "ATTENDANCE", tables.attendance, &problem) &&
      ReadKeyed(
          bundle, "WAREHOUSE", tables.clothes, [](const ClothesData& r) { return r.INDEX; },
          &problem) &&
      ReadKeyed(
          bundle, "GAMBLE_EXPLORE", tables.explore, [](const ExploreData& r) { return r.INDEX; },
          &problem) &&
      ReadRows(bundle, "GAMBLE_ROULETTE", tables.roulette, &problem) &&
      ReadRows(bundle, "FAVOR", favor, &problem) &&
      ReadKeyed(
          bundle, "DIRECTION_SEQ", tables.episodes,
          [](const DirectionSEQData& r) { return r.INDEX; }, &problem) &&
      ReadKeyed(
          bundle, "SELECT", tables.choices, [](const VN_SELECT_DATA& r) { return r.SELECT_INDEX; },
          &problem);
  if (!read) {
    *error = fmt::format("{}: {}", scripts_bundle.string(), problem);
    return std::nullopt;
  }
  for (const ValueData& row : values) {
    tables.values.emplace(row.INDEX, row.VALUE);
  }
  for (const ItemTypeData& row : items) {
    tables.item_types.emplace(row.INDEX, row.TYPE);
  }
  for (const FavorData& row : favor) {
    tables.favor.emplace(row.CHAR_CODE, row);
  }
  for (const auto& [index, episode] : tables.episodes) {
    const std::optional<boost::json::array> lines = ScriptLines(bundle, episode.DIRECTION_FILE);
    if (!lines) {
      tables.illustrations[index] = {};
      continue;
    }
    tables.illustrations[index] = ScriptIllustrations(*lines);
    if (episode.TYPE == static_cast<int>(kEPISODE::MEMORY) ||
        episode.TYPE == static_cast<int>(kEPISODE::GIFT)) {
      tables.replayed_choice_groups.merge(ScriptChoiceGroups(*lines));
    }
  }
  return tables;
}

ContentLibrary::ContentLibrary(fs::path root, VersionSource version)
    : root_(std::move(root)), version_(std::move(version)) {}

std::optional<int> ContentLibrary::WantedVersion() const {
  const fs::path versions = root_ / "AOS";
  if (const std::optional<int> named = version_ ? version_() : std::nullopt) {
    std::error_code error;
    if (fs::exists(versions / std::to_string(*named) / kScriptsBundle, error)) {
      return named;
    }
  }
  std::optional<int> newest;
  std::error_code error;
  for (fs::directory_iterator it(versions, error), end; !error && it != end; it.increment(error)) {
    const std::optional<int> version = FolderVersion(it->path());
    if (version && fs::exists(it->path() / kScriptsBundle) && (!newest || *version > *newest)) {
      newest = version;
    }
  }
  return newest;
}

std::shared_ptr<const ContentTables> ContentLibrary::Current() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (now < next_look_) {
    return tables_;
  }
  next_look_ = now + kLookInterval;
  const std::optional<int> wanted = WantedVersion();
  if (!wanted || (tables_ && tables_->version == *wanted) || failed_version_ == wanted) {
    return tables_;
  }
  std::string error;
  std::optional<ContentTables> tables =
      ReadContentTables(root_ / "AOS" / std::to_string(*wanted) / kScriptsBundle, &error);
  if (!tables) {
    failed_version_ = wanted;
    spdlog::error("content version {}: {}; {}", *wanted, error,
                  tables_ ? fmt::format("version {} stays in service", tables_->version)
                          : std::string("no tables are in service"));
    return tables_;
  }
  tables->version = *wanted;
  tables_ = std::make_shared<const ContentTables>(std::move(*tables));
  spdlog::info("content version {}: the economy's tables are in service", *wanted);
  return tables_;
}

}  // namespace server
