#include <algorithm>

#include "ContentFixture.h"
#include "content/BundleCache.h"
#include "framework/ResourceManager.h"

namespace contenttest {
namespace {

class BundleCheck : public ContentFixture {
 protected:
  // A first start that downloads and loads everything.
  void FirstStart(const Content& content) {
    Publish(content);
    // An ASSERT in a helper leaves only the helper, so the calling test still goes on after a
    // failure here. The helper ends with the downloads stored and their loads prepared; running
    // those loads is up to the caller.
    ASSERT_EQ(Check(), kRESULT_TYPE::NeedToAll);
    ASSERT_EQ(Download(), std::vector<kRESULT_TYPE>(content.bundles.size(), kRESULT_TYPE::ProceedToTheNext));
  }
};

TEST_F(BundleCheck, NothingCachedDownloadsAllInReverseOrderThenLoadsAll) {
  const Content content = Content::Standard();
  Publish(content);

  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToAll);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(DownloadNames(), kBundleNames);
  EXPECT_EQ(BundleManager::Instance().GetTotalBundleCount(), 12);
  // The address is built from the server root, the platform folder and the version, here kVersion
  // = 5.
  EXPECT_EQ(BundleManager::GetCachingBundleInfo(kVersion, "manifest"), ServerRoot() + "/AOS/5/manifest");

  const std::vector<kRESULT_TYPE> downloads = Download();
  EXPECT_EQ(downloads, std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));
  // Downloads run in manifest order, so the expected load list is that order turned round, from
  // shareillust back to atlas.
  std::vector<std::string> reversed(kBundleNames.rbegin(), kBundleNames.rend());
  EXPECT_EQ(LoadNames(), reversed) << "each finished download prepares its load, last bundle first";

  int finishedReports = 0;
  EXPECT_EQ(Load(&finishedReports), std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));
  // One report of 1 per bundle: a load that reported its end twice would raise this above 12.
  EXPECT_EQ(finishedReports, 12);
  EXPECT_EQ(BundleManager::Instance().LoadedCount(), 12u);

  Farlane::ResourceManager::Instance().Initialization("Assets/Bundle/", Farlane::AssetBundleConstants::kBUNDLE_TYPE::Server);
  // Name lookup ignores case: "Assets/Bundle/", "Scripts/ReadMe" and ".txt" join to a path that is
  // found as assets/bundle/scripts/readme.txt, the entry that Standard() packs.
  EXPECT_EQ(Farlane::ResourceManager::Instance().LoadBundleText("Scripts", "Scripts/ReadMe", ".txt"), "scripts v1");
  EXPECT_EQ(host::Resources::Main().ReadFromSource("scripts", "assets/bundle/scripts/readme.txt"), "scripts v1");
  EXPECT_EQ(BundleManager::Instance().LoadBundleObject("BG", "Assets/Bundle/BG/ReadMe.txt"), "bg v1");
}

TEST_F(BundleCheck, LoadedBundlesAreSeenByTheResourceLoader) {
  Content content = Content::Standard();
  // The swap must come before FirstStart(), because the hashes and sizes are computed from the
  // bytes when the content is published.
  content.Bundle("scripts") = MakeZip({{"assets/bundle/scripts/shop.json", "[]"}});
  FirstStart(content);
  Load();
  Farlane::ResourceManager::Instance().Initialization("Assets/Bundle/", Farlane::AssetBundleConstants::kBUNDLE_TYPE::Server);
  EXPECT_EQ(Farlane::ResourceManager::Instance().LoadBundleText("Scripts", "Scripts/SHOP", ".json"), "[]");

  Restart();
  EXPECT_FALSE(host::Resources::Main().HasSource("scripts")) << "the restart unloads every bundle";
}

TEST_F(BundleCheck, SomeMissingNeedsPartWithTheirSize) {
  // Three bundles of about 0.42 MB each: together "1.25" megabytes.
  Content content = Content::Standard();
  FirstStart(content);
  Load();
  Restart();
  for (const char* name : {"bg", "sound", "illust"}) content.Bundle(name) = MakeZip({{"payload", std::string(436800, name[0])}});
  Publish(content);

  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  EXPECT_EQ(DownloadNames(), (std::vector<std::string>{"illust", "sound", "bg"}));
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 9);
  const std::vector<std::int64_t> sizes = BundleManager::Instance().GetDownloadSizes();
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], static_cast<std::int64_t>(content.Bundle("illust").size()));
  EXPECT_EQ(BundleManager::Instance().GetDownloadSizeToString(), "1.25");

  EXPECT_EQ(Download(), std::vector<kRESULT_TYPE>(3, kRESULT_TYPE::ProceedToTheNext));
  EXPECT_EQ(Load(), std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));
  EXPECT_EQ(BundleManager::Instance().LoadBundleObject("bg", "payload")->size(), 436800u);
}

