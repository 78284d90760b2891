#include "framework/TimeExtension.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Farlane {
namespace {

constexpr std::int64_t kHour = 3'600'000;

// Sets the device zone for one test and puts the previous one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      // Copied into a string before setenv runs, because setenv may invalidate the pointer that
      // getenv returned.
      previous_ = old;
    }
    setenv("TZ", zone, 1);
    // The C library caches the zone, so it has to be told to read TZ again.
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      // An unset TZ means the system's zone while an empty one does not, so a variable that was
      // absent is removed and not set to "".
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> previous_;
};

struct Reading {
  int year, month, day, hour, minute, second, millisecond;
  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << r.year << '-' << r.month << '-' << r.day << ' ' << r.hour << ':' << r.minute << ':' << r.second << '.'
             << r.millisecond;
}

Reading ReadingOf(const DateTime& date) {
  return {date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second(), date.Millisecond()};
}

TEST(TimeExtension, ServerTimesReadInUtcAndInTheDeviceZone) {
  const ScopedTimeZone seoul("Asia/Seoul");
  constexpr std::int64_t kServerTime = 1700000000123;

  // 1700000000 s is 22:13:20 UTC on 14 November 2023, with 123 ms left over. Seoul is nine hours
  // ahead, so the local reading below falls on the next day at 7:13:20.
  const DateTime utc = TimeExtension::ParseToUniversalTime(kServerTime);
  EXPECT_EQ(utc.kind, DateTime::Kind::Utc);
  EXPECT_EQ(ReadingOf(utc), (Reading{2023, 11, 14, 22, 13, 20, 123}));
  EXPECT_EQ(utc.UtcOffsetSeconds(), 0);
  EXPECT_EQ(TimeExtension::ParseToGMTTime(kServerTime), utc);

  const DateTime local = TimeExtension::ParseToLocalTime(kServerTime);
  EXPECT_EQ(local.kind, DateTime::Kind::Local);
  EXPECT_EQ(ReadingOf(local), (Reading{2023, 11, 15, 7, 13, 20, 123}));
  EXPECT_EQ(local.UtcOffsetSeconds(), 9 * 3600);

  // Both dates name the same instant, so the kind must not change the epoch value.
  for (const DateTime& date : {utc, local}) {
    EXPECT_EQ(TimeExtension::ParseToEpoch(date), kServerTime);
    EXPECT_EQ(TimeExtension::ParseToEpochUniversal(date), kServerTime);
  }
}

