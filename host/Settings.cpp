#include "host/Settings.h"

#include <charconv>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/std.h>
#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

std::string_view KindName(boost::json::kind kind) {
  switch (kind) {
    case boost::json::kind::null: return "null";
    case boost::json::kind::bool_: return "a boolean";
    case boost::json::kind::int64: return "an integer";
    case boost::json::kind::uint64: return "an integer beyond the 64-bit signed range";
    case boost::json::kind::double_: return "a fractional number";
    case boost::json::kind::string: return "a string";
    case boost::json::kind::array: return "an array";
    case boost::json::kind::object: return "an object";
  }
  return "an unknown kind";
}

}  // namespace

Settings& Settings::Main() {
  static Settings settings;
  return settings;
}

bool Settings::Open(fs::path path) {
  std::lock_guard lock(m_Mutex);
  m_Path = std::move(path);
  m_Values.clear();

  std::error_code ec;
  if (!fs::exists(fs::symlink_status(m_Path, ec))) return true;

  std::string error;
  const auto text = Files::ReadFile(m_Path, &error);
  if (!text) {
    SetDamagedFileAside(error);
    return false;
  }
  const auto json = ParseJson(*text, &error);
  if (!json) {
    SetDamagedFileAside(error);
    return false;
  }
  if (!json->is_object()) {
    SetDamagedFileAside(fmt::format("holds {}, not an object", KindName(json->kind())));
    return false;
  }

  std::vector<std::string> problems;
  for (const auto& [key, value] : json->get_object()) {
    if (value.is_string())
      m_Values.emplace(key, std::string(value.get_string()));
    else if (value.is_int64())
      m_Values.emplace(key, value.get_int64());
    else
      problems.push_back(
          fmt::format("key \"{}\" holds {}, not a string or an integer", std::string_view(key), KindName(value.kind())));
  }
  if (problems.empty()) return true;
  for (const auto& problem : problems) log::Warn("settings file {}: {}", m_Path, problem);
  SetDamagedFileAside(fmt::format("{} damaged entr{} dropped", problems.size(), problems.size() == 1 ? "y" : "ies"));
  Save();
  return false;
}

void Settings::SetDamagedFileAside(const std::string& reason) const {
  fs::path damaged = m_Path;
  damaged += ".damaged";
  std::error_code ec;
  fs::rename(m_Path, damaged, ec);
  if (ec)
    log::Error(
        "settings file {} is damaged ({}) and could not be kept as {}: {}; went on with {} "
        "valid entr{}",
        m_Path, reason, damaged, ec.message(), m_Values.size(), m_Values.size() == 1 ? "y" : "ies");
  else
    log::Error("settings file {} is damaged ({}); kept it as {} and went on with {} valid entr{}", m_Path, reason, damaged,
               m_Values.size(), m_Values.size() == 1 ? "y" : "ies");
}

void Settings::Close() {
  std::lock_guard lock(m_Mutex);
  // With an empty path Save writes nothing, so later changes stay in memory.
  m_Path.clear();
  m_Values.clear();
}

fs::path Settings::path() const {
  std::lock_guard lock(m_Mutex);
  return m_Path;
}

std::optional<std::string> Settings::GetString(std::string_view key) const {
  std::lock_guard lock(m_Mutex);
  const auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  // An integer is not turned into text here, although GetInt does read integers out of strings.
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<std::int64_t> Settings::GetInt(std::string_view key) const {
  std::lock_guard lock(m_Mutex);
  const auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  const auto& text = std::get<std::string>(it->second);
  std::int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, parsed);
  // The whole text must be consumed: "42" gives 42, but "42x" stops at the x and gives nothing. So
  // do "+42", " 42", an empty string and a number too large for 64 bits.
  if (ec != std::errc{} || stop != end || text.empty()) return std::nullopt;
  return parsed;
}

bool Settings::Has(std::string_view key) const {
  std::lock_guard lock(m_Mutex);
  return m_Values.find(key) != m_Values.end();
}

std::vector<std::string> Settings::Keys() const {
  std::lock_guard lock(m_Mutex);
  std::vector<std::string> keys;
  keys.reserve(m_Values.size());
  for (const auto& entry : m_Values) keys.push_back(entry.first);
  return keys;
}

bool Settings::SetString(std::string_view key, std::string_view value) { return Store(key, std::string(value)); }

bool Settings::SetInt(std::string_view key, std::int64_t value) { return Store(key, value); }

bool Settings::Remove(std::string_view key) {
  std::lock_guard lock(m_Mutex);
  const auto it = m_Values.find(key);
  // Removing a missing key counts as success and does not touch the file.
  if (it == m_Values.end()) return true;
  m_Values.erase(it);
  return Save();
}

bool Settings::Store(std::string_view key, Value value) {
  std::lock_guard lock(m_Mutex);
  const auto it = m_Values.find(key);
  if (it != m_Values.end()) {
    // An equal value skips the write. The variant compares the type too, so replacing the string
    // "5" with the integer 5 is a change and is saved.
    if (it->second == value) return true;
    it->second = std::move(value);
  } else {
    m_Values.emplace(std::string(key), std::move(value));
  }
  return Save();
}

bool Settings::Save() const {
  if (m_Path.empty()) return true;
  boost::json::object object;
  object.reserve(m_Values.size());
  for (const auto& [key, value] : m_Values) std::visit([&](const auto& v) { object.emplace(key, v); }, value);
  std::string error;
  if (Files::WriteFileAtomic(m_Path, boost::json::serialize(object) + "\n", &error)) return true;
  log::Error("settings not saved: {}", error);
  return false;
}

}  // namespace host
