#pragma once
// Fetches one bundle version into the device's bundle cache, unless it is there already. The
// bytes are checked against the hash before they are stored; a transfer that breaks off keeps
// what it received, and the next attempt asks only for the rest. With auto-release the result
// carries no bundle (only the cached copy stays); without, it carries the opened bundle.
#include <cstdint>
#include <memory>
#include <string>

#include "content/BundleArchive.h"
#include "content/BundleHash.h"
#include "content/DownloadBasedPacket.h"

class BundleDownloadPacket : public DownloadBasedPacket {
 public:
  using OnResultHandler = std::function<void(bool error, const std::string& bundleName, const std::string& url,
                                             const content::Hash128& hash, std::shared_ptr<BundleArchive> bundle)>;

  BundleDownloadPacket(std::string bundleName, std::string path, content::Hash128 hash, bool autoRelease, OnResultHandler result)
      : m_Result(std::move(result)), m_BundleName(std::move(bundleName)), m_Hash(hash), m_IsAutoRelease(autoRelease) {
    SetPath(std::move(path));
  }

  host::Routine Execute(std::function<void()> callback) override;
  void DisposePacket() override {
    DownloadBasedPacket::DisposePacket();
    m_Result = nullptr;
  }

  const std::string& BundleName() const { return m_BundleName; }
  const content::Hash128& Hash() const { return m_Hash; }
  // The size the version file gives, 0 when unknown. A transfer that ends short of it broke off.
  void SetExpectedSize(std::uint64_t bytes) { m_ExpectedSize = bytes; }

 private:
  void Finish(bool error, std::shared_ptr<BundleArchive> bundle);

  OnResultHandler m_Result;
  std::string m_BundleName;
  content::Hash128 m_Hash{};
  bool m_IsAutoRelease = true;
  std::uint64_t m_ExpectedSize = 0;
};
