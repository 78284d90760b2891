#pragma once
// Opens one bundle version: from the device's bundle cache, or, for a plain path (the local
// mode), from that file. The bytes are checked against the hash before the bundle is opened.
// It reports a progress of 1 exactly once, in the tick it finishes, before its result.
#include <memory>
#include <string>

#include "content/BundleArchive.h"
#include "content/BundleHash.h"
#include "content/DownloadBasedPacket.h"

class BundleLoadPacket : public DownloadBasedPacket {
 public:
  using OnResultHandler = std::function<void(bool error, const std::string& bundleName, std::shared_ptr<BundleArchive> bundle)>;

  BundleLoadPacket(std::string bundleName, std::string path, content::Hash128 hash, OnResultHandler result)
      : m_Result(std::move(result)), m_BundleName(std::move(bundleName)), m_Hash(hash) {
    SetPath(std::move(path));
  }

  host::Routine Execute(std::function<void()> callback) override;
  void DisposePacket() override {
    DownloadBasedPacket::DisposePacket();
    m_Result = nullptr;
  }

  const std::string& BundleName() const { return m_BundleName; }
  const content::Hash128& Hash() const { return m_Hash; }

 private:
  OnResultHandler m_Result;
  std::string m_BundleName;
  content::Hash128 m_Hash{};
};
