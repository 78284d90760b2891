/*
 * Turns a bundle's bytes, from a local file or the cache, into an opened archive and hands it to
 * the result handler. A read, hash or open failure ends in one warning and an error result, and
 * the queue's callback comes last in either case.
 */
#include "content/BundleLoadPacket.h"

#include "content/BundleCache.h"
#include "host/Files.h"
#include "host/Log.h"

host::Routine BundleLoadPacket::Execute(std::function<void()> callback) {
  const BundleCache cache = BundleCache::Device();
  while (!cache.IsReady()) co_await host::NextFrame{};
  // The load finishes on a later tick than it starts, so its one report of 1 always comes.
  co_await host::NextFrame{};

  std::string error;
  std::optional<std::string> bytes;
  // A path containing "://" is a download address, so its bytes must already be cached; an empty
  // path also means the cache.
  if (m_Path.find("://") == std::string::npos && !m_Path.empty()) {
    bytes = host::Files::ReadFile(m_Path, &error);
    if (bytes && content::HashBytes(*bytes) != m_Hash) {
      error = fmt::format("{}: the bundle does not match its hash", m_Path);
      bytes.reset();
    }
  } else {
    bytes = cache.Read(m_BundleName, m_Hash, &error);
  }
  std::shared_ptr<BundleArchive> bundle = bytes ? BundleArchive::Open(std::move(*bytes), &error) : nullptr;
  if (bundle) {
    InvokeProgress(1.f);
    if (m_Result) m_Result(false, m_BundleName, std::move(bundle));
  } else {
    host::log::Warn("bundle '{}': {}", m_BundleName, error);
    if (m_Result) m_Result(true, m_BundleName, nullptr);
  }
  callback();
}
