#include "content/BundleManager.h"

#include <system_error>

#include <fmt/format.h>

#include "content/BundleCache.h"
#include "content/DownloadFilePacket.h"
#include "content/DownloadManager.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/json/Json.h"

namespace fs = std::filesystem;

void BundleManager::Initialization(int bundleVersion, bool isServer, std::string url) {
  if (isServer) {
    if (url.empty()) {
      host::log::Warn("[ BundleManager]::Initialization ] Empty URL");
      return;
    }
    // The slash is added only when absent, so the roots "content" and "content/" with version 7
    // both give "content/AOS/7/".
    if (!url.ends_with('/')) url += '/';
    m_URL = fmt::format("{}AOS/{}/", url, bundleVersion);
  } else {
    m_URL = host::Files::ReadOnlyDir().string() + "/Android/";
  }
  m_BundleVersion = bundleVersion;
  _isServer = isServer;
}

void BundleManager::Report(kRESULT_TYPE result) {
  if (m_Result) m_Result(result);
}

// Reports Error and then drops the handler, so packets of the same check that finish later report
// nothing more. The next ReqBundleData sets a new handler.
void BundleManager::Fail(std::string_view reason) {
  host::log::Error("bundle check: {}", reason);
  Report(kRESULT_TYPE::Error);
  m_Result = nullptr;
}

void BundleManager::ReqBundleData(std::string fileName, bool onlyNonCacheBundle, ResultHandler callback) {
  m_IsOnlyNoneCacheBundle = onlyNonCacheBundle;
  m_Result = std::move(callback);
  m_AlreadyLoadedCount = 0;
  DownloadManager::Instance().AddPacket(std::make_shared<DownloadFilePacket>(
      m_URL + fileName, WhileAlive([this](const std::string& error, std::string bytes) { OnBundleData(error, bytes); })));
}

void BundleManager::OnBundleData(const std::string& error, const std::string& bytes) {
  if (!error.empty()) return Fail(error);
  host::json::Errors errors;
  AssetBundleData data;
  if (!host::json::ReadText(bytes, data, &errors)) return Fail(fmt::format("{}: {}", kBundleDataFileName, errors.ToString()));
  if (!content::IsPlainName(data.MANIFEST_NAME))
    return Fail(fmt::format("{}: MANIFEST_NAME '{}' is not a plain name", kBundleDataFileName, data.MANIFEST_NAME));
  // The name and hash are checked before m_BundleData is replaced, so a bad version file leaves
  // the earlier data as it was.
  const std::optional<content::Hash128> hash = content::ParseHash(data.HASH);
  if (!hash) return Fail(fmt::format("{}: HASH '{}' is not 32 hex digits", kBundleDataFileName, data.HASH));
  m_BundleData = std::move(data);

  const std::string manifestUrl = m_URL + m_BundleData.MANIFEST_NAME;
  const fs::path infoFolder = host::Files::PersistentDir() / std::to_string(m_BundleVersion);
  std::error_code ec;
  fs::create_directories(infoFolder, ec);
  std::string writeError;
  // GetCachingBundleInfo reads this file back. A failed write is only logged, because the check
  // itself doesn't depend on it.
  if (!host::Files::WriteFileAtomic(infoFolder / m_BundleData.MANIFEST_NAME, manifestUrl, &writeError))
    host::log::Warn("bundle check: {}", writeError);

  // Without auto-release the packet hands back the opened archive, which OnManifest needs for
  // reading the list.
  DownloadManager::Instance().AddPacket(MakeDownload(m_BundleData.MANIFEST_NAME, manifestUrl, *hash, false));
}

std::shared_ptr<BundleDownloadPacket> BundleManager::MakeDownload(const std::string& name, const std::string& path,
                                                                  const content::Hash128& hash, bool autoRelease) {
  auto packet = std::make_shared<BundleDownloadPacket>(
      name, path, hash, autoRelease,
      WhileAlive([this, autoRelease](bool error, const std::string& bundleName, const std::string& url,
                                     const content::Hash128& gotHash, std::shared_ptr<BundleArchive> bundle) {
        if (autoRelease)
          OnDownloaded(error, bundleName, url, gotHash);
        else
          OnManifest(error, std::move(bundle));
      }));
  const auto size = m_BundleData.BUNDLE_SIZE.find(name);
  if (size != m_BundleData.BUNDLE_SIZE.end() && size->second > 0)
    packet->SetExpectedSize(static_cast<std::uint64_t>(size->second));
  return packet;
}

