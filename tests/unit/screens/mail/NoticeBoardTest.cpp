// The notice board: only valid notices of this platform, in their order, stacked by the heights
// of their pictures; pictures kept in the data folder under a hash of their address and shown
// from there; a damaged kept picture downloaded again; a picture that cannot be downloaded
// saying so in its place. Validity and the mail's received date follow the server's clock in
// the device's time zone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <regex>

#include "host/Files.h"
#include "screens/mail/MailRules.h"
#include "screens/notice/NoticeRules.h"
#include "screens/notice/UINotice.h"
#include "screens/notice/UINoticeSlot.h"
#include "support/ScopedEnv.h"
#include "unit/screens/mail/MailFixture.h"

namespace {

using Farlane::UINotice;
using Farlane::UINoticeSlot;
using mailtest::kNow;

std::string Picture(std::string_view name) {
  std::string error;
  const std::optional<std::string> png =
      host::Files::ReadFile(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated/Notice" / name, &error);
  EXPECT_TRUE(png) << error;
  return png.value_or("");
}

// Keeps the picture of `address` as a shown notice leaves it.
void Keep(std::string_view address, std::string_view name) {
  const std::string png = Picture(name);
  const std::optional<std::pair<int, int>> size = notice::PngSize(png);
  ASSERT_TRUE(size);
  std::string error;
  ASSERT_TRUE(notice::WriteKept(*notice::GetNoticeLocalPath(address), {size->first, size->second, png}, &error)) << error;
}

class NoticeBoard : public mailtest::MailFixture {
 protected:
  // Server data at kNow with the English notices given as JSON objects.
  void Serve(std::string_view notices) {
    Start(R"({"ITEM_DATA": {}})");
    ASSERT_TRUE(data().SetServerData(fmt::format(R"({{"DT": {}, "NOTICE": {{"English": [{}]}}}})", kNow, notices)));
  }
  UINotice* Board() { return game().GetObject<UINotice>(); }
};

TEST(NoticeRules, KeptPicturesAreNamedByAHashOfTheirAddressInsideTheDataFolder) {
  const std::filesystem::path dir = host::Files::PersistentDir();
  const std::optional<std::filesystem::path> spring = notice::GetNoticeLocalPath("https://cdn.example/a/spring.png");
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->parent_path(), dir);
  EXPECT_TRUE(std::regex_match(spring->filename().string(), std::regex("notice_[0-9a-f]{32}")));
  EXPECT_NE(notice::GetNoticeLocalPath("https://cdn.example/b/spring.png"), spring) << "same name, other picture";
  EXPECT_EQ(notice::GetNoticeLocalPath("https://cdn.example/a/spring.png"), spring);
  for (const char* hostile :
       {"https://cdn.example/../../etc/passwd.png", "https://cdn.example/n/..%2f..%2fx.png", "https://cdn.example/n/a\\b.png"}) {
    SCOPED_TRACE(hostile);
    const std::optional<std::filesystem::path> kept = notice::GetNoticeLocalPath(hostile);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent_path(), dir);
  }
  for (const char* notPng : {"https://cdn.example/n/picture.jpg", "", "https://cdn.example/n/.png"})
    EXPECT_FALSE(notice::GetNoticeLocalPath(notPng)) << notPng;
}

TEST(NoticeRules, APngIsAcceptedByItsHeaderUpToTheLargestSize) {
  const std::string png = Picture("notice_weekend.png");
  EXPECT_EQ(notice::PngSize(png), (std::pair{680, 220}));
  std::string huge = png;
  huge[16] = 0x7f;  // a width of about two billion pixels
  EXPECT_FALSE(notice::PngSize(huge));
  EXPECT_FALSE(notice::PngSize("GIF89a not a png at all, long enough"));
  EXPECT_FALSE(notice::PngSize(png.substr(0, 20)));
}

TEST_F(NoticeBoard, AKeptPictureIsReadBackAndADamagedOneCountsAsNone) {
  const std::string address = "https://cdn.example/n/kept.png";
  Keep(address, "notice_weekend.png");
  const std::filesystem::path kept = *notice::GetNoticeLocalPath(address);
  const std::optional<notice::KeptPicture> back = notice::ReadKept(kept);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 680);
  EXPECT_EQ(back->height, 220);

  std::string error;
  struct Damage {
    const char* name;
    std::string record;
  };
  const std::filesystem::path elsewhere = host::Files::PersistentDir() / "elsewhere.png";
  ASSERT_TRUE(host::Files::WriteFileAtomic(elsewhere, Picture("notice_spring.png"), &error)) << error;
  const Damage damages[] = {
      {"not JSON", "{\"WIDTH\": 680, "},
      {"not a record", "[1, 2, 3]"},
      {"sizes that are not the picture's", R"({"WIDTH": 10, "HEIGHT": 10, "IMAGE_PATH": ""})"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(host::Files::WriteFileAtomic(kept, d.record, &error)) << error;
    EXPECT_FALSE(notice::ReadKept(kept));
  }
  // The record's own picture path is not followed: without the picture beside it there is none.
  std::filesystem::remove(kept.string() + "_IMAGE");
  ASSERT_TRUE(host::Files::WriteFileAtomic(
      kept, fmt::format(R"({{"WIDTH": 680, "HEIGHT": 320, "IMAGE_PATH": "{}"}})", elsewhere.string()), &error));
  EXPECT_FALSE(notice::ReadKept(kept));
}