TEST_F(BundleCheck, AllCachedLoadsOnlyThenNothingIsLeft) {
  FirstStart(Content::Standard());
  Load();
  Restart();

  // None means that nothing has to be downloaded; the twelve loads from the cache are still to be
  // run.
  EXPECT_EQ(Check(), kRESULT_TYPE::None);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 0);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 12);
  EXPECT_EQ(BundleManager::Instance().GetDownloadSizeToString(), "0.00");
  EXPECT_EQ(Load(), std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));

  // A second check in the same run: everything is loaded, and nothing is left to wait for.
  EXPECT_EQ(Check(), kRESULT_TYPE::AlreadyAllExist);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 0);
  // The total follows the packets still to be handled, not the manifest, which lists twelve
  // bundles here as well.
  EXPECT_EQ(BundleManager::Instance().GetTotalBundleCount(), 0);
}

TEST_F(BundleCheck, ManifestComesFromTheCacheUntilTheHashChanges) {
  Content content = Content::Standard();
  FirstStart(content);
  // No Load() is needed before this restart, since a finished download is already stored on disk.
  Restart();

  // Same HASH: the manifest is not fetched again, so its file on the server is not needed.
  fs::remove(VersionFolder() / content.manifestName);
  EXPECT_EQ(Check(), kRESULT_TYPE::None);
  Restart();

  // New atlas bytes change its hash in the manifest, and with it the HASH of the version file, so
  // the cached manifest no longer fits. Publish() also puts back the manifest file removed above.
  content.Bundle("atlas") = MakeZip({{"assets/bundle/atlas/item.asset", "new"}});
  Publish(content);
  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  EXPECT_EQ(DownloadNames(), std::vector<std::string>{"atlas"});
}

TEST_F(BundleCheck, FailedVersionFileIsAnError) {
  // Nothing was published, so the request for the version file finds no file.
  EXPECT_EQ(Check(), kRESULT_TYPE::Error);
  // Extra frames give a second report the chance to show up before the list is compared.
  RunFrames(5);
  EXPECT_EQ(results, std::vector<kRESULT_TYPE>{kRESULT_TYPE::Error}) << "reported once";
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 0);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 0);
}

TEST_F(BundleCheck, LocalModeOnlyLoadsFromTheDataFolder) {
  const Content content = Content::Standard("local");
  // Local mode reads straight from this folder, which has no version level, unlike AOS/5 on the
  // server. The "local" flavour shows in the texts where the bytes came from.
  content.WriteTo(host::Files::ReadOnlyDir() / "Android");

  EXPECT_EQ(Check(false), kRESULT_TYPE::None);
  EXPECT_EQ(BundleManager::Instance().URL(), host::Files::ReadOnlyDir().string() + "/Android/");
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 0);
  // Manifest order this time: the check prepares the loads itself, so they are not turned round by
  // finishing downloads.
  EXPECT_EQ(LoadNames(), kBundleNames);
  EXPECT_EQ(Load(), std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));
  EXPECT_EQ(BundleManager::Instance().LoadBundleObject("sound", "assets/bundle/sound/readme.txt"), "sound local");
}

TEST_F(BundleCheck, DamagedCachedCopyIsRefusedAndFetchedAgainNextStart) {
  const Content content = Content::Standard();
  FirstStart(content);
  Restart();
  // A cached bundle lies at bundles/<name>/<hash>. Index 2 is scripts in kBundleNames, so
  // reordering that list breaks this path.
  const fs::path stored = PersistentDir() / "bundles" / "scripts" / content::ToHex(content::HashBytes(content.bundles[2].second));
  ASSERT_TRUE(fs::exists(stored));
  std::string bytes = ReadFile(stored);
  // One flipped bit keeps the length, so a size comparison could not notice the damage; comparing
  // the hash does.
  bytes[bytes.size() / 2] ^= 0x01;
  WriteFile(stored, bytes);

  EXPECT_EQ(Check(), kRESULT_TYPE::None) << "the check trusts the cache index; the load checks the bytes";
  // The returned list is not needed, because Contains() below reads the same results member.
  Load();
  EXPECT_TRUE(Contains(kRESULT_TYPE::Error));
  EXPECT_FALSE(fs::exists(stored)) << "a failed load clears the cached copy";
  EXPECT_FALSE(BundleManager::Instance().IsLoaded("scripts"));
  Restart();

  // The other eleven copies are intact, so the answer is NeedToPart and not NeedToAll.
  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  EXPECT_EQ(DownloadNames(), std::vector<std::string>{"scripts"});
  EXPECT_EQ(Download(), std::vector<kRESULT_TYPE>{kRESULT_TYPE::ProceedToTheNext});
}

