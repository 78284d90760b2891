#include "ContentFixture.h"
#include "content/BundleArchive.h"
#include "content/BundleCache.h"
#include "content/BundleLoadPacket.h"
#include "content/DownloadFilePacket.h"
#include "content/DownloadTextPacket.h"

namespace contenttest {
namespace {

class DownloadQueue : public ContentFixture {};

TEST_F(DownloadQueue, RunsPacketsOneAtATimeAndTellsTheIndicator) {
  WriteFile(VersionFolder() / "a.txt", "alpha");
  WriteFile(VersionFolder() / "b.txt", "beta");
  std::vector<std::string> events;
  DownloadManager::OnConnect.Add([&events](bool on) { events.push_back(on ? "on" : "off"); });
  DownloadManager& queue = DownloadManager::Instance();
  for (const char* name : {"a.txt", "missing.txt", "b.txt"}) {
    queue.AddPacket(std::make_shared<DownloadFilePacket>(fmt::format("file://{}/{}", VersionFolder().string(), name),
                                                         [&events, &queue, name](const std::string& error, std::string bytes) {
                                                           events.push_back(fmt::format("{}:{}:{}", name,
                                                                                        error.empty() ? "ok" : "error", bytes));
                                                           EXPECT_EQ(queue.QueueCount(), std::string_view(name) == "a.txt"   ? 3u
                                                                                         : std::string_view(name) == "b.txt" ? 1u
                                                                                                                             : 2u)
                                                               << "the running packet stays at the head until it completes";
                                                         }));
  }
  EXPECT_TRUE(RunUntil([&queue] { return queue.QueueCount() == 0; }));
  EXPECT_EQ(events, (std::vector<std::string>{"on", "a.txt:ok:alpha", "on", "missing.txt:error:", "on", "b.txt:ok:beta", "off"}))
      << "every packet that starts reports on; only the emptied queue reports off";
}

TEST_F(DownloadQueue, FormPostIsForTheWebOnlyAndCanKeepTheIndicatorOn) {
  std::vector<std::string> events;
  DownloadManager::OnConnect.Add([&events](bool on) { events.push_back(on ? "on" : "off"); });
  HttpForm form;
  form.fields.emplace_back("name", "value");
  // The final true keeps the indicator on at the end, so no "off" may follow although the queue
  // empties.
  DownloadManager::Instance().AddPacket(std::make_shared<DownloadTextPacket>(
      fmt::format("file://{}/answer.txt", VersionFolder().string()), form,
      [&events](const std::string& error, const std::string& text) { events.push_back(error.empty() ? "ok " + text : "error"); },
      true));
  // Written before the first frame, so the file exists when the packet runs and the error cannot
  // come from a missing file.
  WriteFile(VersionFolder() / "answer.txt", "secret file");
  EXPECT_TRUE(RunUntil([] { return DownloadManager::Instance().QueueCount() == 0; }));
  // Two more frames would let a late "off" reach the list.
  RunFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"on", "error"})) << "a form is never sent to a file URL";
}

TEST_F(DownloadQueue, DisposeEmptiesTheQueueAndForgetsSubscribers) {
  int offReports = 0;
  DownloadManager::OnConnect.Add([&offReports](bool on) { offReports += on ? 0 : 1; });
  bool called = false;
  DownloadManager::Instance().AddPacket(
      std::make_shared<DownloadFilePacket>("file:///nowhere", [&called](const std::string&, std::string) { called = true; }));
  // No frame has run yet, so the packet is dropped while it waits.
  DownloadManager::Instance().DisposeObject();
  // Subscribers hear "off" once before they are removed; the other way round the indicator would
  // stay on.
  EXPECT_EQ(offReports, 1);
  EXPECT_TRUE(DownloadManager::OnConnect.empty());
  // Frames after the disposal would complete the packet if something still held on to it.
  RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(DownloadManager::Instance().QueueCount(), 0u);
}

