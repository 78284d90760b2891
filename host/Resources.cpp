#include "host/Resources.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/std.h>

#include "host/Files.h"
#include "host/Log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// Bytes outside A to Z stay as they are, so UTF-8 text survives but accented capitals are not
// folded.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The name without its extension, or nothing when the last segment has none (a leading dot
// starts a name, not an extension).
std::optional<std::string_view> Stem(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t segment = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // The comparison covers two cases: a dot in a folder name ("a.b/c") and a dot that starts the
  // last segment ("a/.cfg"). "a/b.c.txt" gives "a/b.c".
  if (dot == std::string_view::npos || dot <= segment) return std::nullopt;
  return name.substr(0, dot);
}

int ExtensionRank(std::string_view name) {
  if (name.ends_with(".json")) return 0;
  if (name.ends_with(".txt")) return 1;
  return 2;
}

// Decides which file a name without extension means: "a.json" beats "a.txt", which beats "a.png";
// equal ranks go by byte order, so the order of Set calls does not matter.
bool Preferred(std::string_view candidate, std::string_view current) {
  const int a = ExtensionRank(candidate);
  const int b = ExtensionRank(current);
  return a != b ? a < b : candidate < current;
}

}  // namespace

// The stem entry stores the full name, not the target, so replacing a target later also takes
// effect for lookups by stem.
void Resources::NameIndex::Set(const std::string& lowerName, std::string target) {
  m_Targets.insert_or_assign(lowerName, std::move(target));
  const auto stem = Stem(lowerName);
  if (!stem) return;
  const auto it = m_ByStem.find(*stem);
  if (it == m_ByStem.end())
    m_ByStem.emplace(std::string(*stem), lowerName);
  else if (Preferred(lowerName, it->second))
    it->second = lowerName;
}

// An exact name wins over a stem, so a file called "a" hides "a.json" for the request "a". The
// result points into the index and must not be used after the lock is released.
const std::string* Resources::NameIndex::Resolve(std::string_view lowerName) const {
  if (const auto it = m_Targets.find(lowerName); it != m_Targets.end()) return &it->first;
  if (const auto it = m_ByStem.find(lowerName); it != m_ByStem.end()) return &it->second;
  return nullptr;
}

const std::string* Resources::NameIndex::Find(std::string_view lowerName) const {
  const std::string* name = Resolve(lowerName);
  // The second find needs no check: a stem entry is written only after its target, and Clear
  // empties both maps together.
  return name ? &m_Targets.find(*name)->second : nullptr;
}

void Resources::NameIndex::Clear() {
  m_Targets.clear();
  m_ByStem.clear();
}

Resources& Resources::Main() {
  static Resources resources;
  return resources;
}

bool Resources::Mount(const fs::path& directory, std::string* error) {
  const auto fail = [&](const std::error_code& ec) {
    if (error) *error = fmt::format("cannot mount {}: {}", directory, ec.message());
    return false;
  };
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) return fail(ec ? ec : std::make_error_code(std::errc::not_a_directory));

  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().lexically_relative(directory).generic_string());
  }
  if (ec) return fail(ec);

  // Among names that differ only in case, the first in byte order is the one found.
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> found;
  for (const auto& name : names) found.emplace(AsciiLower(name), (directory / name).string());

  std::lock_guard lock(m_Mutex);
  for (auto& [lower, file] : found) m_Files.Set(lower, std::move(file));
  return true;
}

void Resources::AddSource(std::string name, std::shared_ptr<ResourceSource> source) {
  // `source` must not be null, as it is listed at once, outside the lock.
  Source entry{std::move(source), {}};
  for (const auto& listed : entry.source->List()) {
    const std::string lower = AsciiLower(listed);
    entry.index.Set(lower, lower);
  }
  std::lock_guard lock(m_Mutex);
  m_Sources.insert_or_assign(std::move(name), std::move(entry));
}

void Resources::RemoveSource(std::string_view name) {
  std::lock_guard lock(m_Mutex);
  if (const auto it = m_Sources.find(name); it != m_Sources.end()) m_Sources.erase(it);
}

bool Resources::HasSource(std::string_view name) const {
  std::lock_guard lock(m_Mutex);
  return m_Sources.find(name) != m_Sources.end();
}

