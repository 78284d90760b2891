#include "tools/common/ContentLint.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "host/Files.h"
#include "host/json/Json.h"
#include "host/json/Numbers.h"
#include "tools/common/JsonKeys.h"
#include "vn/script/EpisodeFormat.h"
#include "vn/script/ScriptRecords.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

// Every language the game offers (resources/LocalizationSettings.json): a text table missing one
// would show blank labels in it.
constexpr std::string_view kRequiredLanguages[] = {"KOREAN", "ENGLISH", "SPANISH", "RUSSIAN"};
constexpr std::string_view kItemCodeKeys[] = {"ITEM_CODE", "NEED_ITEM"};
// The kinds of a line's picture (VN_ILLUST_DATA.TYPE) and the sound name that stops instead.
constexpr int kILLUSTRATION = 0;
constexpr int kCUT_SCENE = 1;
constexpr std::string_view kSTOP_SOUND = "1";

// A parsed table kept whole until every file is read, since its item codes can only be judged once
// the ITEM table is known.
struct Table {
  std::string file;
  boost::json::value json;
};

// Tables write integers as numbers or as their decimal text.
std::optional<std::int64_t> AsInteger(const boost::json::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64() && v.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(v.as_uint64());
  if (v.is_double()) {
    const double d = v.as_double();
    if (d == static_cast<double>(static_cast<std::int64_t>(d))) return static_cast<std::int64_t>(d);
    return std::nullopt;
  }
  if (v.is_string()) return host::json::StrictInteger(v.as_string());
  return std::nullopt;
}

// Changes ASCII letters only, whatever the locale, and leaves the bytes of other characters as
// they are. Names and paths are compared through it so that their case does not matter.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool IsTextTable(const fs::path& file) { return Upper(file.stem().string()).starts_with("STRING_"); }
bool IsItemTable(const fs::path& file) { return Upper(file.stem().string()) == "ITEM"; }
bool IsSelectTable(const fs::path& file) { return Upper(file.stem().string()) == "SELECT"; }
bool IsServerTextTable(const fs::path& file) { return Upper(file.stem().string()) == "STRING_SERVER"; }
bool IsEpisodeTable(const fs::path& file) { return Upper(file.stem().string()) == "DIRECTION_SEQ"; }
bool IsReplayTable(const fs::path& file) { return Upper(file.stem().string()) == "REPLAY"; }
bool IsWarehouseTable(const fs::path& file) { return Upper(file.stem().string()) == "WAREHOUSE"; }

// Tables and scripts live under a "Scripts" folder; other JSON is only checked for syntax.
bool IsUnderScripts(const fs::path& relative) {
  // Walks the folders only, at any depth, so a file that is itself named Scripts does not count.
  for (const fs::path& part : relative.parent_path())
    if (Upper(part.string()) == "SCRIPTS") return true;
  return false;
}

// Episode scripts live in "Scripts/Episode".
bool IsEpisodeScript(const fs::path& relative) {
  bool underScripts = false;
  for (const fs::path& part : relative.parent_path()) {
    // Tested before the flag is updated, so the flag still describes the folder just above.
    // Scripts/Episode/a/b.json matches, but Scripts/Extra/Episode/b.json does not, because Extra
    // clears the flag.
    if (underScripts && Upper(part.string()) == "EPISODE") return true;
    underScripts = Upper(part.string()) == "SCRIPTS";
  }
  return false;
}

// The position of a line here equals its row in the JSON array, which lets issues found later name
// the row as [i].
struct EpisodeScript {
  std::string file;
  std::vector<VN_EPISODE_DATA> lines;  // in file order
};

class Linter {
 public:
  Linter(fs::path folder, std::vector<fs::path> generated) : m_Folder(std::move(folder)), m_Generated(std::move(generated)) {}