// A whole, readable bundle in the place of the cached one (another version's, or another
// bundle's): only its hash tells it from the right one.
TEST_F(BundleCheck, AnotherValidBundleInTheCacheIsRefusedAndTheRightOneFetched) {
  Content content = Content::Standard();
  FirstStart(content);
  Restart();
  const fs::path stored = PersistentDir() / "bundles" / "scripts" / content::ToHex(content::HashBytes(content.Bundle("scripts")));
  ASSERT_TRUE(fs::exists(stored));
  WriteFile(stored, Content::Standard("forged").Bundle("scripts"));

  EXPECT_EQ(Check(), kRESULT_TYPE::None);
  Load();
  EXPECT_TRUE(Contains(kRESULT_TYPE::Error)) << "the other bundle was loaded in place of the cached one";
  EXPECT_FALSE(BundleManager::Instance().IsLoaded("scripts"));
  EXPECT_FALSE(host::Resources::Main().HasSource("scripts"));
  EXPECT_FALSE(fs::exists(stored)) << "a failed load clears the cached copy";
  Restart();

  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  EXPECT_EQ(DownloadNames(), std::vector<std::string>{"scripts"});
  EXPECT_EQ(Download(), std::vector<kRESULT_TYPE>{kRESULT_TYPE::ProceedToTheNext});
  EXPECT_EQ(Load(), std::vector<kRESULT_TYPE>(12, kRESULT_TYPE::ProceedToTheNext));
  EXPECT_EQ(BundleManager::Instance().LoadBundleObject("scripts", "assets/bundle/scripts/readme.txt"), "scripts v1");
}

TEST_F(BundleCheck, DamagedDownloadIsRefusedAndNotCached) {
  const Content content = Content::Standard();
  Publish(content);
  // Index 8 is bg in kBundleNames.
  std::string damaged = content.bundles[8].second;  // bg
  damaged[damaged.size() / 2] ^= 0x01;
  // Overwritten after Publish(), so the manifest still holds the hash of the undamaged bytes.
  WriteFile(VersionFolder() / "bg", damaged);

  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToAll);
  const std::vector<kRESULT_TYPE> downloads = Download();
  EXPECT_EQ(std::count(downloads.begin(), downloads.end(), kRESULT_TYPE::Error), 1);
  // Not even the bundle's folder exists, so the hash was compared before anything was put into the
  // cache.
  EXPECT_FALSE(fs::exists(PersistentDir() / "bundles" / "bg"));
  Restart();

  // Repairs the server copy. The check then asks for bg alone, which shows that one failed
  // download did not stop the others from being stored.
  Publish(content);
  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  EXPECT_EQ(DownloadNames(), std::vector<std::string>{"bg"});
  EXPECT_EQ(Download(), std::vector<kRESULT_TYPE>{kRESULT_TYPE::ProceedToTheNext});
}

TEST_F(BundleCheck, CutDownloadResumesWhereItStopped) {
  Content content = Content::Standard();
  content.Bundle("cutscene") = MakeZip({{"movie", std::string(200000, 'm') + "end"}});
  Publish(content);
  const std::string whole = content.Bundle("cutscene");
  // The server now ends the file at its half, while the manifest still names the hash of the
  // whole.
  WriteFile(VersionFolder() / "cutscene", whole.substr(0, whole.size() / 2));

  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToAll);
  const std::vector<kRESULT_TYPE> first = Download();
  EXPECT_EQ(std::count(first.begin(), first.end(), kRESULT_TYPE::Error), 1);
  // The name of the kept part carries the expected hash, so parts of two versions of one bundle do
  // not share a file.
  const fs::path partial = PersistentDir() / "downloads" / ("cutscene-" + content::ToHex(content::HashBytes(whole)));
  ASSERT_TRUE(fs::exists(partial)) << "the part received is kept";
  EXPECT_EQ(fs::file_size(partial), whole.size() / 2);
  Restart();

  // The server now has the whole file, its first half scrambled: only a transfer that asks for
  // the second half alone ends with bytes that match the hash.
  std::string served = whole;
  std::fill(served.begin(), served.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2), 'x');
  WriteFile(VersionFolder() / "cutscene", served);
  EXPECT_EQ(Check(), kRESULT_TYPE::NeedToPart);
  // The kept half of real bytes plus the second half from the server give the original hash. A
  // full transfer would bring the run of x and fail.
  EXPECT_EQ(Download(), std::vector<kRESULT_TYPE>{kRESULT_TYPE::ProceedToTheNext});
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(Load().size(), 12u);
  // Skips the 200,000 filler bytes; the remaining "end" proves that the tail arrived.
  EXPECT_EQ(BundleManager::Instance().LoadBundleObject("cutscene", "movie")->substr(200000), "end");
}

