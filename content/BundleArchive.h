#pragma once
// A loaded bundle: a zip held in memory whose entries are read by their lower-case name. It is
// the resource source the game's loader reads bundle assets from.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Resources.h"

struct zip;

class BundleArchive : public host::ResourceSource {
 public:
  // The archive in `bytes`, or nullptr with the reason in `error`: not a zip, or an entry whose
  // name is empty, absolute, has a backslash, a NUL or a ".." segment.
  static std::shared_ptr<BundleArchive> Open(std::string bytes, std::string* error);

  ~BundleArchive() override;
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  std::optional<std::string> Read(std::string_view lowerPath) override;
  std::vector<std::string> List() override;

 private:
  BundleArchive() = default;

  std::string m_Bytes;  // libzip reads from here for the archive's whole life
  zip* m_Zip = nullptr;
  std::map<std::string, std::uint64_t, std::less<>> m_Entries;  // lower-case name → index
  std::mutex m_Mutex;                                           // libzip handles are not shared between threads
};
