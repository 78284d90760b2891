/*
 * Reads text and JSON from the application's resources, text from a loaded bundle, and read-only
 * data files through a frame routine. Initialization sets the directory and mode that bundle reads
 * depend on; until then bundles are off and LoadBundleText returns nothing. Resource reads ignore
 * the mode, so choosing between the two sources is left to callers.
 */
#include "framework/ResourceManager.h"

#include <algorithm>
#include <cctype>

#include "host/Files.h"
#include "host/Log.h"
#include "host/Resources.h"

namespace Farlane {

void ResourceManager::Initialization(std::string bundlePath, kBUNDLE_TYPE bundleType) {
  m_BundleTargetDirectory = std::move(bundlePath);
  m_BundleType = bundleType;
}

void ResourceManager::Initialization(std::string bundlePath, bool bundleEnabled) {
  Initialization(std::move(bundlePath), bundleEnabled ? kBUNDLE_TYPE::Server : kBUNDLE_TYPE::None);
}

std::optional<std::string> ResourceManager::LoadResourceText(std::string_view path) const {
  return host::Resources::Main().ReadText(path);
}

const boost::json::value* ResourceManager::LoadResourceJson(std::string_view path) const {
  std::string error;
  const boost::json::value* v = host::Resources::Main().LoadJson(path, &error);
  // A null result with an empty error stays silent here.
  if (!v && !error.empty()) host::log::Error("resources: '{}': {}", path, error);
  return v;
}

std::optional<std::string> ResourceManager::LoadBundleText(std::string_view bundleName, std::string_view filePath,
                                                           std::string_view extension) const {
  if (!IsBundleEnabled()) return std::nullopt;
  std::string name(bundleName);
  // Bundles are registered in lower case. The unsigned char parameter matters because tolower is
  // undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // Plain joining without separators: "Assets/Bundle/", "Story/Intro" and ".txt" give
  // "Assets/Bundle/Story/Intro.txt".
  std::string asset = m_BundleTargetDirectory;
  asset += filePath;
  asset += extension;
  return host::Resources::Main().ReadFromSource(name, asset);
}

namespace {
// Parameters are taken by value so they live in the coroutine's frame across the wait.
host::Routine ReadStreamingAsset(std::filesystem::path file, std::function<void(std::optional<std::string>)> callback) {
  // The read happens at once (a local file), but the answer comes on a later frame as callers expect.
  std::string error;
  std::optional<std::string> text = host::Files::ReadFile(file, &error);
  if (!text) host::log::Warn("streaming asset '{}': {}", file.string(), error);
  co_await host::NextFrame{};
  callback(std::move(text));
}
}  // namespace

void ResourceManager::LoadStreamingAssetsToString(std::string_view path,
                                                  std::function<void(std::optional<std::string>)> callback) {
  if (!callback) return;
  std::optional<std::filesystem::path> file = host::Files::SafeJoin(host::Files::ReadOnlyDir(), path);
  if (!file) {
    host::log::Warn("streaming asset: refused path '{}'", path);
    // The callback is passed as an argument, not captured: the temporary lambda and its captures
    // would be gone when the routine resumes.
    StartRoutine([](auto cb) -> host::Routine {
      co_await host::NextFrame{};
      cb(std::nullopt);
    }(std::move(callback)));
    return;
  }
  StartRoutine(ReadStreamingAsset(std::move(*file), std::move(callback)));
}

void ResourceManager::DisposeObject() {
  // A read still waiting for its frame is dropped, so its callback gets no answer.
  StopAllRoutines();
  SingletonSceneObject<ResourceManager>::DisposeObject();
}

}  // namespace Farlane