  std::vector<LintIssue> Run() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file()) {
        m_AllFiles.insert(Upper(it->path().lexically_relative(m_Folder).generic_string()));
        if (it->path().extension() == ".json") files.push_back(it->path());
      }
    if (ec) Add(m_Folder.string(), "", fmt::format("cannot be read: {}", ec.message()));
    for (const fs::path& more : m_Generated) {
      for (fs::recursive_directory_iterator it(more, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) m_AllFiles.insert(Upper(it->path().lexically_relative(more).generic_string()));
      if (ec) Add(more.string(), "", fmt::format("cannot be read: {}", ec.message()));
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) ReadFile(file);
    CheckItemCodes();
    for (const EpisodeScript& script : m_Episodes) CheckEpisode(script);
    CheckEpisodeTable();
    CheckReplayTable();
    CheckOutfits();
    CheckUnopenedGroups();
    return std::move(m_Issues);
  }

 private:
  void Add(std::string file, std::string entry, std::string reason) {
    m_Issues.push_back({std::move(file), std::move(entry), std::move(reason)});
  }
  void Warn(std::string file, std::string entry, std::string reason) {
    m_Issues.push_back({std::move(file), std::move(entry), std::move(reason), true});
  }

  void ReadFile(const fs::path& file) {
    const fs::path relativePath = file.lexically_relative(m_Folder);
    const std::string relative = relativePath.generic_string();
    std::string error;
    const std::optional<std::string> text = host::Files::ReadFile(file, &error);
    if (!text) return Add(relative, "", error);
    host::json::Errors errors;
    std::optional<boost::json::value> json = host::json::Parse(*text, &errors);
    if (!json) return Add(relative, "", fmt::format("not JSON: {}", errors.ToString()));
    for (const DuplicateKey& duplicate : FindDuplicateKeys(*text))
      Add(relative, duplicate.path.empty() ? "(document)" : duplicate.path, fmt::format("duplicate key \"{}\"", duplicate.key));
    if (!IsUnderScripts(relativePath)) return;
    if (IsEpisodeScript(relativePath)) {
      std::string reason;
      const boost::json::array* lines = Farlane::ScriptReader::EpisodeLines(*json, reason);
      if (!lines) return Add(relative, "", reason);
      json = boost::json::value(*lines);
    }
    if (!CheckRows(relative, *json)) return;
    CheckUniqueIndex(relative, json->as_array());
    if (IsTextTable(file)) CheckTexts(relative, json->as_array());
    if (IsServerTextTable(file)) {
      for (const boost::json::value& row : json->as_array())
        if (const boost::json::value* index = row.as_object().if_contains("INDEX"))
          if (const std::optional<std::int64_t> number = AsInteger(*index)) m_ServerTexts.insert(*number);
      m_HasServerTexts = true;
    }
    if (IsEpisodeScript(relativePath)) ReadEpisode(relative, *json);
    if (IsSelectTable(file)) ReadSelectTable(relative, *json);
    if (IsEpisodeTable(file)) {
      m_EpisodeTableFile = relative;
      m_EpisodeTable = ReadRecords<DirectionSEQData>(relative, *json);
    }
    if (IsReplayTable(file)) {
      m_ReplayFile = relative;
      m_Replays = ReadRecords<ReplayData>(relative, *json);
    }
    if (IsWarehouseTable(file)) {
      m_HasOutfitTable = true;
      for (const boost::json::value& row : json->as_array())
        if (const boost::json::value* index = row.as_object().if_contains("INDEX"))
          if (const std::optional<std::int64_t> outfit = AsInteger(*index)) m_Outfits.insert(*outfit);
    }
    if (IsItemTable(file)) {
      m_HasItemTable = true;
      for (const boost::json::value& row : json->as_array())
        if (const boost::json::value* index = row.as_object().if_contains("INDEX"))
          if (const std::optional<std::int64_t> code = AsInteger(*index)) m_ItemCodes.insert(*code);
    } else if (!IsTextTable(file) && !IsEpisodeScript(relativePath)) {  // script lines name no items
      m_Tables.push_back({relative, std::move(*json)});
    }
  }

  // Returns true only if the document is an array made up of objects. It goes through all rows
  // before answering, so each bad row is reported in one run.
  bool CheckRows(const std::string& file, const boost::json::value& json) {
    if (!json.is_array()) {
      Add(file, "", "a table must be a JSON array of rows");
      return false;
    }
    bool ok = true;
    const boost::json::array& rows = json.as_array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].is_object()) {
        Add(file, fmt::format("[{}]", i), "a row must be a JSON object");
        ok = false;
      }
    }
    return ok;
  }

  void CheckUniqueIndex(const std::string& file, const boost::json::array& rows) {
    std::map<std::int64_t, std::size_t> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const boost::json::value* index = rows[i].as_object().if_contains("INDEX");
      if (!index) continue;
      const std::optional<std::int64_t> number = AsInteger(*index);
      if (!number) {
        Add(file, fmt::format("[{}].INDEX", i), fmt::format("INDEX {} is not an integer", boost::json::serialize(*index)));
        continue;
      }
      const auto [it, fresh] = seen.emplace(*number, i);
      if (!fresh)
        Add(file, fmt::format("[{}].INDEX", i), fmt::format("INDEX {} is used again (first in [{}])", *number, it->second));
    }
  }

  // The languages demanded are the required ones plus any that appears in at least one row of this
  // file. If a single row adds JAPANESE, every other row with a SCRIPT object must have it too.
  void CheckTexts(const std::string& file, const boost::json::array& rows) {
    std::set<std::string> languages(std::begin(kRequiredLanguages), std::end(kRequiredLanguages));
    for (const boost::json::value& row : rows)
      if (const boost::json::value* script = row.as_object().if_contains("SCRIPT"); script && script->is_object())
        for (const auto& member : script->as_object()) languages.insert(std::string(member.key()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const boost::json::object& row = rows[i].as_object();
      const boost::json::value* index = row.if_contains("INDEX");
      const std::optional<std::int64_t> number = index ? AsInteger(*index) : std::nullopt;
      // Issues name the text by its INDEX where it has one, and by its row otherwise.
      const std::string entry = number ? fmt::format("text {}", *number) : fmt::format("[{}]", i);
      if (!number) Add(file, entry, "a text needs an integer INDEX");
      const boost::json::value* script = row.if_contains("SCRIPT");
      if (!script) continue;  // the game skips such an entry
      if (!script->is_object()) {
        Add(file, entry, "SCRIPT must be an object of languages");
        continue;
      }
      for (const std::string& language : languages) {
        const boost::json::value* text = script->as_object().if_contains(language);
        if (!text)
          Add(file, entry, fmt::format("no {} text", language));
        else if (!text->is_string())
          Add(file, entry, fmt::format("the {} text is not a string", language));
      }
    }
  }

  // Without an ITEM table every code would look unknown, so one issue stands for them all, and
  // only when there are tables to check.
  void CheckItemCodes() {
    if (!m_HasItemTable) {
      if (!m_Tables.empty()) Add("Scripts/ITEM.json", "", "no ITEM table: item codes cannot be checked");
      return;
    }
    for (const Table& table : m_Tables) WalkItemCodes(table.file, "", table.json);
  }

  // An object with a TYPE other than an item reward names a character, not an item, by ITEM_CODE.
  void WalkItemCodes(const std::string& file, const std::string& path, const boost::json::value& v) {
    if (v.is_array()) {
      const boost::json::array& items = v.as_array();
      for (std::size_t i = 0; i < items.size(); ++i) WalkItemCodes(file, fmt::format("{}[{}]", path, i), items[i]);
      return;
    }
    if (!v.is_object()) return;
    const boost::json::object& object = v.as_object();
    bool namesItems = true;
    if (const boost::json::value* type = object.if_contains("TYPE"); type && object.contains("ITEM_CODE"))
      namesItems = AsInteger(*type) == static_cast<std::int64_t>(kREWARD_TYPE::Item);
    for (const auto& member : object) {
      const std::string memberPath =
          path.empty() ? std::string(member.key()) : fmt::format("{}.{}", path, std::string(member.key()));
      const bool isCodeKey =
          std::find(std::begin(kItemCodeKeys), std::end(kItemCodeKeys), member.key()) != std::end(kItemCodeKeys);
      if (isCodeKey && namesItems) {
        const std::optional<std::int64_t> code = AsInteger(member.value());
        if (!code)
          Add(file, memberPath, fmt::format("item code {} is not an integer", boost::json::serialize(member.value())));
        else if (*code != 0 && !m_ItemCodes.contains(*code))
          Add(file, memberPath, fmt::format("item code {} is not in the ITEM table", *code));
      } else {
        WalkItemCodes(file, memberPath, member.value());
      }
    }
  }

  // Reports every field that does not fit its record; a line that does not fit is still kept.
  template <class Row>
  std::vector<Row> ReadRecords(const std::string& file, const boost::json::value& json) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < json.as_array().size(); ++i) {
      Row row;
      host::json::Errors errors;
      host::json::Read(json.as_array()[i], row, &errors);
      for (const host::json::Error& e : errors)
        Add(file, e.path.empty() ? fmt::format("[{}]", i) : fmt::format("[{}].{}", i, e.path), e.reason);
      // Keeping a row that had errors holds positions in step with the file; dropping it would
      // shift the [i] of every later issue.
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void ReadEpisode(const std::string& file, const boost::json::value& json) {
    m_Episodes.push_back({file, ReadRecords<VN_EPISODE_DATA>(file, json)});
  }
  void ReadSelectTable(const std::string& file, const boost::json::value& json) {
    // The file name is kept for the message about a choice group without options. The rows replace
    // those of a SELECT table read earlier.
    m_SelectFile = file;
    m_Options = ReadRecords<VN_SELECT_DATA>(file, json);
  }

  // Play runs from line 1 up by one to the first missing number; every line must be reached.
  // Each choice opens a group with options whose button lines follow it, each with its own mark.
  // Each speaker's name is a server text.
  void CheckEpisode(const EpisodeScript& script) {
    // Maps a line's INDEX to its row. For a repeated INDEX the first row is kept; the repeat
    // itself was reported when the file was read.
    std::map<int, std::size_t> rowOf;
    for (std::size_t i = 0; i < script.lines.size(); ++i) rowOf.emplace(script.lines[i].INDEX, i);
    int reached = 0;
    while (rowOf.contains(reached + 1)) ++reached;
    if (const auto beyond = rowOf.upper_bound(reached); beyond != rowOf.end())
      Add(script.file, fmt::format("[{}].INDEX", beyond->second),
          fmt::format("line {} is never played: line {} is missing", beyond->first, reached + 1));
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
      const VN_EPISODE_DATA& line = script.lines[i];
      // Group code 0 means the line opens no choice.
      if (line.SELECT.GROUP_CODE != 0) CheckChoice(script, rowOf, i);
      CheckPicture(script.file, fmt::format("[{}].BG.IMAGE_NAME", i), "bg", "BG", line.BG.IMAGE_NAME);
      CheckPicture(script.file, fmt::format("[{}].SCREEN_EFFECT.IMAGE_NAME", i), "screeneffect", "ScreenEffect",
                   line.SCREEN_EFFECT.IMAGE_NAME);
      CheckIllustration(script.file, i, line.ILLUST);
      CheckSound(script.file, fmt::format("[{}].SOUND.BGM", i), "BGM", "music", line.SOUND.BGM);
      CheckSound(script.file, fmt::format("[{}].SOUND.EFFECT", i), "SFX", "sound effect", line.SOUND.EFFECT);
      // Name code 0 means the line names no speaker.
      if (line.SCRIPT.NAME_CODE != 0 && m_HasServerTexts && !m_ServerTexts.contains(line.SCRIPT.NAME_CODE))
        Add(script.file, fmt::format("[{}].SCRIPT.NAME_CODE", i),
            fmt::format("speaker name {} is not a server text", line.SCRIPT.NAME_CODE));
    }
  }

  // Pictures are checked against a bundle's sources when the folder holds them; without them
  // the game shows the built-in placeholder of the same path.
  void CheckPicture(const std::string& file, const std::string& entry, std::string_view bundle, std::string_view folder,
                    const std::string& name) {
    if (name.empty() || !HasBundleSources(bundle)) return;
    const std::string path = fmt::format("{}/{}/{}.png", bundle, folder, name);
    if (!m_AllFiles.contains(Upper(path))) Add(file, entry, fmt::format("picture {} is not in the bundle sources", path));
  }
  // The stage shows an illustration from the Illust bundle and a cut scene from the CutScene
  // bundle; a picture of any other kind never shows.
  void CheckIllustration(const std::string& file, std::size_t row, const VN_ILLUST_DATA& illust) {
    if (illust.IMAGE_NAME.empty()) return;
    const std::string entry = fmt::format("[{}].ILLUST.IMAGE_NAME", row);
    if (illust.TYPE == kILLUSTRATION)
      CheckPicture(file, entry, "illust", "Illust", illust.IMAGE_NAME);
    else if (illust.TYPE == kCUT_SCENE)
      CheckPicture(file, entry, "cutscene", "CutScene", illust.IMAGE_NAME);
    else
      Add(file, fmt::format("[{}].ILLUST.TYPE", row),
          fmt::format("illustration {} has the kind {}: only {} (illustration) and {} (cut scene) are shown", illust.IMAGE_NAME,
                      illust.TYPE, kILLUSTRATION, kCUT_SCENE));
  }

  // A sound is a clip of either audio type in the Sound bundle's folder of its kind; "1" stops
  // the music or the effects and names no clip.
  void CheckSound(const std::string& file, const std::string& entry, std::string_view folder, std::string_view kind,
                  const std::string& name) {
    // An empty name asks for no sound, and without a sound folder there is nothing to compare
    // with.
    if (name.empty() || name == kSTOP_SOUND || !HasBundleSources("sound")) return;
    const std::string path = fmt::format("sound/Sound/{}/{}", folder, name);
    if (!m_AllFiles.contains(Upper(path + ".wav")) && !m_AllFiles.contains(Upper(path + ".ogg")))
      Add(file, entry, fmt::format("{} {} (.wav or .ogg) is not in the bundle sources", kind, path));
  }

  bool HasBundleSources(std::string_view bundle) const {
    const std::string prefix = Upper(bundle) + "/";
    // Paths with the same prefix stand together in the sorted set, so the first entry not below
    // the prefix decides for all. The slash in the prefix keeps a folder such as BG2 from passing
    // for BG.
    const auto it = m_AllFiles.lower_bound(prefix);
    return it != m_AllFiles.end() && it->starts_with(prefix);
  }

  void CheckChoice(const EpisodeScript& script, const std::map<int, std::size_t>& rowOf, std::size_t row) {
    const VN_EPISODE_DATA& choice = script.lines[row];
    const std::string entry = fmt::format("[{}].SELECT.GROUP_CODE", row);
    std::map<int, int> optionOfMark;
    bool any = false;
    for (const VN_SELECT_DATA& option : m_Options) {
      if (option.GROUP_CODE != choice.SELECT.GROUP_CODE) continue;
      any = true;
      const auto button = rowOf.find(option.BUTTON_INDEX);
      if (button == rowOf.end()) {
        Add(script.file, entry,
            fmt::format("option {} of group {}: button line {} is missing", option.SELECT_INDEX, option.GROUP_CODE,
                        option.BUTTON_INDEX));
        continue;
      }
      const int mark = script.lines[button->second].SCRIPT.SELECT_TYPE;
      if (option.BUTTON_INDEX <= choice.INDEX || mark == 0) {
        Add(script.file, entry,
            fmt::format("option {} of group {}: button line {} must follow line {} and carry a branch mark", option.SELECT_INDEX,
                        option.GROUP_CODE, option.BUTTON_INDEX, choice.INDEX));
        continue;
      }
      if (const auto [it, fresh] = optionOfMark.emplace(mark, option.SELECT_INDEX); !fresh)
        Add(script.file, entry,
            fmt::format("options {} and {} of group {} share the branch mark {}", it->second, option.SELECT_INDEX,
                        option.GROUP_CODE, mark));
    }
    if (!any)
      Add(script.file, entry,
          fmt::format("choice group {} has no options{}", choice.SELECT.GROUP_CODE,
                      m_SelectFile.empty() ? " (no SELECT table)" : " in " + m_SelectFile));
  }

  const EpisodeScript* ScriptNamed(const std::string& name) const {
    for (const EpisodeScript& script : m_Episodes)
      if (Upper(fs::path(script.file).stem().string()) == Upper(name)) return &script;
    return nullptr;
  }

  // Every episode of the table has its script, a title and music from its first line; a script
  // no episode names is never played. Scripts are looked for when the folder holds any.
  void CheckEpisodeTable() {
    if (m_EpisodeTableFile.empty() || m_Episodes.empty()) return;
    std::set<const EpisodeScript*> named;
    for (std::size_t i = 0; i < m_EpisodeTable.size(); ++i) {
      const DirectionSEQData& episode = m_EpisodeTable[i];
      if (m_HasServerTexts && !m_ServerTexts.contains(episode.STRING_INDEX))
        Add(m_EpisodeTableFile, fmt::format("[{}].STRING_INDEX", i),
            fmt::format("episode {}: title {} is not a server text", episode.INDEX, episode.STRING_INDEX));
      const EpisodeScript* script = ScriptNamed(episode.DIRECTION_FILE);
      if (!script) {
        Add(m_EpisodeTableFile, fmt::format("[{}].DIRECTION_FILE", i),
            fmt::format("episode {}: script Scripts/Episode/{}.json is missing", episode.INDEX, episode.DIRECTION_FILE));
        continue;
      }
      named.insert(script);
      const auto first =
          std::find_if(script->lines.begin(), script->lines.end(), [](const VN_EPISODE_DATA& line) { return line.INDEX == 1; });
      if (first != script->lines.end() && (first->SOUND.BGM.empty() || first->SOUND.BGM == kSTOP_SOUND))
        Add(script->file, fmt::format("[{}].SOUND.BGM", first - script->lines.begin()),
            fmt::format("episode {} starts without music: its first line names none", episode.INDEX));
    }
    for (const EpisodeScript& script : m_Episodes)
      if (!named.contains(&script)) Warn(script.file, "", fmt::format("no episode of {} plays this script", m_EpisodeTableFile));
  }

  // An illustration replays an episode of the episode table.
  void CheckReplayTable() {
    if (m_ReplayFile.empty() || m_EpisodeTableFile.empty()) return;
    std::set<int> episodes;
    for (const DirectionSEQData& episode : m_EpisodeTable) episodes.insert(episode.INDEX);
    for (std::size_t i = 0; i < m_Replays.size(); ++i)
      if (!episodes.contains(m_Replays[i].DERECTION_INDEX))
        Add(m_ReplayFile, fmt::format("[{}].DERECTION_INDEX", i),
            fmt::format("illustration of character {} replays episode {}, which is not in {}", m_Replays[i].CHAR_CODE,
                        m_Replays[i].DERECTION_INDEX, m_EpisodeTableFile));
  }

  // An outfit an episode or an option asks for is one of the closet's, with a name to show.
  void CheckOutfits() {
    if (!m_HasOutfitTable) return;
    const auto check = [this](const std::string& file, const std::string& entry, const std::vector<If>& conditions) {
      for (std::size_t k = 0; k < conditions.size(); ++k) {
        if (conditions[k].NEED_TYPE != static_cast<int>(kIF_TYPE::Clothes)) continue;
        const int outfit = conditions[k].NEED_INDEX;
        const std::string where = fmt::format("{}.IF[{}].NEED_INDEX", entry, k);
        if (!m_Outfits.contains(outfit))
          Add(file, where, fmt::format("outfit {} is not in the WAREHOUSE table", outfit));
        else if (m_HasServerTexts && !m_ServerTexts.contains(outfit))
          Add(file, where, fmt::format("outfit {} has no name among the server texts", outfit));
      }
    };
    for (std::size_t i = 0; i < m_EpisodeTable.size(); ++i)
      check(m_EpisodeTableFile, fmt::format("[{}]", i), m_EpisodeTable[i].IF);
    for (std::size_t i = 0; i < m_Options.size(); ++i) check(m_SelectFile, fmt::format("[{}]", i), m_Options[i].IF);
  }

  // Options of a group no script line opens are never offered (looked for with the episode
  // table, as the scripts no episode plays).
  void CheckUnopenedGroups() {
    if (m_Episodes.empty() || m_EpisodeTableFile.empty()) return;
    std::set<int> opened;
    for (const EpisodeScript& script : m_Episodes)
      for (const VN_EPISODE_DATA& line : script.lines)
        if (line.SELECT.GROUP_CODE != 0) opened.insert(line.SELECT.GROUP_CODE);
    std::set<int> reported;
    for (std::size_t i = 0; i < m_Options.size(); ++i)
      if (!opened.contains(m_Options[i].GROUP_CODE) && reported.insert(m_Options[i].GROUP_CODE).second)
        Warn(m_SelectFile, fmt::format("[{}].GROUP_CODE", i),
             fmt::format("no script opens choice group {}", m_Options[i].GROUP_CODE));
  }

  fs::path m_Folder;
  std::vector<fs::path> m_Generated;
  std::set<std::int64_t> m_Outfits;
  bool m_HasOutfitTable = false;
  std::vector<LintIssue> m_Issues;
  std::vector<DirectionSEQData> m_EpisodeTable;
  std::string m_EpisodeTableFile;
  std::vector<ReplayData> m_Replays;
  std::string m_ReplayFile;
  std::vector<EpisodeScript> m_Episodes;
  // Options of all groups together; each choice picks out its own by GROUP_CODE.
  std::vector<VN_SELECT_DATA> m_Options;
  std::string m_SelectFile;
  std::set<std::int64_t> m_ServerTexts;
  std::set<std::string> m_AllFiles;  // every file's relative path in capitals
  bool m_HasServerTexts = false;
  std::vector<Table> m_Tables;
  std::set<std::int64_t> m_ItemCodes;
  // Tells a missing ITEM table from one that gave no codes.
  bool m_HasItemTable = false;
};

}  // namespace

std::string ToString(const LintIssue& issue) {
  const std::string_view warning = issue.warning ? "warning: " : "";
  if (issue.entry.empty()) return fmt::format("{}: {}{}", issue.file, warning, issue.reason);
  return fmt::format("{}: {}: {}{}", issue.file, issue.entry, warning, issue.reason);
}

std::vector<LintIssue> LintContent(const fs::path& folder, const std::vector<fs::path>& generated) {
  return Linter(folder, generated).Run();
}

bool HasErrors(const std::vector<LintIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const LintIssue& issue) { return !issue.warning; });
}

}  // namespace tools
