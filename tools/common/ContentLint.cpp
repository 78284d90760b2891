#include "tools/common/ContentLint.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include <boost/json.hpp>
#include <fmt/format.h>

#include "data/Enumerations.h"
#include "host/Files.h"
#include "host/json/Json.h"
#include "tools/common/JsonKeys.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

constexpr std::string_view kRequiredLanguages[] = {"KOREAN", "ENGLISH"};
constexpr std::string_view kItemCodeKeys[] = {"ITEM_CODE", "NEED_ITEM"};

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
  if (v.is_string()) {
    const boost::json::string& s = v.as_string();
    std::int64_t out = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  return std::nullopt;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool IsTextTable(const fs::path& file) { return Upper(file.stem().string()).starts_with("STRING_"); }
bool IsItemTable(const fs::path& file) { return Upper(file.stem().string()) == "ITEM"; }

// Tables and scripts live under a "Scripts" folder; other JSON is only checked for syntax.
bool IsUnderScripts(const fs::path& relative) {
  for (const fs::path& part : relative.parent_path())
    if (Upper(part.string()) == "SCRIPTS") return true;
  return false;
}

class Linter {
 public:
  explicit Linter(fs::path folder) : m_Folder(std::move(folder)) {}

  std::vector<LintIssue> Run() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) Add(m_Folder.string(), "", fmt::format("cannot be read: {}", ec.message()));
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) ReadFile(file);
    CheckItemCodes();
    return std::move(m_Issues);
  }

 private:
  void Add(std::string file, std::string entry, std::string reason) {
    m_Issues.push_back({std::move(file), std::move(entry), std::move(reason)});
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
    if (!CheckRows(relative, *json)) return;
    CheckUniqueIndex(relative, json->as_array());
    if (IsTextTable(file)) CheckTexts(relative, json->as_array());
    if (IsItemTable(file)) {
      m_HasItemTable = true;
      for (const boost::json::value& row : json->as_array())
        if (const boost::json::value* index = row.as_object().if_contains("INDEX"))
          if (const std::optional<std::int64_t> code = AsInteger(*index)) m_ItemCodes.insert(*code);
    } else if (!IsTextTable(file)) {
      m_Tables.push_back({relative, std::move(*json)});
    }
  }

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
      if (!fresh) Add(file, fmt::format("[{}].INDEX", i), fmt::format("INDEX {} is used again (first in [{}])", *number, it->second));
    }
  }

  void CheckTexts(const std::string& file, const boost::json::array& rows) {
    std::set<std::string> languages(std::begin(kRequiredLanguages), std::end(kRequiredLanguages));
    for (const boost::json::value& row : rows)
      if (const boost::json::value* script = row.as_object().if_contains("SCRIPT"); script && script->is_object())
        for (const auto& member : script->as_object()) languages.insert(std::string(member.key()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const boost::json::object& row = rows[i].as_object();
      const boost::json::value* index = row.if_contains("INDEX");
      const std::optional<std::int64_t> number = index ? AsInteger(*index) : std::nullopt;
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
      const std::string memberPath = path.empty() ? std::string(member.key()) : fmt::format("{}.{}", path, std::string(member.key()));
      const bool isCodeKey = std::find(std::begin(kItemCodeKeys), std::end(kItemCodeKeys), member.key()) != std::end(kItemCodeKeys);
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

  fs::path m_Folder;
  std::vector<LintIssue> m_Issues;
  std::vector<Table> m_Tables;
  std::set<std::int64_t> m_ItemCodes;
  bool m_HasItemTable = false;
};

}  // namespace

std::string ToString(const LintIssue& issue) {
  if (issue.entry.empty()) return fmt::format("{}: {}", issue.file, issue.reason);
  return fmt::format("{}: {}: {}", issue.file, issue.entry, issue.reason);
}

std::vector<LintIssue> LintContent(const fs::path& folder) { return Linter(folder).Run(); }

}  // namespace tools