std::shared_ptr<BundleLoadPacket> BundleManager::MakeLoad(const std::string& name, const std::string& path,
                                                          const content::Hash128& hash) {
  return std::make_shared<BundleLoadPacket>(
      name, path, hash, WhileAlive([this](bool error, const std::string& bundleName, std::shared_ptr<BundleArchive> bundle) {
        OnLoaded(error, bundleName, std::move(bundle));
      }));
}

void BundleManager::OnManifest(bool error, std::shared_ptr<BundleArchive> manifest) {
  if (error || !manifest) {
    BundleCache::Device().ClearAll(m_BundleData.MANIFEST_NAME);
    return Fail(fmt::format("the manifest '{}' could not be fetched", m_BundleData.MANIFEST_NAME));
  }
  if (!ReadManifest(*manifest)) return;
  manifest.reset();  // read once, then gone
  if (!m_DownloadPacket.empty())
    Report(static_cast<int>(m_DownloadPacket.size()) == m_TotalBundleCount ? kRESULT_TYPE::NeedToAll : kRESULT_TYPE::NeedToPart);
  else
    Report(m_LoadPacket.empty() ? kRESULT_TYPE::AlreadyAllExist : kRESULT_TYPE::None);
}

bool BundleManager::ReadManifest(BundleArchive& manifest) {
  const std::string where = fmt::format("manifest '{}'", m_BundleData.MANIFEST_NAME);
  const std::optional<std::string> text = manifest.Read(content::ToLowerAscii(kManifestAssetName));
  if (!text) {
    Fail(fmt::format("{}: no {}", where, kManifestAssetName));
    return false;
  }
  host::json::Errors errors;
  std::vector<BundleManifestEntry> entries;
  if (!host::json::ReadText(*text, entries, &errors)) {
    Fail(fmt::format("{}: {}", where, errors.ToString()));
    return false;
  }
  // Every name and hash is checked before anything is prepared, so a bad manifest prepares nothing.
  std::vector<content::Hash128> hashes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<content::Hash128> hash = content::ParseHash(entries[i].HASH);
    if (!content::IsPlainName(entries[i].NAME) || !hash) {
      Fail(fmt::format("{}: entry {} ('{}', '{}') has a bad name or hash", where, i, entries[i].NAME, entries[i].HASH));
      return false;
    }
    hashes.push_back(*hash);
  }
  m_TotalBundleCount = static_cast<int>(entries.size());
  const BundleCache cache = BundleCache::Device();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i].NAME;
    const std::string path = m_URL + name;
    const bool cached = cache.IsCached(name, hashes[i]);
    // When only missing bundles are wanted, a cached one is neither loaded nor counted as loaded
    // already.
    if (m_IsOnlyNoneCacheBundle && cached) continue;
    // Local mode never downloads: each bundle becomes a load from its file under m_URL, cached or
    // not.
    if (cached || !_isServer) {
      if (IsLoaded(name)) {
        // Each one counted here lowers GetTotalBundleCount: 10 listed with 4 in memory leaves 6
        // loads to wait for.
        ++m_AlreadyLoadedCount;
        continue;
      }
      m_LoadPacket.push_back(MakeLoad(name, path, hashes[i]));
    } else {
      m_DownloadPacket.push_back(MakeDownload(name, path, hashes[i], true));
    }
  }
  return true;
}

void BundleManager::ReqBundleDownload(OnProgressHandler progress) {
  while (!m_DownloadPacket.empty()) {
    // Packets are taken from the back, so A, B, C prepared in that order are queued as C, B, A.
    std::shared_ptr<BundleDownloadPacket> packet = std::move(m_DownloadPacket.back());
    m_DownloadPacket.pop_back();
    packet->SetProgressCallback(progress);
    // A bundle of this name still in memory is an earlier load, so it is unregistered and its
    // stored versions are cleared before the new download can run.
    if (IsLoaded(packet->BundleName())) {
      Unload(packet->BundleName());
      BundleCache::Device().ClearAll(packet->BundleName());
    }
    DownloadManager::Instance().AddPacket(std::move(packet));
  }
}

void BundleManager::OnDownloaded(bool error, const std::string& bundleName, const std::string& url,
                                 const content::Hash128& hash) {
  if (error) {
    BundleCache::Device().ClearAll(bundleName);
    return Fail(fmt::format("bundle '{}' could not be downloaded", bundleName));
  }
  // The load is only prepared here; the caller queues it with ReqBundleLoad.
  m_LoadPacket.push_back(MakeLoad(bundleName, url, hash));
  Report(kRESULT_TYPE::ProceedToTheNext);
}