TEST(TimeExtension, TimesBeforeTheEpochReadForward) {
  // The split has to round down: -1 ms is second -1 plus 999 ms. Rounding toward zero would leave
  // second 0 with a negative millisecond.
  const DateTime date = TimeExtension::ParseToUniversalTime(-1);
  EXPECT_EQ(ReadingOf(date), (Reading{1969, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(TimeExtension::ParseToEpoch(date), -1);
}

TEST(TimeExtension, EpochMillisecondsRoundHalfToEven) {
  struct Case {
    std::int64_t microseconds;
    std::int64_t milliseconds;
  };
  const std::vector<Case> cases = {
      {1500, 2}, {2500, 2},   {3500, 4},   {1499, 1},   {1501, 2},   {500, 0},
      {-500, 0}, {-1500, -2}, {-2500, -2}, {-1499, -1}, {-1501, -2}, {-999, -1},
  };
  const ScopedTimeZone utc("UTC");
  for (const auto& [microseconds, milliseconds] : cases) {
    const DateTime date{microseconds, DateTime::Kind::Utc};
    EXPECT_EQ(TimeExtension::ParseToEpoch(date), milliseconds) << microseconds << " us";
    EXPECT_EQ(TimeExtension::ParseToLocalEpoch(date), milliseconds) << microseconds << " us";
  }
}

TEST(TimeExtension, LocalEpochIsShiftedByTheZoneOffset) {
  struct Case {
    const char* zone;
    std::int64_t serverTime;
    std::int64_t shift;
  };
  const std::vector<Case> cases = {
      {"Asia/Seoul", 1704067200000, 9 * kHour},
      {"America/New_York", 1704067200000, -5 * kHour},
      {"America/New_York", 1719835200000, -4 * kHour},
      {"UTC", 1719835200000, 0},
  };
  for (const auto& [zone, serverTime, shift] : cases) {
    const ScopedTimeZone scoped(zone);
    for (const DateTime& date : {TimeExtension::ParseToUniversalTime(serverTime), TimeExtension::ParseToLocalTime(serverTime)}) {
      EXPECT_EQ(TimeExtension::ParseToLocalEpoch(date), serverTime + shift) << zone;
    }
  }
}

TEST(TimeExtension, ClocksGoingForwardInNewYork) {
  const ScopedTimeZone newYork("America/New_York");
  constexpr std::int64_t kChange = 1710054000000;  // 2024-03-10 07:00 UTC, 2:00 -> 3:00

  // One millisecond before the change is 06:59:59.999 UTC, still read five hours back. At the
  // change itself the offset is four hours, so 07:00 UTC reads as 3:00.
  const DateTime before = TimeExtension::ParseToLocalTime(kChange - 1);
  EXPECT_EQ(ReadingOf(before), (Reading{2024, 3, 10, 1, 59, 59, 999}));
  EXPECT_EQ(TimeExtension::ParseToLocalEpoch(before), kChange - 1 - 5 * kHour);

  const DateTime after = TimeExtension::ParseToLocalTime(kChange);
  EXPECT_EQ(ReadingOf(after), (Reading{2024, 3, 10, 3, 0, 0, 0}));
  EXPECT_EQ(TimeExtension::ParseToLocalEpoch(after), kChange - 4 * kHour);

  // 2:30 never happens that night; it is taken with the standard offset, as 3:30.
  const std::optional<DateTime> skipped = DateTime::FromCalendar(2024, 3, 10, 2, 30);
  ASSERT_TRUE(skipped);
  EXPECT_EQ(TimeExtension::ParseToEpoch(*skipped), kChange + kHour / 2);
  EXPECT_EQ(skipped->Hour(), 3);
}

TEST(TimeExtension, ARepeatedLocalReadingIsTakenInStandardTime) {
  const ScopedTimeZone newYork("America/New_York");
  // 1:30 comes twice that night, at 05:30 UTC with the summer offset and at 06:30 UTC with the
  // standard one. The expected value is the second of them.
  const std::optional<DateTime> repeated = DateTime::FromCalendar(2024, 11, 3, 1, 30);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(TimeExtension::ParseToEpoch(*repeated), 1730615400000);
}

TEST(TimeExtension, ADateWithoutAZoneCountsAsLocal) {
  const ScopedTimeZone seoul("Asia/Seoul");
  // No kind is passed here. Nine o'clock in Seoul is midnight UTC, so this date and the explicitly
  // local one share an epoch value, while nine o'clock UTC lies nine hours later.
  const auto zoneless = DateTime::FromCalendar(2024, 1, 1, 9, 0, 0, 0);
  const auto local = DateTime::FromCalendar(2024, 1, 1, 9, 0, 0, 0, DateTime::Kind::Local);
  const auto utc = DateTime::FromCalendar(2024, 1, 1, 9, 0, 0, 0, DateTime::Kind::Utc);
  ASSERT_TRUE(zoneless && local && utc);
  EXPECT_EQ(TimeExtension::ParseToEpoch(*zoneless), 1704067200000);
  EXPECT_EQ(TimeExtension::ParseToEpoch(*local), 1704067200000);
  EXPECT_EQ(TimeExtension::ParseToEpoch(*utc), 1704099600000);
  EXPECT_EQ(ReadingOf(*zoneless), (Reading{2024, 1, 1, 9, 0, 0, 0}));
  EXPECT_EQ(ReadingOf(zoneless->ToUniversalTime()), (Reading{2024, 1, 1, 0, 0, 0, 0}));
}

TEST(TimeExtension, CalendarReadingsOutOfRangeAreRefused) {
  EXPECT_TRUE(DateTime::FromCalendar(2024, 2, 29, 23, 59, 59, 999, DateTime::Kind::Utc));
  EXPECT_TRUE(DateTime::FromCalendar(1, 1, 1, 0, 0, 0, 0, DateTime::Kind::Utc));
  const std::vector<Reading> refused = {
      {2023, 2, 29, 0, 0, 0, 0},   {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 32, 0, 0, 0, 0},
      {2024, 1, 0, 0, 0, 0, 0},    {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0},
      {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
  };
  for (const Reading& r : refused) {
    EXPECT_FALSE(DateTime::FromCalendar(r.year, r.month, r.day, r.hour, r.minute, r.second, r.millisecond)) << r;
  }
}

TEST(TimeExtension, AbsurdServerTimesDoNotOverflow) {
  const ScopedTimeZone utc("UTC");
  for (const std::int64_t ms : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    const DateTime date = TimeExtension::ParseToUniversalTime(ms);
    EXPECT_EQ(TimeExtension::ParseToEpoch(date) > 0, ms > 0);
    EXPECT_EQ(date.Year() > 1970, ms > 0);
  }
}

TEST(TimeExtension, NowIsCloseToTheSystemClock) {
  const std::int64_t systemNow = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
  EXPECT_NEAR(static_cast<double>(TimeExtension::ParseToEpoch(DateTime::UtcNow())), static_cast<double>(systemNow), 5000.0);
  EXPECT_EQ(DateTime::Now().kind, DateTime::Kind::Local);
}

}  // namespace
}  // namespace Farlane