TEST_F(NoticeBoard, OnlyValidNoticesOfThisPlatformShowInOrderStackedByTheirPictures) {
  Keep("https://cdn.example/n/weekend.png", "notice_weekend.png");
  Keep("https://cdn.example/n/spring.png", "notice_spring.png");
  Keep("https://cdn.example/n/ios.png", "notice_spring.png");
  Serve(fmt::format(R"({{"IMAGE_PATH": "https://cdn.example/n/spring.png", "ORDER_BY_ASC": 2, "PLATFORM": "AOS"}},
                       {{"IMAGE_PATH": "https://cdn.example/n/ios.png", "ORDER_BY_ASC": 0, "PLATFORM": "IOS"}},
                       {{"IMAGE_PATH": "https://cdn.example/n/old.png", "ORDER_BY_ASC": 0, "STDT": {}, "EDDT": {}}},
                       {{"IMAGE_PATH": "https://cdn.example/n/weekend.png", "ORDER_BY_ASC": 1}})",
                    kNow - 2000, kNow - 1000));
  UINotice::Open();
  Frames();
  UINotice* board = Board();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->Slots().size(), 2u);
  const UINoticeSlot* first = board->Slots()[0];
  const UINoticeSlot* second = board->Slots()[1];
  EXPECT_EQ(first->Data().IMAGE_PATH, "https://cdn.example/n/weekend.png");
  EXPECT_EQ(first->State(), UINoticeSlot::kSTATE::Shown);
  EXPECT_FLOAT_EQ(first->Height(), 220);
  EXPECT_FLOAT_EQ(second->Height(), 320);
  // Each picture starts where the one above it ends.
  EXPECT_FLOAT_EQ(first->transform().localPosition().y, -110);
  EXPECT_FLOAT_EQ(second->transform().localPosition().y, -220 - 160);

  // Closing hides the board; the entry shows it again as it was.
  board->OnEscapeEvent();
  EXPECT_FALSE(board->sceneObject().activeSelf());
  UINotice::Open();
  EXPECT_EQ(Board(), board);
  EXPECT_TRUE(board->sceneObject().activeSelf());
}

TEST_F(NoticeBoard, APictureThatCannotBeDownloadedSaysSoInItsPlace) {
  // Nothing listens on port 1: the download fails at once.
  Serve(R"({"IMAGE_PATH": "http://127.0.0.1:1/n/gone.png"})");
  UINotice::Open();
  ASSERT_NE(Board(), nullptr);
  ASSERT_EQ(Board()->Slots().size(), 1u);
  UINoticeSlot* slot = Board()->Slots()[0];
  ASSERT_TRUE(RunUntil([&] { return slot->State() != UINoticeSlot::kSTATE::Loading; }));
  EXPECT_EQ(slot->State(), UINoticeSlot::kSTATE::Failed);
  EXPECT_TRUE(slot->m_LabelFailed->sceneObject().activeSelf());
  EXPECT_FALSE(std::filesystem::exists(*notice::GetNoticeLocalPath("http://127.0.0.1:1/n/gone.png")));
}

TEST_F(NoticeBoard, WithNoValidNoticeTheBoardGoesAtOnce) {
  Serve(R"({"IMAGE_PATH": "https://cdn.example/n/ios.png", "PLATFORM": "IOS"})");
  UINotice::Open();
  Frames(1);
  EXPECT_EQ(Board(), nullptr);
}

TEST_F(NoticeBoard, ANoticeEndsOnTheServersClockAndAMailsDateIsTheLocalDayInANonUtcZone) {
  const testsupport::ScopedEnv zone("TZ", "America/Los_Angeles");
  Serve("");
  NoticeData n;
  n.STDT = kNow - 1000;
  n.EDDT = kNow + 1500;
  EXPECT_TRUE(notice::IsValid(n, data().GetCurrentUTCTime()));
  Frames(120);  // two seconds on the frames' clock
  EXPECT_FALSE(notice::IsValid(n, data().GetCurrentUTCTime()));

  // 2025-07-08 03:00 UTC is still the 7th in Los Angeles; 08:00 UTC is the 8th there too.
  MailData mail;
  mail.TYPE = 2;
  for (const auto& [utc, date] :
       {std::pair{std::int64_t{1751943600000}, "25/07/07"}, {std::int64_t{1751961600000}, "25/07/08"}}) {
    mail.STDT = utc;
    EXPECT_EQ(mail::ReceivedLookFor(mail, 86400).date, date) << utc;
  }
}

}  // namespace
