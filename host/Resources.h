#pragma once
// Game resources by path ("Scripts/STRING_LOCAL", "Prefabs/UI/Title/UITitle"), looked up
// without regard to ASCII case and with or without their extension, from the built-in folders
// mounted at start and, when asked by name, from loaded bundles. Parsed JSON is cached and
// reference counted; UnloadUnused drops what nobody retains. Safe to use from any thread.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/json/value.hpp>

namespace host {

// The entries of a loaded bundle.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  // The bytes of the entry List() names `lowerPath` (in lower case), or nothing.
  virtual std::optional<std::string> Read(std::string_view lowerPath) = 0;
  virtual std::vector<std::string> List() = 0;
};

class Resources {
 public:
  Resources() = default;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  static Resources& Main();

  // Indexes every file under `directory`. Files of a later mount hide those of an earlier one
  // with the same name. False, with the reason in `error`, when the folder cannot be read.
  bool Mount(const std::filesystem::path& directory, std::string* error = nullptr);

  // Bundles replace one of the same name; their List() is indexed when added.
  void AddSource(std::string name, std::shared_ptr<ResourceSource> source);
  void RemoveSource(std::string_view name);
  bool HasSource(std::string_view name) const;
  std::optional<std::string> ReadFromSource(std::string_view sourceName, std::string_view path);

  // Built-in resources only. When several files differ only in extension, a path without one
  // takes .json, then .txt, then the first by name. A miss is not logged: callers decide.
  std::optional<std::filesystem::path> FindFile(std::string_view path) const;
  std::optional<std::string> ReadText(std::string_view path);
  // Parsed once and cached, failures too (a syntax error names the file and the position).
  // The value stays valid until UnloadUnused drops it: retain the path to keep it.
  const boost::json::value* LoadJson(std::string_view path, std::string* error = nullptr);

  void Retain(std::string_view path);
  void Release(std::string_view path);
  // Drops the cached entries nobody retains; returns how many.
  std::size_t UnloadUnused();

  // Forgets mounts, bundles, cache and counts.
  void Clear();

 private:
  // Lower-case names, each with what it stands for, plus the preferred name for each name
  // without its extension.
  class NameIndex {
   public:
    void Set(const std::string& lowerName, std::string target);
    const std::string* Find(std::string_view lowerName) const;
    // The full lower-case name a lookup resolves to.
    const std::string* Resolve(std::string_view lowerName) const;
    void Clear();

   private:
    std::map<std::string, std::string, std::less<>> m_Targets;
    std::map<std::string, std::string, std::less<>> m_ByStem;
  };
  struct CachedJson {
    std::optional<boost::json::value> value;
    std::string error;
  };
  struct Source {
    std::shared_ptr<ResourceSource> source;
    NameIndex index;
  };

  std::optional<std::filesystem::path> FindFileLocked(std::string_view path) const;
  std::string CacheKey(std::string_view path) const;

  mutable std::mutex m_Mutex;
  NameIndex m_Files;  // targets are file paths
  std::map<std::string, Source, std::less<>> m_Sources;
  std::unordered_map<std::string, CachedJson> m_Json;
  std::unordered_map<std::string, int> m_RetainCounts;
};

}  // namespace host
