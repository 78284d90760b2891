#include "content/BundleCache.h"

#include <system_error>

#include "host/Files.h"
#include "host/Log.h"

namespace fs = std::filesystem;

BundleCache::BundleCache(fs::path root, fs::path partialRoot) : m_Root(std::move(root)), m_PartialRoot(std::move(partialRoot)) {}

BundleCache BundleCache::Device() {
  const fs::path& persistent = host::Files::PersistentDir();
  return BundleCache(persistent / "bundles", persistent / "downloads");
}

bool BundleCache::IsReady() const {
  std::error_code ec;
  fs::create_directories(m_Root, ec);
  fs::create_directories(m_PartialRoot, ec);
  // Errors from creating the folders are passed over because this test decides: a folder that
  // already existed is fine, a file in its place is not.
  return fs::is_directory(m_Root, ec) && fs::is_directory(m_PartialRoot, ec);
}

std::optional<fs::path> BundleCache::EntryPath(std::string_view name, const content::Hash128& hash) const {
  if (!content::IsPlainName(name)) return std::nullopt;
  return m_Root / std::string(name) / content::ToHex(hash);
}

// Looks for the file without checking its content, so a damaged bundle counts as cached until Read
// rejects it.
bool BundleCache::IsCached(std::string_view name, const content::Hash128& hash) const {
  const std::optional<fs::path> path = EntryPath(name, hash);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> BundleCache::Read(std::string_view name, const content::Hash128& hash, std::string* error) const {
  const std::optional<fs::path> path = EntryPath(name, hash);
  if (!path) {
    if (error) *error = fmt::format("bad bundle name '{}'", name);
    return std::nullopt;
  }
  std::optional<std::string> bytes = host::Files::ReadFile(*path, error);
  if (bytes && content::HashBytes(*bytes) != hash) {
    if (error) *error = fmt::format("{}: the stored bundle does not match its hash", path->string());
    return std::nullopt;
  }
  return bytes;
}

bool BundleCache::Store(std::string_view name, const content::Hash128& hash, std::string_view bytes, std::string* error) const {
  const std::optional<fs::path> path = EntryPath(name, hash);
  if (!path) {
    if (error) *error = fmt::format("bad bundle name '{}'", name);
    return false;
  }
  if (content::HashBytes(bytes) != hash) {
    if (error) *error = fmt::format("bundle '{}' does not match its hash {}", name, content::ToHex(hash));
    return false;
  }
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) {
    if (error) *error = fmt::format("{}: {}", path->parent_path().string(), ec.message());
    return false;
  }
  return host::Files::WriteFileAtomic(*path, bytes, error);
}

void BundleCache::ClearAll(std::string_view name) const {
  if (!content::IsPlainName(name)) return;
  std::error_code ec;
  // Removes every stored version of the name but no partial downloads. A missing folder is not an
  // error.
  fs::remove_all(m_Root / std::string(name), ec);
  if (ec) host::log::Warn("bundle cache: cannot clear '{}': {}", name, ec.message());
}

std::optional<fs::path> BundleCache::PartialFile(std::string_view name, const content::Hash128& hash) const {
  if (!content::IsPlainName(name)) return std::nullopt;
  // The hash in the name keeps the partial files of two versions apart.
  return m_PartialRoot / fmt::format("{}-{}", name, content::ToHex(hash));
}
