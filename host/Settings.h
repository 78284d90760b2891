#pragma once
// Strings and integers by key, kept in one JSON object file. Every change is written at once,
// atomically, so a crash never loses more than the change in flight. A damaged file never
// stops the game: what is readable is kept, the rest is logged and the file set aside.
// Safe to use from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class Settings {
 public:
  // An in-memory store that writes nothing until Open.
  Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The process-wide settings, opened by the application at start.
  static Settings& Main();

  // Reads `path` (a missing file is an empty store) and writes every later change there.
  // Entries set before are dropped. Returns false when the file was damaged or unreadable:
  // each problem is logged with the file and the reason, the file is kept beside as
  // "<name>.damaged" and the entries that were valid stay.
  bool Open(std::filesystem::path path);
  // Back to an empty in-memory store; the file is left as it is.
  void Close();
  std::filesystem::path path() const;

  // Nothing for a missing key or an integer.
  std::optional<std::string> GetString(std::string_view key) const;
  // An integer, or a string holding exactly a decimal integer.
  std::optional<std::int64_t> GetInt(std::string_view key) const;
  bool Has(std::string_view key) const;
  std::vector<std::string> Keys() const;  // in key order

  // Each returns false when the change could not be written (it is logged; the value is still
  // held in memory for this run).
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, std::int64_t value);
  bool Remove(std::string_view key);

 private:
  using Value = std::variant<std::string, std::int64_t>;

  bool Store(std::string_view key, Value value);
  bool Save() const;
  void SetDamagedFileAside(const std::string& reason) const;

  mutable std::mutex m_Mutex;
  std::filesystem::path m_Path;
  std::map<std::string, Value, std::less<>> m_Values;
};

}  // namespace host
