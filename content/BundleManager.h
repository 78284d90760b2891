#pragma once
// Which bundles of the current content version the device lacks, their download into the
// bundle cache and their loading. A check reads the version file "BundleData.json", fetches
// the manifest bundle it names, and sorts every listed bundle into a prepared download or a
// prepared load; the caller then queues them. A loaded bundle stays in memory, registered as a
// resource source under its name, until DisposeObject.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetBundleData.h"
#include "content/BundleArchive.h"
#include "content/BundleDownloadPacket.h"
#include "content/BundleHash.h"
#include "content/BundleLoadPacket.h"
#include "framework/Singleton.h"
#include "host/json/Enum.h"

class BundleManager : public Farlane::SingletonSceneObject<BundleManager> {
 public:
  enum class kRESULT_TYPE { None = 0, NeedToAll = 1, NeedToPart = 2, ProceedToTheNext = 3, AlreadyAllExist = 4, Error = 5 };
  BOOST_DESCRIBE_NESTED_ENUM(kRESULT_TYPE, None, NeedToAll, NeedToPart, ProceedToTheNext, AlreadyAllExist, Error)
  using ResultHandler = std::function<void(kRESULT_TYPE)>;
  using OnProgressHandler = DownloadBasedPacket::OnProgressHandler;

  // Server mode: `url` is the content root; bundles come from root + "AOS/<version>/". Local
  // mode: from the read-only data folder's "Android/". An empty root in server mode is logged
  // and changes nothing.
  void Initialization(int bundleVersion, bool isServer, std::string url);
  void ReqBundleData(std::string fileName, bool onlyNonCacheBundle, ResultHandler callback);
  void ReqBundleDownload(OnProgressHandler progress);
  void ReqBundleLoad(OnProgressHandler progress);
  void ResetDownloadPacket();
  void ResetLoadPacket();

  int GetDownloadPacketCount() const { return static_cast<int>(m_DownloadPacket.size()); }
  int GetLoadPacketCount() const { return static_cast<int>(m_LoadPacket.size()); }
  // The loads the caller waits for: the listed bundles less those a check found loaded already,
  // so that a second check in one run does not wait for loads that never come.
  int GetTotalBundleCount() const { return m_TotalBundleCount - m_AlreadyLoadedCount; }
  double GetDownloadSize() const;
  std::string GetDownloadSizeToString() const;
  std::vector<std::int64_t> GetDownloadSizes() const;

  // The asset `fileName` (its whole name inside the bundle) of a loaded bundle.
  std::optional<std::string> LoadBundleObject(std::string_view bundleName, std::string_view fileName) const;
  bool IsLoaded(std::string_view bundleName) const { return m_DicBundle.find(bundleName) != m_DicBundle.end(); }
  std::size_t LoadedCount() const { return m_DicBundle.size(); }

  void RemoveDownloadBundle(std::string_view bundleName);
  template <class E>
  requires std::is_enum_v<E>
  void RemoveDownloadBundle(E bundle) {
    RemoveDownloadBundle(std::string_view(content::ToLowerAscii(host::json::EnumName(bundle))));
  }

  const std::string& URL() const { return m_URL; }
  const std::vector<std::shared_ptr<BundleDownloadPacket>>& DownloadPackets() const { return m_DownloadPacket; }
  const std::vector<std::shared_ptr<BundleLoadPacket>>& LoadPackets() const { return m_LoadPacket; }

  // The manifest URL the check of `version` last asked for ("" when none), and forgetting it.
  static std::string GetCachingBundleInfo(int version, std::string_view fileName);
  static void ClearCache(int version);

  void DisposeObject() override;

 private:
  void OnBundleData(const std::string& error, const std::string& bytes);
  void OnManifest(bool error, std::shared_ptr<BundleArchive> manifest);
  bool ReadManifest(BundleArchive& manifest);
  void OnDownloaded(bool error, const std::string& bundleName, const std::string& url, const content::Hash128& hash);
  void OnLoaded(bool error, const std::string& bundleName, std::shared_ptr<BundleArchive> bundle);
  std::shared_ptr<BundleLoadPacket> MakeLoad(const std::string& name, const std::string& path, const content::Hash128& hash);
  std::shared_ptr<BundleDownloadPacket> MakeDownload(const std::string& name, const std::string& path,
                                                     const content::Hash128& hash, bool autoRelease);
  void Unload(const std::string& bundleName);
  // Packets already queued outlive a disposed manager (the restart path): their results are
  // then dropped.
  template <class F>
  auto WhileAlive(F handler) {
    return [alive = std::weak_ptr<bool>(m_Alive), handler = std::move(handler)](auto&&... args) {
      if (!alive.expired()) handler(std::forward<decltype(args)>(args)...);
    };
  }
  void Report(kRESULT_TYPE result);
  void Fail(std::string_view reason);

  AssetBundleData m_BundleData;
  ResultHandler m_Result;
  int m_BundleVersion = 0;
  std::string m_URL;
  bool m_IsOnlyNoneCacheBundle = false;
  std::vector<std::shared_ptr<BundleDownloadPacket>> m_DownloadPacket;
  std::vector<std::shared_ptr<BundleLoadPacket>> m_LoadPacket;
  std::map<std::string, std::shared_ptr<BundleArchive>, std::less<>> m_DicBundle;
  bool _isServer = true;
  int m_TotalBundleCount = 0;
  int m_AlreadyLoadedCount = 0;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