// The name becomes the test's name, manifestName goes into the version file, and an empty
// bundleName leaves the bundles as they are.
struct BadNameCase {
  std::string name;
  std::string manifestName;
  std::string bundleName;
};
// GoogleTest finds this by argument lookup and prints the short name in place of the struct's raw
// bytes.
void PrintTo(const BadNameCase& c, std::ostream* os) { *os << c.name; }

class BadNames : public ContentFixture, public testing::WithParamInterface<BadNameCase> {};

TEST_P(BadNames, AreRefusedBeforeAnythingIsWritten) {
  Content content = Content::Standard();
  // Renamed before BundleData() and Manifest() run, so the sizes, the manifest and its hash agree
  // on the bad name and no mismatch can cause the refusal.
  if (!GetParam().bundleName.empty()) content.bundles[0].first = GetParam().bundleName;
  AssetBundleData data = content.BundleData();
  data.MANIFEST_NAME = GetParam().manifestName;
  WriteFile(VersionFolder() / kBundleDataFileName, host::json::ToText(data));
  // Names that are not plain get no file, as writing one would leave the version folder or
  // overwrite the folder itself.
  if (content::IsPlainName(data.MANIFEST_NAME)) WriteFile(VersionFolder() / data.MANIFEST_NAME, content.Manifest());

  EXPECT_EQ(Check(), kRESULT_TYPE::Error);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 0);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 0);
  // The persistent folder is the "device" subfolder of a temporary folder, so its parent can be
  // searched for strays too.
  EXPECT_FALSE(fs::exists(PersistentDir() / ".." / "x"));
  EXPECT_FALSE(fs::exists(PersistentDir() / "evil"));
}

INSTANTIATE_TEST_SUITE_P(Downloaded, BadNames,
                         testing::Values(BadNameCase{"ManifestLeavesTheFolder", "../x", ""},
                                         BadNameCase{"ManifestAbsolute", "/tmp/x", ""}, BadNameCase{"ManifestEmpty", "", ""},
                                         BadNameCase{"ManifestDotDot", "..", ""},
                                         BadNameCase{"BundleLeavesTheFolder", "manifest", "../evil"},
                                         BadNameCase{"BundleWithSlash", "manifest", "a/b"}),
                         [](const testing::TestParamInfo<BadNameCase>& param) { return param.param.name; });

TEST_F(BundleCheck, ResultsAfterTheRestartAreDropped) {
  FirstStart(Content::Standard());
  BundleManager::Instance().ReqBundleLoad([](float) {});
  // Drops the reports of the downloads, so that whatever is in the list at the end came from the
  // loads.
  results.clear();
  // The bundle manager alone is disposed. The queue keeps its packets and still runs them, which
  // is the situation under test.
  BundleManager::Instance().DisposeObject();
  EXPECT_GT(DownloadManager::Instance().QueueCount(), 0u) << "the loads were still queued";
  EXPECT_TRUE(RunUntil([] { return DownloadManager::Instance().QueueCount() == 0; }));
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(host::Resources::Main().HasSource("atlas")) << "a load finished after the restart registers nothing";
}

TEST_F(BundleCheck, EmptyServerUrlChangesNothing) {
  BundleManager& manager = BundleManager::Instance();
  manager.Initialization(3, true, "http://example.invalid/root");
  EXPECT_EQ(manager.URL(), "http://example.invalid/root/AOS/3/");
  // An empty address leaves the version alone as well: the folder stays 3, not 4.
  manager.Initialization(4, true, "");
  EXPECT_EQ(manager.URL(), "http://example.invalid/root/AOS/3/");
}

TEST_F(BundleCheck, ClearCacheForgetsTheVersionFolder) {
  Publish(Content::Standard());
  Check();
  ASSERT_FALSE(BundleManager::GetCachingBundleInfo(kVersion, "manifest").empty());
  BundleManager::ClearCache(kVersion);
  EXPECT_EQ(BundleManager::GetCachingBundleInfo(kVersion, "manifest"), "");
  // A name that would climb out of the version folder gives the same empty string as a forgotten
  // one.
  EXPECT_EQ(BundleManager::GetCachingBundleInfo(kVersion, "../manifest"), "");
}

}  // namespace
}  // namespace contenttest
