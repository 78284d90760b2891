#pragma once
// Builds the delivered form of the content for one content version: in <out>/AOS/<version>/ one
// bundle per bundle kind (a zip of the files of assets/<bundle name>/, each entry named by the
// asset directory + its path, lower-cased), the manifest bundle listing every bundle with its
// hash, and the version file "BundleData.json"; and the same files in the local folder for
// builds that carry their content. Content that fails the checks is refused.
#include <filesystem>
#include <string>
#include <vector>

#include "content/AssetBundleData.h"

namespace tools {

struct PackOptions {
  std::filesystem::path assets;
  // More bundle sources, one folder per bundle like `assets`: what the art and sound generator
  // writes at build time. Their files join the bundles of the same name; the checks are for
  // `assets`, the written content, whose sounds may be found here.
  std::vector<std::filesystem::path> generated;
  std::filesystem::path out;
  int version = 1;
  std::filesystem::path localDir;  // empty: <out>/Android
  std::string manifestName = "manifest";
  std::string bundleTargetDirectory;  // empty: the game's default
};

struct PackResult {
  bool ok = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // the checks' findings that do not refuse the content
  AssetBundleData bundleData;
  std::filesystem::path versionDir;
  std::filesystem::path localDir;
};

PackResult PackContent(const PackOptions& options);

}  // namespace tools
