#include "framework/TimeExtension.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace Farlane {

namespace {

constexpr std::int64_t kMicrosecondsPerMillisecond = 1'000;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Plain division truncates toward zero and would put instants before 1970 one second late. For a
// positive divisor this rounds down: -1 by 1000 gives quotient 0 with a remainder, so -1, while
// -2000 by 1000 has no remainder and stays -2.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Flooring first leaves a rest of 0 to 999 for negative input too, so one comparison serves both
// signs. 2500 gives 2 with rest 500 and stays 2, 3500 goes from 3 up to 4, and -1500 gives -2 with
// rest 500 and stays -2.
std::int64_t RoundToMillisecondsHalfEven(std::int64_t microseconds) {
  std::int64_t milliseconds = FloorDivide(microseconds, kMicrosecondsPerMillisecond);
  const std::int64_t rest = microseconds - milliseconds * kMicrosecondsPerMillisecond;
  const std::int64_t half = kMicrosecondsPerMillisecond / 2;
  if (rest > half || (rest == half && milliseconds % 2 != 0)) {
    ++milliseconds;
  }
  return milliseconds;
}

// The C library reads TZ only in tzset, which localtime_r need not call.
std::tm LocalWallClock(std::time_t seconds) {
  tzset();
  std::tm wall{};
  localtime_r(&seconds, &wall);
  return wall;
}

std::tm WallClockOf(const DateTime& date) {
  const std::time_t seconds = FloorDivide(date.microsecondsSinceEpochUtc, kMicrosecondsPerSecond);
  if (date.kind != DateTime::Kind::Utc) {
    return LocalWallClock(seconds);
  }
  std::tm wall{};
  gmtime_r(&seconds, &wall);
  return wall;
}

bool SameReading(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// mktime alone resolves a repeated or skipped reading however the C library likes, so each
// reading of the daylight flag is tried and checked against the clock.
std::time_t LocalReadingToSeconds(const std::tm& reading) {
  tzset();
  const auto attempt = [&reading](int isDaylight, bool& exists) {
    // mktime rewrites its argument, so each attempt works on a copy and the reading stays intact
    // for the comparison.
    std::tm guess = reading;
    guess.tm_isdst = isDaylight;
    const std::time_t seconds = mktime(&guess);
    // With the wrong flag mktime shifts the hour. Where daylight time adds one hour, a summer noon
    // tried with flag 0 typically reads 13:00 on the clock, so it does not match and the daylight
    // attempt follows.
    exists = SameReading(LocalWallClock(seconds), reading);
    return seconds;
  };
  bool standardExists = false;
  const std::time_t standard = attempt(0, standardExists);
  if (standardExists) {
    return standard;
  }
  bool daylightExists = false;
  const std::time_t daylight = attempt(1, daylightExists);
  // A 02:30 skipped by a jump from 02:00 to 03:00 matches neither attempt, and the standard result
  // then reads 03:30.
  return daylightExists ? daylight : standard;
}

}  // namespace

DateTime DateTime::FromEpochMilliseconds(std::int64_t milliseconds, Kind kind) {
  // Saturate rather than overflow on absurd server values (about 292,000 years away).
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kMicrosecondsPerMillisecond;
  return {std::clamp(milliseconds, -kLimit, kLimit) * kMicrosecondsPerMillisecond, kind};
}

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second, int millisecond,
                                               Kind kind) {
  const bool inRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                       hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 &&
                       millisecond <= 999;
  if (!inRange) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) {
    return std::nullopt;
  }
  std::int64_t seconds = 0;
  if (kind == Kind::Utc) {
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  } else {
    std::tm reading{};
    reading.tm_year = year - 1900;
    reading.tm_mon = month - 1;
    reading.tm_mday = day;
    reading.tm_hour = hour;
    reading.tm_min = minute;
    reading.tm_sec = second;
    seconds = LocalReadingToSeconds(reading);
  }
  return DateTime{seconds * kMicrosecondsPerSecond + millisecond * kMicrosecondsPerMillisecond, kind};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::UtcNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return {std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count(), Kind::Utc};
}

int DateTime::Year() const { return WallClockOf(*this).tm_year + 1900; }
int DateTime::Month() const { return WallClockOf(*this).tm_mon + 1; }
int DateTime::Day() const { return WallClockOf(*this).tm_mday; }
int DateTime::Hour() const { return WallClockOf(*this).tm_hour; }
int DateTime::Minute() const { return WallClockOf(*this).tm_min; }
int DateTime::Second() const { return WallClockOf(*this).tm_sec; }

int DateTime::Millisecond() const {
  const std::int64_t withinSecond =
      microsecondsSinceEpochUtc - FloorDivide(microsecondsSinceEpochUtc, kMicrosecondsPerSecond) * kMicrosecondsPerSecond;
  return static_cast<int>(withinSecond / kMicrosecondsPerMillisecond);
}

int DateTime::UtcOffsetSeconds() const { return kind == Kind::Utc ? 0 : static_cast<int>(WallClockOf(*this).tm_gmtoff); }

DateTime TimeExtension::ParseToLocalTime(std::int64_t serverMilliseconds) {
  return DateTime::FromEpochMilliseconds(serverMilliseconds, DateTime::Kind::Local);
}

DateTime TimeExtension::ParseToUniversalTime(std::int64_t serverMilliseconds) {
  return DateTime::FromEpochMilliseconds(serverMilliseconds, DateTime::Kind::Utc);
}

DateTime TimeExtension::ParseToGMTTime(std::int64_t serverMilliseconds) { return ParseToUniversalTime(serverMilliseconds); }

std::int64_t TimeExtension::ParseToEpoch(const DateTime& date) {
  return RoundToMillisecondsHalfEven(date.microsecondsSinceEpochUtc);
}

std::int64_t TimeExtension::ParseToEpochUniversal(const DateTime& date) { return ParseToEpoch(date); }

std::int64_t TimeExtension::ParseToLocalEpoch(const DateTime& date) {
  const DateTime local = date.ToLocalTime();
  return RoundToMillisecondsHalfEven(local.microsecondsSinceEpochUtc +
                                     std::int64_t{local.UtcOffsetSeconds()} * kMicrosecondsPerSecond);
}

}  // namespace Farlane
