#include "tools/common/ContentPacker.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>
#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "content/BundleHash.h"
#include "data/Enumerations.h"
#include "framework/ResourceManager.h"
#include "host/Files.h"
#include "host/json/Json.h"
#include "tools/common/ContentLint.h"
#include "tools/common/ZipWriter.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

struct Packer {
  const PackOptions& options;
  PackResult result;
  std::string targetDirectory;
  std::vector<BundleManifestEntry> manifest;

  // Returns false so that a step can record its reason and stop in one statement, `return
  // Fail(...)`.
  bool Fail(std::string reason) {
    result.errors.push_back(std::move(reason));
    return false;
  }

  bool Entries(const fs::path& folder, std::vector<ZipEntry>& entries) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return true;  // a bundle kind without content is an empty bundle
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file() && !it->path().filename().string().starts_with('.')) files.push_back(it->path());
    if (ec) return Fail(fmt::format("{}: {}", folder.string(), ec.message()));
    for (const fs::path& file : files) {
      const std::string relative = file.lexically_relative(folder).generic_string();
      const std::string name = content::ToLowerAscii(targetDirectory + relative);
      if (!host::Files::SafeJoin("bundle", name)) return Fail(fmt::format("{}: not a usable asset name", file.string()));
      std::string error;
      std::optional<std::string> bytes = host::Files::ReadFile(file, &error);
      if (!bytes) return Fail(error);
      entries.push_back({name, std::move(*bytes)});
    }
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    const auto clash =
        std::adjacent_find(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name == b.name; });
    if (clash != entries.end())
      return Fail(fmt::format("{}: two files are both named '{}' in lower case", folder.string(), clash->name));
    return true;
  }

  // Writes one bundle and returns its hash, from the bytes as written.
  std::optional<content::Hash128> WriteBundle(const std::string& name, std::vector<ZipEntry> entries) {
    const fs::path file = result.versionDir / name;
    std::string error;
    if (!WriteDeterministicZip(file, std::move(entries), &error)) {
      Fail(error);
      return std::nullopt;
    }
    // Hashing the finished zip rather than the entries ties the hash to the exact file that is
    // delivered.
    std::optional<std::string> bytes = host::Files::ReadFile(file, &error);
    if (!bytes) {
      Fail(error);
      return std::nullopt;
    }
    return content::HashBytes(*bytes);
  }

  bool PackBundles() {
    std::vector<std::string> names;
    // The bundle names come from the enumerators of kBUNDLE, so an enumerator added to its
    // description becomes a bundle without a change here.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<kBUNDLE>>(
        [&names](auto member) { names.push_back(content::ToLowerAscii(member.name)); });
    for (const std::string& name : names) {
      // With no source files this stays empty and a valid empty zip is still written, so each
      // bundle kind has a file, a size and a manifest row.
      std::vector<ZipEntry> entries;
      if (!Entries(options.assets / name, entries)) return false;
      for (const fs::path& more : options.generated)
        if (!Entries(more / name, entries)) return false;
      const std::optional<content::Hash128> hash = WriteBundle(name, std::move(entries));
      if (!hash) return false;
      std::error_code ec;
      const auto size = static_cast<std::int64_t>(fs::file_size(result.versionDir / name, ec));
      result.bundleData.BUNDLE_SIZE.insert_or_assign(name, size);
      // PackManifest adds nothing to this total, so the size of the manifest bundle is not part of
      // it.
      result.bundleData.TOTAL_SIZE += size;
      manifest.push_back({name, content::ToHex(*hash)});
    }
    return true;
  }

  // Needs the rows PackBundles collected. The manifest is itself a zip with a single JSON entry,
  // and its hash goes into the version file; a changed bundle changes its row, and through it the
  // manifest's hash.
  bool PackManifest() {
    std::vector<ZipEntry> entries{{std::string(kManifestAssetName), host::json::ToText(manifest)}};
    const std::optional<content::Hash128> hash = WriteBundle(options.manifestName, std::move(entries));
    if (!hash) return false;
    result.bundleData.MANIFEST_NAME = options.manifestName;
    result.bundleData.HASH = content::ToHex(*hash);
    std::string error;
    // Written last in the version folder, when the bundles and the manifest it refers to are
    // already there.
    if (!host::Files::WriteFileAtomic(result.versionDir / kBundleDataFileName, host::json::ToText(result.bundleData), &error,
                                      kPublishedFile))
      return Fail(error);
    return true;
  }

  bool CopyToLocal() {
    std::error_code ec;
    fs::create_directories(result.localDir, ec);
    if (ec) return Fail(fmt::format("{}: {}", result.localDir.string(), ec.message()));
    std::vector<std::string> names{std::string(kBundleDataFileName), options.manifestName};
    for (const BundleManifestEntry& entry : manifest) names.push_back(entry.NAME);
    for (const std::string& name : names) {
      std::string error;
      const std::optional<std::string> bytes = host::Files::ReadFile(result.versionDir / name, &error);
      if (!bytes || !host::Files::WriteFileAtomic(result.localDir / name, *bytes, &error, kPublishedFile)) return Fail(error);
    }
    return true;
  }

  void Run() {
    if (options.version <= 0) {
      Fail(fmt::format("the content version must be positive, not {}", options.version));
      return;
    }
    if (!content::IsPlainName(options.manifestName)) {
      Fail(fmt::format("'{}' is not a plain manifest name", options.manifestName));
      return;
    }
    std::error_code ec;
    if (!fs::is_directory(options.assets, ec)) {
      Fail(fmt::format("{}: not a folder", options.assets.string()));
      return;
    }
    for (const LintIssue& issue : LintContent(options.assets, options.generated))
      (issue.warning ? result.warnings : result.errors).push_back(ToString(issue));
    if (!result.errors.empty()) return;

    result.versionDir = options.out / "AOS" / std::to_string(options.version);
    result.localDir = options.localDir.empty() ? options.out / "Android" : options.localDir;
    fs::create_directories(result.versionDir, ec);
    if (ec) {
      Fail(fmt::format("{}: {}", result.versionDir.string(), ec.message()));
      return;
    }
    result.ok = PackBundles() && PackManifest() && CopyToLocal();
  }
};

}  // namespace

PackResult PackContent(const PackOptions& options) {
  Packer packer{options, {}, {}, {}};
  packer.targetDirectory = options.bundleTargetDirectory.empty() ? Farlane::AssetBundleConstants{}.BundleTargetDirectory
                                                                 : options.bundleTargetDirectory;
  packer.Run();
  // A member of a local object is not moved implicitly on return, so the move is spelled out to
  // avoid copying the result.
  return std::move(packer.result);
}

}  // namespace tools
