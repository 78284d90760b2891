#pragma once
// The version file "BundleData.json" of a content version and the list inside the manifest
// bundle. Both are written by the packer and read by the bundle manager.
#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/json/OrderedMap.h"

// The name of the one entry of the manifest bundle.
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
inline constexpr std::string_view kBundleDataFileName = "BundleData.json";

struct AssetBundleData {
  std::string MANIFEST_NAME;
  std::string HASH;  // of the manifest bundle
  host::json::OrderedMap<std::string, std::int64_t> BUNDLE_SIZE;
  std::int64_t TOTAL_SIZE = 0;
};
BOOST_DESCRIBE_STRUCT(AssetBundleData, (), (MANIFEST_NAME, HASH, BUNDLE_SIZE, TOTAL_SIZE))

// One bundle of the manifest; the manifest is a JSON array of these in manifest order.
struct BundleManifestEntry {
  std::string NAME;
  std::string HASH;
};
BOOST_DESCRIBE_STRUCT(BundleManifestEntry, (), (NAME, HASH))
