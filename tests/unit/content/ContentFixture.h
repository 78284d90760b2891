#pragma once
// A device and a content server on the disk for bundle tests: a read-only and a persistent
// folder for the host, a server folder reached by file URLs, bundles made on the spot, and a
// frame pump. Every test starts from an empty cache and a fresh world.
#include <stdlib.h>
#include <zip.h>
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/AssetBundleData.h"
#include "content/BundleHash.h"
#include "content/BundleManager.h"
#include "content/DownloadManager.h"
#include "host/Files.h"
#include "host/Resources.h"
#include "host/World.h"
#include "host/json/Json.h"

namespace contenttest {

namespace fs = std::filesystem;

inline const std::vector<std::string> kBundleNames = {"atlas",    "object",       "scripts",       "character",
                                                      "textures", "illust",       "cutscene",      "sound",
                                                      "bg",       "screeneffect", "characterface", "shareillust"};

using TempDir = testsupport::TempFolder;

// Creates missing parent folders first and throws on failure, so a broken setup stops the test
// instead of looking like a result.
inline void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::string error;
  if (!host::Files::WriteFileAtomic(file, bytes, &error)) throw std::runtime_error(error);
}

inline std::string ReadFile(const fs::path& file) {
  std::string error;
  std::optional<std::string> bytes = host::Files::ReadFile(file, &error);
  if (!bytes) throw std::runtime_error(error);
  return *bytes;
}

