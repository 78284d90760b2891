#pragma once
// The device's store of downloaded bundles, kept between runs in the persistent folder:
// <root>/<name>/<hash>. A bundle enters the store only when its bytes match its hash, and is
// checked again when it is read, so a damaged copy is never loaded. Unfinished downloads wait
// in their own folder to be resumed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/BundleHash.h"

class BundleCache {
 public:
  explicit BundleCache(std::filesystem::path root, std::filesystem::path partialRoot);
  // The store of this device: "bundles" and "downloads" in the persistent folder.
  static BundleCache Device();

  // Whether the store's folder exists (it is made when missing).
  bool IsReady() const;
  bool IsCached(std::string_view name, const content::Hash128& hash) const;
  // The stored bytes when they still match the hash; nothing, with the reason, otherwise.
  std::optional<std::string> Read(std::string_view name, const content::Hash128& hash, std::string* error) const;
  // Stores `bytes` when they match `hash`; false, with the reason, when they do not or the
  // write fails.
  bool Store(std::string_view name, const content::Hash128& hash, std::string_view bytes, std::string* error) const;
  // Forgets every stored version of the bundle (unfinished downloads stay, to be resumed).
  void ClearAll(std::string_view name) const;
  // Where the unfinished download of this bundle version is kept; nothing for a bad name.
  std::optional<std::filesystem::path> PartialFile(std::string_view name, const content::Hash128& hash) const;

 private:
  std::optional<std::filesystem::path> EntryPath(std::string_view name, const content::Hash128& hash) const;

  std::filesystem::path m_Root;
  std::filesystem::path m_PartialRoot;
};
