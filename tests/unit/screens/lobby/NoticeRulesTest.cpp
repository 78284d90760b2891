// Which notices count and which are new: the dates and platform of a notice, and the file a
// shown notice's picture is kept under, whose address comes from the server and must never lead
// out of the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/Files.h"
#include "screens/notice/NoticeRules.h"

namespace {

TEST(NoticeRules, ANoticeIsValidForThisPlatformInsideItsDates) {
  struct Case {
    const char* platform;
    std::int64_t start, end;
    bool valid;
  };
  const std::int64_t now = 1'000'000;
  const Case cases[] = {
      {"", 0, 0, true},          {"AOS", 0, 0, true},     {"IOS", 0, 0, false}, {"", now - 1, now + 1, true},
      {"", now, now + 1, false},                           // the ends do not count
      {"", now - 1, now, false}, {"", 0, now + 1, false},  // one date alone never holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.platform << " " << c.start << ".." << c.end);
    NoticeData n;
    n.PLATFORM = c.platform;
    n.STDT = c.start;
    n.EDDT = c.end;
    EXPECT_EQ(notice::IsValid(n, now), c.valid);
  }
}

TEST(NoticeRules, TheKeptFileOfAPictureStaysInTheDataFolder) {
  const std::filesystem::path dir = host::Files::PersistentDir();
  for (const char* picture : {"https://cdn.example/n/spring.png", "https://cdn.example/n/spring.png?v=2",
                              "https://cdn.example/n/...png", "https://cdn.example/n/..png", "https://cdn.example/n/a\\b.png"}) {
    const std::optional<std::filesystem::path> kept = notice::GetNoticeLocalPath(picture);
    ASSERT_TRUE(kept) << picture;
    EXPECT_EQ(kept->parent_path(), dir) << picture;
  }
  for (const char* bad : {"https://cdn.example/n/.png", "https://cdn.example/n/picture.jpg", ""})
    EXPECT_FALSE(notice::GetNoticeLocalPath(bad)) << bad;
}

}  // namespace
