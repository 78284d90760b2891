#pragma once
// Loads assets from the application's own resources by path, or from the loaded bundles by
// bundle name, depending on the bundle mode chosen at boot. Loaded bundles are resource sources
// of the host, registered under their lower-case bundle name by the bundle manager.
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "host/json/Json.h"

namespace Farlane {

struct AssetBundleConstants {
  enum class kBUNDLE_TYPE { None = 0, Server = 1, Local = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kBUNDLE_TYPE, None, Server, Local)

  std::string BundleTargetDirectory = "Assets/Bundle/";
  kBUNDLE_TYPE m_ReleaseBundleType = kBUNDLE_TYPE::Server;
};

class ResourceManager : public SingletonSceneObject<ResourceManager> {
 public:
  using kBUNDLE_TYPE = AssetBundleConstants::kBUNDLE_TYPE;

  void Initialization(std::string bundlePath, kBUNDLE_TYPE bundleType);
  void Initialization(std::string bundlePath, bool bundleEnabled);

  kBUNDLE_TYPE BundleType() const { return m_BundleType; }
  bool IsBundleEnabled() const { return m_BundleType != kBUNDLE_TYPE::None; }
  bool IsServerBundle() const { return m_BundleType == kBUNDLE_TYPE::Server; }
  bool IsLocalBundle() const { return m_BundleType == kBUNDLE_TYPE::Local; }
  const std::string& BundleTargetDirectory() const { return m_BundleTargetDirectory; }

  // A text asset from the application's resources; empty if there is none.
  std::optional<std::string> LoadResourceText(std::string_view path) const;
  // A JSON asset from the application's resources, parsed once and cached; nullptr if absent
  // or malformed (logged with the file and the position).
  const boost::json::value* LoadResourceJson(std::string_view path) const;

  // The asset named BundleTargetDirectory + filePath + extension in the loaded bundle named
  // `bundleName` (lower-cased). Empty with bundles off, the bundle not loaded, or no such asset.
  std::optional<std::string> LoadBundleText(std::string_view bundleName, std::string_view filePath,
                                            std::string_view extension) const;
  template <class E>
  requires std::is_enum_v<E> std::optional<std::string> LoadBundleText(E bundle, std::string_view filePath,
                                                                       std::string_view extension)
  const { return LoadBundleText(host::json::EnumName(bundle), filePath, extension); }

  // Reads the read-only data file at `path` in a frame routine and hands its text to the
  // callback on a later frame. Nothing happens without a callback; a path that would leave
  // the data folder, or a missing file, gives the callback nothing.
  void LoadStreamingAssetsToString(std::string_view path, std::function<void(std::optional<std::string>)> callback);

  void DisposeObject() override;

 private:
  kBUNDLE_TYPE m_BundleType = kBUNDLE_TYPE::None;
  std::string m_BundleTargetDirectory;
};

}  // namespace Farlane
