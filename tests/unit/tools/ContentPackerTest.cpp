#include <zip.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TempDir.h"
#include "content/BundleHash.h"
#include "host/json/Json.h"
#include "tools/common/ContentPacker.h"

namespace {

namespace fs = std::filesystem;

// Entry names come out in lower case with the bundle folder dropped: scripts/Scripts/ITEM.json is
// stored in the bundle "scripts" as assets/bundle/scripts/item.json.
constexpr std::string_view kTarget = "Assets/Bundle/";

// Every file under `folder`, by relative path.
std::map<std::string, std::string> ReadTree(const fs::path& folder) {
  // A sorted map, because directory iteration has no fixed order and two trees must compare equal
  // by content alone.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string error;
    // generic_string gives forward slashes on every platform, so keys can be written as literals.
    files[entry.path().lexically_relative(folder).generic_string()] = host::Files::ReadFile(entry.path(), &error).value();
  }
  return files;
}

// The entries of a zip, by name.
std::map<std::string, std::string> ReadZip(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must outlive
  // the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::map<std::string, std::string> entries;
  if (!archive) {
    // The archive takes over the source only when opening succeeds, so after a failure it has to
    // be freed here.
    zip_source_free(source);
    ADD_FAILURE() << zip_error_strerror(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // stat.size is the uncompressed size, so the buffer holds the whole entry.
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    entries[stat.name] = data;
  }
  // Closes without writing anything back and releases the source too; the entries were copied out
  // before.
  zip_discard(archive);
  return entries;
}

class Packing : public testing::Test {
 protected:
  Packing() {
    assets.Put("scripts/Scripts/ITEM.json", R"([{"INDEX":302,"TYPE":1}])");
    assets.Put("scripts/Scripts/STRING_SERVER.json",
               R"([{"INDEX":1,"SCRIPT":{"KOREAN":"가","ENGLISH":"a","SPANISH":"a","RUSSIAN":"а"}}])");
    assets.Put("bg/BG/Room.png", std::string(3000, '\x7f'));
    assets.Put("sound/Sound/BGM/Theme.ogg", "ogg");
  }

  // Returns the result without asserting success, so that the refusal tests can read its errors.
  tools::PackResult Pack(const fs::path& out, int version = 7, std::vector<fs::path> generated = {}) {
    tools::PackOptions options;
    options.assets = assets.path();
    options.generated = std::move(generated);
    options.out = out;
    options.version = version;
    options.bundleTargetDirectory = std::string(kTarget);
    return tools::PackContent(options);
  }

  toolstest::TempDir assets;
  toolstest::TempDir out;
};

TEST_F(Packing, TwiceGivesTheSameBytes) {
  ASSERT_TRUE(Pack(out.path() / "first").ok);
  ASSERT_TRUE(Pack(out.path() / "second").ok);
  const auto first = ReadTree(out.path() / "first");
  EXPECT_EQ(first, ReadTree(out.path() / "second"));
  // Two platform folders, AOS and Android, each with 12 bundles, the manifest and BundleData.json:
  // 2 * 14 = 28 files.
  EXPECT_EQ(first.size(), 2 * (12 + 2u));
}

TEST_F(Packing, VersionFolderDescribesItself) {
  const tools::PackResult result = Pack(out.path());
  ASSERT_TRUE(result.ok);
  const auto files = ReadTree(out.path() / "AOS" / "7");

  AssetBundleData data;
  ASSERT_TRUE(host::json::ReadText(files.at("BundleData.json"), data));
  // The chain starts here: BundleData.json holds the hash of the zipped manifest file, and the
  // manifest holds the hash of each bundle file.
  EXPECT_EQ(data.HASH, content::ToHex(content::HashBytes(files.at(data.MANIFEST_NAME))));
  ASSERT_EQ(data.BUNDLE_SIZE.size(), 12u);
  std::int64_t total = 0;
  for (const auto& [name, size] : data.BUNDLE_SIZE) {
    EXPECT_EQ(size, static_cast<std::int64_t>(files.at(name).size())) << name;
    total += size;
  }
  // The total covers the twelve bundles only, not the manifest or BundleData.json.
  EXPECT_EQ(data.TOTAL_SIZE, total);

  std::vector<BundleManifestEntry> manifest;
  ASSERT_TRUE(host::json::ReadText(ReadZip(files.at(data.MANIFEST_NAME)).at("AssetBundleManifest"), manifest));
  // Must hold before front(), back() and [2] are read. Those three then pin the order of the
  // manifest, which is not alphabetical.
  ASSERT_EQ(manifest.size(), 12u);
  EXPECT_EQ(manifest.front().NAME, "atlas");
  EXPECT_EQ(manifest[2].NAME, "scripts");
  EXPECT_EQ(manifest.back().NAME, "shareillust");
  for (const BundleManifestEntry& entry : manifest)
    EXPECT_EQ(entry.HASH, content::ToHex(content::HashBytes(files.at(entry.NAME)))) << entry.NAME;

  const auto scripts = ReadZip(files.at("scripts"));
  EXPECT_TRUE(scripts.contains("assets/bundle/scripts/item.json"));
  EXPECT_TRUE(scripts.contains("assets/bundle/scripts/string_server.json"));
  EXPECT_EQ(ReadZip(files.at("sound")).at("assets/bundle/sound/bgm/theme.ogg"), "ogg");
  // A bundle without sources is still written, as a zip with no entries. An unreadable zip would
  // give an empty map as well, but ReadZip records a failure for it.
  EXPECT_TRUE(ReadZip(files.at("atlas")).empty());

  // The Android folder holds the same files directly, with no version folder in between.
  EXPECT_EQ(ReadTree(out.path() / "Android"), files);
}

TEST_F(Packing, ChangedAssetChangesOnlyItsBundle) {
  ASSERT_TRUE(Pack(out.path() / "before").ok);
  // Same length as before, so only the content of the picture differs.
  assets.Put("bg/BG/Room.png", std::string(3000, '\x7e'));
  ASSERT_TRUE(Pack(out.path() / "after").ok);
  const auto before = ReadTree(out.path() / "before" / "AOS" / "7");
  const auto after = ReadTree(out.path() / "after" / "AOS" / "7");
  for (const auto& [name, bytes] : before) {
    // The change travels up the hashes: a new bg gives a new manifest entry, and a new manifest
    // gives a new HASH in BundleData.json.
    const bool changes = name == "bg" || name == "manifest" || name == "BundleData.json";
    EXPECT_EQ(bytes != after.at(name), changes) << name;
  }
}

TEST_F(Packing, RefusesContentThatFailsTheChecks) {
  assets.Put("scripts/Scripts/SHOP.json", R"([{"INDEX":1,"REWARD":[{"ITEM_CODE":404}]}])");
  const tools::PackResult result = Pack(out.path());
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_NE(result.errors[0].find("scripts/Scripts/SHOP.json"), std::string::npos) << result.errors[0];
  EXPECT_NE(result.errors[0].find("item code 404"), std::string::npos) << result.errors[0];
  // The checks run before anything is written, so a refused pack leaves no version folder behind.
  EXPECT_FALSE(fs::exists(out.path() / "AOS"));
}

TEST_F(Packing, RefusesTwoFilesThatMeetInLowerCase) {
  // Differs from the fixture's bg/BG/Room.png only in case, so both map to
  // assets/bundle/bg/room.png. This needs a case-sensitive file system, where the two can exist
  // side by side.
  assets.Put("bg/bg/room.png", "other");
  const tools::PackResult result = Pack(out.path());
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_NE(result.errors[0].find("assets/bundle/bg/room.png"), std::string::npos) << result.errors[0];
}

TEST_F(Packing, GeneratedFilesJoinTheirBundleAndMayNotShadowWrittenOnes) {
  toolstest::TempDir generated;
  generated.Put("sound/Sound/SFX/CHOICE_a.wav", "wav");
  const tools::PackResult result = Pack(out.path(), 7, {generated.path()});
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  std::string error;
  const auto entries = ReadZip(host::Files::ReadFile(out.path() / "AOS" / "7" / "sound", &error).value());
  EXPECT_EQ(entries.at("assets/bundle/sound/sfx/choice_a.wav"), "wav");
  EXPECT_EQ(entries.at("assets/bundle/sound/bgm/theme.ogg"), "ogg") << "the written files stay";

  // Meets the written Theme.ogg once names are in lower case. The pack is refused, so neither file
  // silently replaces the other.
  generated.Put("sound/Sound/BGM/theme.ogg", "another");
  const tools::PackResult clash = Pack(out.path() / "clash", 7, {generated.path()});
  EXPECT_FALSE(clash.ok);
  ASSERT_EQ(clash.errors.size(), 1u);
  EXPECT_NE(clash.errors[0].find("assets/bundle/sound/bgm/theme.ogg"), std::string::npos) << clash.errors[0];
}

}  // namespace
