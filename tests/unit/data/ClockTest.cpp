// The server clock and the mail windows.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "unit/data/DataFixture.h"

namespace {

using datatest::DataFixture;

// Feeds server answers to the data manager and checks the time it reports, then the rules for mail
// windows. The clock tests set a start time through SetServerData, let RunFrames pass time and
// read the result back in milliseconds. LocalZone changes the time zone for one scope, which shows
// that local time follows the zone while mail expiry does not.
class Clock : public DataFixture {
 protected:
  static constexpr std::int64_t kDT = 1703300000000;
};

TEST_F(Clock, CountsFromTheLastServerAnswer) {
  // These frames must leave no trace: the first answer has to read back as exactly kDT, not kDT
  // plus 2000.
  RunFrames(120);  // two seconds of start-up before the first answer
  ASSERT_TRUE(data().SetServerData(fmt::format(R"({{"DT": {}}})", kDT)));
  EXPECT_EQ(data().GetCurrentUTCTime(), kDT);
  RunFrames(60);
  // 60 frames at 60 per second are 1000 ms; the tolerance absorbs rounding in the summed frame
  // times.
  EXPECT_NEAR(static_cast<double>(data().GetCurrentUTCTime() - kDT), 1000.0, 1.0);

  // A second fetch restarts the count instead of adding the session so far.
  ASSERT_TRUE(data().SetServerData(fmt::format(R"({{"DT": {}}})", kDT + 60000)));
  EXPECT_EQ(data().GetCurrentUTCTime(), kDT + 60000);
  RunFrames(30);
  EXPECT_NEAR(static_cast<double>(data().GetCurrentUTCTime() - kDT - 60000), 500.0, 1.0);
}

TEST_F(Clock, BeforeAnyAnswerTheDeviceClockStandsIn) {
  // std::time drops the fraction of a second, so before can lag by up to 999 ms but never lead.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
  const std::int64_t now = data().GetCurrentUTCTime();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 5000);
}

class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TZ")) m_Old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    if (m_Old.empty())
      ::unsetenv("TZ");
    else
      ::setenv("TZ", m_Old.c_str(), 1);
    ::tzset();
  }

 private:
  std::string m_Old;
};

TEST_F(Clock, LocalTimeIsTheUTCInstantPlusTheZoneOffset) {
  // POSIX counts offsets westward, so -9 means nine hours east of UTC.
  const LocalZone seoul("KST-9");
  ASSERT_TRUE(data().SetServerData(fmt::format(R"({{"DT": {}}})", kDT)));
  EXPECT_EQ(data().GetCurrentLocalTime() - data().GetCurrentUTCTime(), 9 * 3600 * 1000);
}

TEST(MailWindow, IsValidBetweenItsEndsOrWithBothEndsZero) {
  struct Case {
    std::int64_t stdt, eddt, now;
    bool valid;
  };
  const Case cases[] = {{0, 0, 5, true},     {10, 20, 15, true}, {10, 20, 10, false}, {10, 20, 20, false},
                        {10, 20, 25, false}, {0, 20, 15, false}, {10, 0, 15, false}};
  for (const Case& c : cases) {
    MailData mail;
    mail.TYPE = static_cast<int>(kMAIL_TYPE::Expire);
    mail.STDT = c.stdt;
    mail.EDDT = c.eddt;
    EXPECT_EQ(DataManager::IsValidMailWindow(mail, c.now), c.valid) << c.stdt << ".." << c.eddt << " at " << c.now;
    EXPECT_EQ(DataManager::IsExpiredMail(mail, c.now), !c.valid);
    mail.TYPE = static_cast<int>(kMAIL_TYPE::InApp);
    EXPECT_FALSE(DataManager::IsExpiredMail(mail, c.now)) << "an in-app mail never expires";
  }
}

TEST_F(Clock, MailExpiryComparesUTCWithUTCWhateverTheZone) {
  const LocalZone seoul("KST-9");
  ASSERT_TRUE(data().SetServerData(fmt::format(R"({{"DT": {}}})", kDT)));
  const std::int64_t hour = 3600 * 1000;
  // Mail 1 has an hour left, so comparing with local time, nine hours ahead, would wrongly report
  // it too.
  SignIn(fmt::format(R"({{"MAIL": {{
      "1": {{"MAIL_ID": 1, "TYPE": 2, "STDT": {}, "EDDT": {}}},
      "2": {{"MAIL_ID": 2, "TYPE": 2, "STDT": {}, "EDDT": {}}},
      "3": {{"MAIL_ID": 3, "TYPE": 1, "STDT": 1, "EDDT": 2}}}}}})",
                     kDT - hour, kDT + hour, kDT - 3 * hour, kDT - hour));
  EXPECT_EQ(data().GetExpiredMailIds(data().GetCurrentUTCTime()), std::vector<std::int64_t>{2});
}

}  // namespace