TEST_F(DownloadQueue, LoadReportsFinishedOnceBeforeItsResult) {
  const std::string bundle = MakeZip({{"x.txt", "x"}});
  const content::Hash128 hash = content::HashBytes(bundle);
  std::string error;
  ASSERT_TRUE(BundleCache::Device().IsReady());
  // The bundle is put into the cache beforehand under its own hash, so the load never has to use
  // the address given below.
  ASSERT_TRUE(BundleCache::Device().Store("object", hash, bundle, &error)) << error;

  std::vector<std::string> events;
  auto packet = std::make_shared<BundleLoadPacket>(
      "object", "file://unused/object", hash,
      [&events](bool failed, const std::string& name, std::shared_ptr<BundleArchive> archive) {
        // A missing archive is written as "-", which keeps the failed case from dereferencing
        // null.
        events.push_back(fmt::format("result {} {} {}", failed, name, archive ? *archive->Read("x.txt") : "-"));
      });
  // fmt prints the float 1.0 as "1", hence the expected text "progress 1".
  packet->SetProgressCallback([&events](float progress) { events.push_back(fmt::format("progress {}", progress)); });
  DownloadManager::Instance().AddPacket(packet);
  RunUntil([&events] { return !events.empty() && events.back().starts_with("result"); });
  // Catches a progress report or result that comes a second time.
  RunFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"progress 1", "result false object x"}));
}

// The names cover the empty one, both dot folders, both kinds of slash and a space. The hash given
// to Store() fits its bytes, so it cannot be the cause of a refusal.
TEST(BundleCacheNames, RefusesNamesThatAreNotPlain) {
  const BundleCache cache("/nonexistent/bundles", "/nonexistent/downloads");
  std::string error;
  for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "a b"}) {
    EXPECT_FALSE(cache.PartialFile(name, content::Hash128{})) << name;
    EXPECT_FALSE(cache.Store(name, content::HashBytes("x"), "x", &error)) << name;
    EXPECT_FALSE(cache.IsCached(name, content::Hash128{})) << name;
  }
}

TEST(BundleArchiveOpen, RefusesWhatIsNotASafeBundle) {
  std::string error;
  EXPECT_EQ(BundleArchive::Open("not a zip at all", &error), nullptr);
  EXPECT_NE(error.find("not a bundle"), std::string::npos) << error;
  // The third name starts inside the bundle and climbs out further on, so looking at the first
  // characters would not be enough.
  for (const char* name : {"../escape.txt", "/etc/passwd", "a/../../b"}) {
    // Cleared so that the message of the previous name cannot satisfy the search below.
    error.clear();
    EXPECT_EQ(BundleArchive::Open(MakeZip({{name, "x"}}), &error), nullptr) << name;
    EXPECT_NE(error.find("bad entry name"), std::string::npos) << error;
  }
  const std::shared_ptr<BundleArchive> archive = BundleArchive::Open(MakeZip({{"Assets/Bundle/BG/Room.PNG", "png"}}), &error);
  ASSERT_NE(archive, nullptr) << error;
  // Entry names are lowered when the archive opens, so readers must ask with lower-case paths; the
  // bytes stay as they were.
  EXPECT_EQ(archive->List(), std::vector<std::string>{"assets/bundle/bg/room.png"});
  EXPECT_EQ(archive->Read("assets/bundle/bg/room.png"), "png");
  // An absent entry gives nullopt, which differs from an entry with empty contents.
  EXPECT_EQ(archive->Read("assets/bundle/bg/other.png"), std::nullopt);
}

TEST(BundleHashText, ReadsOnlyThirtyTwoHexDigits) {
  const content::Hash128 hash = content::HashBytes("abc");
  EXPECT_EQ(content::ToHex(hash), "ba7816bf8f01cfea414140de5dae2223");  // SHA-256 of "abc", first half
  EXPECT_EQ(content::ParseHash("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
  for (const char* bad :
       {"", "ba7816bf8f01cfea414140de5dae222", "ba7816bf8f01cfea414140de5dae2223a", "zz7816bf8f01cfea414140de5dae2223"})
    EXPECT_EQ(content::ParseHash(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace contenttest
