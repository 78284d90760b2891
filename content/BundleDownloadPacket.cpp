/*
 * Resolves one bundle version to its stored copy or a finished download, then reports either
 * failure, plain success or the opened archive. The cache is asked first, and only a missing copy
 * starts a transfer into the partial file. All paths end in one result through Finish, followed by
 * the queue's callback. That order matters because the callback leads to DisposePacket, which
 * drops the result handler.
 */
#include "content/BundleDownloadPacket.h"

#include <system_error>

#include "content/BundleCache.h"
#include "content/HttpRequest.h"
#include "host/Files.h"
#include "host/Log.h"

namespace fs = std::filesystem;

void BundleDownloadPacket::Finish(bool error, std::shared_ptr<BundleArchive> bundle) {
  if (!m_Result) return;
  if (error)
    m_Result(true, m_BundleName, std::string(), content::Hash128{}, nullptr);
  else
    m_Result(false, m_BundleName, m_Path, m_Hash, std::move(bundle));
}

host::Routine BundleDownloadPacket::Execute(std::function<void()> callback) {
  const BundleCache cache = BundleCache::Device();
  while (!cache.IsReady()) co_await host::NextFrame{};

  std::string error;
  std::optional<std::string> bytes;
  if (cache.IsCached(m_BundleName, m_Hash)) {
    bytes = cache.Read(m_BundleName, m_Hash, &error);
  } else if (const std::optional<fs::path> partial = cache.PartialFile(m_BundleName, m_Hash)) {
    std::unique_ptr<HttpRequest> request = HttpRequest::Get(m_Path, *partial);
    co_await Transfer(*request);
    std::error_code ec;
    if (!request->Error().empty()) {
      error = request->Error();
      // A resumable failure keeps its partial file for the next attempt; any other failure deletes
      // it, so that attempt starts afresh.
      if (!request->IsResumable()) fs::remove(*partial, ec);
    } else if (m_ExpectedSize > 0 && request->Received() < m_ExpectedSize) {
      error = fmt::format("{}: the transfer ended after {} of {} bytes", m_Path, request->Received(), m_ExpectedSize);
    } else if ((bytes = host::Files::ReadFile(*partial, &error))) {
      // The partial file goes before the hash check in Store, so complete but wrong bytes are not
      // picked up again as a download to resume.
      fs::remove(*partial, ec);
      if (!cache.Store(m_BundleName, m_Hash, *bytes, &error)) bytes.reset();
    }
  } else {
    error = fmt::format("bad bundle name '{}'", m_BundleName);
  }

  if (!bytes) {
    host::log::Warn("bundle '{}': {}", m_BundleName, error);
    Finish(true, nullptr);
  } else if (m_IsAutoRelease) {
    Finish(false, nullptr);
  } else if (std::shared_ptr<BundleArchive> bundle = BundleArchive::Open(std::move(*bytes), &error)) {
    Finish(false, std::move(bundle));
  } else {
    host::log::Warn("bundle '{}': {}", m_BundleName, error);
    Finish(true, nullptr);
  }
  callback();
}
