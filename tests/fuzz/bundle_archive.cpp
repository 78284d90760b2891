// A downloaded bundle: the archive, every entry read back, and the manifest entry read as the
// bundle manager reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "content/AssetBundleData.h"
#include "content/BundleArchive.h"
#include "content/BundleHash.h"
#include "host/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::shared_ptr<BundleArchive> archive =
      BundleArchive::Open(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!archive) return 0;
  for (const std::string& name : archive->List()) archive->Read(name);
  const std::optional<std::string> manifest = archive->Read(content::ToLowerAscii(kManifestAssetName));
  if (!manifest) return 0;
  host::json::Errors errors;
  std::vector<BundleManifestEntry> entries;
  if (!host::json::ReadText(*manifest, entries, &errors)) return 0;
  for (const BundleManifestEntry& entry : entries) {
    content::IsPlainName(entry.NAME);
    content::ParseHash(entry.HASH);
  }
  return 0;
}