// A zip of the given entries (name → bytes), stored uncompressed.
inline std::string MakeZip(const std::map<std::string, std::string>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(target);
  constexpr time_t kZipTime = 1700000000;
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error(zip_error_strerror(&error));
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // A fixed time, so the same entries make the same bytes: the manifest is zipped once for its
    // hash and again for its file, and the two must agree whenever the clock ticks between them.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kZipTime, 0);
  }
  zip_close(archive);
  zip_source_open(target);
  zip_source_seek(target, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_source_read(target, bytes.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(target);
  zip_source_free(target);
  return bytes;
}

// The bundles of one content version, by name, in manifest order.
struct Content {
  // A vector and not a map, because the order of the bundles is the order of the manifest. Names
  // are not checked, which lets tests put bad ones in.
  std::vector<std::pair<std::string, std::string>> bundles;
  std::string manifestName = "manifest";

  static Content Standard(std::string_view flavour = "v1") {
    Content content;
    for (const std::string& name : kBundleNames)
      content.bundles.emplace_back(
          name, MakeZip({{fmt::format("assets/bundle/{}/readme.txt", name), fmt::format("{} {}", name, flavour)}}));
    return content;
  }
  std::string& Bundle(std::string_view name) {
    for (auto& [bundleName, bytes] : bundles)
      if (bundleName == name) return bytes;
    throw std::runtime_error("no bundle " + std::string(name));
  }
  std::string Manifest() const {
    std::vector<BundleManifestEntry> entries;
    for (const auto& [name, bytes] : bundles) entries.push_back({name, content::ToHex(content::HashBytes(bytes))});
    return MakeZip({{std::string(kManifestAssetName), host::json::ToText(entries)}});
  }
  AssetBundleData BundleData() const {
    AssetBundleData data;
    data.MANIFEST_NAME = manifestName;
    data.HASH = content::ToHex(content::HashBytes(Manifest()));
    for (const auto& [name, bytes] : bundles) {
      data.BUNDLE_SIZE.insert_or_assign(name, static_cast<std::int64_t>(bytes.size()));
      data.TOTAL_SIZE += static_cast<std::int64_t>(bytes.size());
    }
    return data;
  }
  // Writes the bundles, the manifest and the version file into `folder`.
  void WriteTo(const fs::path& folder) const {
    for (const auto& [name, bytes] : bundles) WriteFile(folder / name, bytes);
    WriteFile(folder / manifestName, Manifest());
    WriteFile(folder / kBundleDataFileName, host::json::ToText(BundleData()));
  }
};

using kRESULT_TYPE = BundleManager::kRESULT_TYPE;

class ContentFixture : public testing::Test {
 protected:
  static constexpr int kVersion = 5;

  ContentFixture() {
    // Resource sources and indicator subscribers outlive a test, so leftovers of the previous one
    // are dropped before the host is pointed at new folders.
    host::Resources::Main().Clear();
    DownloadManager::OnConnect.Clear();
    std::string error;
    if (!host::Files::Configure(m_ReadOnly.path(), m_Persistent.path() / "device", &error)) throw std::runtime_error(error);
  }
  ~ContentFixture() override { host::Resources::Main().Clear(); }

  // Must match the path the bundle manager builds in server mode: platform folder, then version.
  fs::path VersionFolder(int version = kVersion) const { return m_Server.path() / "AOS" / std::to_string(version); }
  std::string ServerRoot() const { return "file://" + m_Server.path().string(); }
  void Publish(const Content& content, int version = kVersion) const { content.WriteTo(VersionFolder(version)); }
  fs::path PersistentDir() const { return host::Files::PersistentDir(); }

  // Runs frames until `done` holds; false when it never does.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // called once more on return, which matters for conditions that change state.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      m_Clock += 1 / 60.0;
      world.Frame(1 / 60.f, m_Clock);
    }
    return done();
  }
  void RunFrames(int count) {
    int left = count;
    // With count = 3 the condition sees 3, 2 and 1, each followed by a frame, and stops at 0 after
    // exactly three frames.
    RunUntil([&left] { return left-- <= 0; }, count + 1);
  }

  // One start of the game as the title does it: a check, and its one classification.
  kRESULT_TYPE Check(bool isServer = true, int version = kVersion) {
    BundleManager& manager = BundleManager::Instance();
    // Packets left from an earlier check in the same run would otherwise be counted with the new
    // ones.
    manager.ResetLoadPacket();
    manager.ResetDownloadPacket();
    manager.Initialization(version, isServer, ServerRoot());
    results.clear();
    // The callback stays in use after the check and also receives the later download and load
    // results. It captures this fixture.
    manager.ReqBundleData(std::string(kBundleDataFileName), false, [this](kRESULT_TYPE r) { results.push_back(r); });
    EXPECT_TRUE(RunUntil([this] { return !results.empty(); })) << "the check never reported";
    // After a timeout the list is empty, and Error is a stand-by value; the EXPECT above has
    // already failed the test.
    return results.empty() ? kRESULT_TYPE::Error : results.front();
  }

  // Queues the prepared downloads and waits for one report per download.
  std::vector<kRESULT_TYPE> Download() {
    BundleManager& manager = BundleManager::Instance();
    const std::size_t count = manager.DownloadPackets().size();
    results.clear();
    manager.ReqBundleDownload([](float) {});
    // An Error ends this wait early, in case fewer than count reports arrive.
    RunUntil([&] { return results.size() >= count || Contains(kRESULT_TYPE::Error); }, 3000);
    // Lets the packets behind an error finish, so their reports are in the returned list too.
    RunUntil([] { return !DownloadManager::Instance().IsDownloading() && DownloadManager::Instance().QueueCount() == 0; });
    return results;
  }

  // Queues the prepared loads and waits until they all reported; counts the reports of 1.
  std::vector<kRESULT_TYPE> Load(int* finishedReports = nullptr) {
    BundleManager& manager = BundleManager::Instance();
    const std::size_t count = manager.LoadPackets().size();
    results.clear();
    int finished = 0;
    // The lambda refers to a local counter, so the queue must be empty before this method returns;
    // the second wait below sees to that.
    manager.ReqBundleLoad([&finished](float progress) { finished += progress >= 1.f ? 1 : 0; });
    RunUntil([&] { return results.size() >= count || Contains(kRESULT_TYPE::Error); }, 3000);
    RunUntil([] { return !DownloadManager::Instance().IsDownloading() && DownloadManager::Instance().QueueCount() == 0; });
    if (finishedReports) *finishedReports = finished;
    return results;
  }

  // The restart path: both managers go and the next start makes new ones.
  void Restart() {
    // The next Instance() call makes a fresh manager, while the cache on disk and the clock carry
    // on.
    BundleManager::Instance().DisposeObject();
    DownloadManager::Instance().DisposeObject();
  }

  bool Contains(kRESULT_TYPE r) const { return std::find(results.begin(), results.end(), r) != results.end(); }

  std::vector<std::string> DownloadNames() const {
    std::vector<std::string> names;
    for (const auto& packet : BundleManager::Instance().DownloadPackets()) names.push_back(packet->BundleName());
    return names;
  }
  std::vector<std::string> LoadNames() const {
    std::vector<std::string> names;
    for (const auto& packet : BundleManager::Instance().LoadPackets()) names.push_back(packet->BundleName());
    return names;
  }

  host::World world;
  // Reports since the last Check(), Download() or Load() call, each of which clears the list
  // first.
  std::vector<kRESULT_TYPE> results;

 private:
  TempDir m_ReadOnly;
  TempDir m_Persistent;
  TempDir m_Server;
  double m_Clock = 0;
};

}  // namespace contenttest