void BundleManager::ReqBundleLoad(OnProgressHandler progress) {
  while (!m_LoadPacket.empty()) {
    std::shared_ptr<BundleLoadPacket> packet = std::move(m_LoadPacket.back());
    m_LoadPacket.pop_back();
    packet->SetProgressCallback(progress);
    DownloadManager::Instance().AddPacket(std::move(packet));
  }
}

void BundleManager::OnLoaded(bool error, const std::string& bundleName, std::shared_ptr<BundleArchive> bundle) {
  if (error || !bundle) {
    // With its stored copies gone, the bundle is prepared as a download again by the next check in
    // server mode.
    BundleCache::Device().ClearAll(bundleName);
    return Fail(fmt::format("bundle '{}' could not be loaded", bundleName));
  }
  // The resource source and m_DicBundle share the archive, so taking a bundle out means removing
  // both entries, as Unload does.
  host::Resources::Main().AddSource(bundleName, bundle);
  m_DicBundle[bundleName] = std::move(bundle);
  Report(kRESULT_TYPE::ProceedToTheNext);
}

void BundleManager::Unload(const std::string& bundleName) {
  host::Resources::Main().RemoveSource(bundleName);
  m_DicBundle.erase(bundleName);
}

// Affects only packets still prepared here; those already handed to DownloadManager run on.
void BundleManager::ResetDownloadPacket() {
  for (const auto& packet : m_DownloadPacket) packet->DisposePacket();
  m_DownloadPacket.clear();
}

void BundleManager::ResetLoadPacket() {
  for (const auto& packet : m_LoadPacket) packet->DisposePacket();
  m_LoadPacket.clear();
}

double BundleManager::GetDownloadSize() const {
  std::int64_t bytes = 0;
  for (std::int64_t size : GetDownloadSizes()) bytes += size;
  // Bytes become units of 1024 * 1024: 1572864 bytes give 1.5, which GetDownloadSizeToString shows
  // as "1.50".
  return static_cast<double>(bytes) / 1048576.0;
}

std::string BundleManager::GetDownloadSizeToString() const { return fmt::format("{:.2f}", GetDownloadSize()); }

std::vector<std::int64_t> BundleManager::GetDownloadSizes() const {
  std::vector<std::int64_t> sizes;
  for (const auto& packet : m_DownloadPacket) {
    const auto found = m_BundleData.BUNDLE_SIZE.find(packet->BundleName());
    // The list keeps the order of m_DownloadPacket, and a bundle without a listed size counts as
    // 0, so the total can be too low.
    sizes.push_back(found == m_BundleData.BUNDLE_SIZE.end() ? 0 : found->second);
  }
  return sizes;
}

std::optional<std::string> BundleManager::LoadBundleObject(std::string_view bundleName, std::string_view fileName) const {
  // Both names are lowered first, so asking for "UI" looks up "ui".
  const auto found = m_DicBundle.find(content::ToLowerAscii(bundleName));
  if (found == m_DicBundle.end()) return std::nullopt;
  return found->second->Read(content::ToLowerAscii(fileName));
}

void BundleManager::RemoveDownloadBundle(std::string_view bundleName) {
  std::erase_if(m_DownloadPacket, [bundleName](const auto& packet) { return packet->BundleName() == bundleName; });
}

std::string BundleManager::GetCachingBundleInfo(int version, std::string_view fileName) {
  // The name becomes part of a path, so anything but a plain name gives empty text, just as an
  // unreadable file does.
  if (!content::IsPlainName(fileName)) return std::string();
  std::string error;
  const std::optional<std::string> text =
      host::Files::ReadFile(host::Files::PersistentDir() / std::to_string(version) / std::string(fileName), &error);
  return text.value_or(std::string());
}

void BundleManager::ClearCache(int version) {
  // Version 0, the value before Initialization sets one, removes nothing.
  if (version == 0) return;
  std::error_code ec;
  fs::remove_all(host::Files::PersistentDir() / std::to_string(version), ec);
}

void BundleManager::DisposeObject() {
  m_BundleData = AssetBundleData{};
  m_Result = nullptr;
  ResetDownloadPacket();
  ResetLoadPacket();
  for (const auto& [name, bundle] : m_DicBundle) host::Resources::Main().RemoveSource(name);
  m_DicBundle.clear();
  // This is the flag's only owner, so resetting it expires the weak pointers in the WhileAlive
  // handlers, and packets still queued can't reach this manager.
  m_Alive.reset();
  SingletonSceneObject::DisposeObject();
}