std::optional<std::string> Resources::ReadFromSource(std::string_view sourceName, std::string_view path) {
  std::shared_ptr<ResourceSource> source;
  std::string lower = AsciiLower(path);
  {
    std::lock_guard lock(m_Mutex);
    const auto it = m_Sources.find(sourceName);
    if (it == m_Sources.end()) return std::nullopt;
    // This shared copy keeps the source alive if RemoveSource or Clear drops it during the read.
    source = it->second.source;
    // A path missing from the index is still passed on in lower case, leaving the answer to the
    // source.
    if (const std::string* listed = it->second.index.Find(lower)) lower = *listed;
  }
  // Read outside the lock: a bundle may decompress.
  return source->Read(lower);
}

std::optional<fs::path> Resources::FindFileLocked(std::string_view path) const {
  if (const std::string* file = m_Files.Find(AsciiLower(path))) return fs::path(*file);
  return std::nullopt;
}

std::optional<fs::path> Resources::FindFile(std::string_view path) const {
  std::lock_guard lock(m_Mutex);
  return FindFileLocked(path);
}

// Returns nullopt both for an unknown name and for a failed read, but only the second is logged.
// The lock covers the lookup, not the read.
std::optional<std::string> Resources::ReadText(std::string_view path) {
  const auto file = FindFile(path);
  if (!file) return std::nullopt;
  std::string error;
  auto text = Files::ReadFile(*file, &error);
  if (!text) log::Warn("resource {} is indexed but cannot be read: {}", path, error);
  return text;
}

// Gives the different spellings of one resource a single key: with "data/items.json" indexed,
// "Data/Items" yields that full name. An unknown name falls back to its lowered form.
std::string Resources::CacheKey(std::string_view path) const {
  std::string lower = AsciiLower(path);
  if (const std::string* name = m_Files.Resolve(lower)) return *name;
  return lower;
}

const boost::json::value* Resources::LoadJson(std::string_view path, std::string* error) {
  // Held through reading and parsing, so threads asking for the same file parse it once, while
  // other calls needing the lock wait.
  std::lock_guard lock(m_Mutex);
  const std::string key = CacheKey(path);
  auto cached = m_Json.find(key);
  if (cached == m_Json.end()) {
    const auto file = FindFileLocked(path);
    // A missing resource is not cached, so a later Mount can still supply it. Read and parse
    // failures are cached and returned again until the entry is unloaded.
    if (!file) {
      if (error) *error = fmt::format("no resource {}", path);
      return nullptr;
    }
    CachedJson entry;
    std::string reason;
    if (const auto text = Files::ReadFile(*file, &reason)) {
      entry.value = ParseJson(*text, &reason);
      if (!entry.value) entry.error = fmt::format("{}: {}", *file, reason);
    } else {
      entry.error = std::move(reason);
    }
    cached = m_Json.emplace(key, std::move(entry)).first;
  }
  if (cached->second.value) return &*cached->second.value;
  if (error) *error = cached->second.error;
  return nullptr;
}

void Resources::Retain(std::string_view path) {
  std::lock_guard lock(m_Mutex);
  // A new key starts at zero. Nothing is loaded here, so a path can be retained before its first
  // LoadJson.
  ++m_RetainCounts[CacheKey(path)];
}

void Resources::Release(std::string_view path) {
  std::lock_guard lock(m_Mutex);
  const auto it = m_RetainCounts.find(CacheKey(path));
  if (it == m_RetainCounts.end()) {
    log::Warn("resource {} released more often than retained", path);
    return;
  }
  // The entry must go at zero, because UnloadUnused takes its mere presence to mean in use.
  if (--it->second == 0) m_RetainCounts.erase(it);
}

std::size_t Resources::UnloadUnused() {
  std::lock_guard lock(m_Mutex);
  // Cached failures are dropped as well, so the next LoadJson tries the file again.
  return std::erase_if(m_Json, [&](const auto& entry) { return !m_RetainCounts.contains(entry.first); });
}

void Resources::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Files.Clear();
  m_Sources.clear();
  // Ends the life of every value LoadJson has handed out, retained or not.
  m_Json.clear();
  m_RetainCounts.clear();
}

}  // namespace host
