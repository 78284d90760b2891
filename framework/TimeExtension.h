#pragma once

#include <cstdint>
#include <optional>

namespace Farlane {

// A point in time and the clock it is read in.
//
// The instant is microsecondsSinceEpochUtc (since 1970-01-01 00:00:00 UTC); `kind` only picks
// the wall clock of the calendar accessors: Utc reads UTC, Local and Unspecified read the
// device's time zone (the TZ variable, else the system zone). A calendar reading given
// without a zone (Unspecified) is taken as local time when the instant is worked out.
struct DateTime {
  enum class Kind { Utc, Local, Unspecified };

  std::int64_t microsecondsSinceEpochUtc = 0;
  Kind kind = Kind::Unspecified;

  static DateTime FromEpochMilliseconds(std::int64_t milliseconds, Kind kind);
  // nullopt when a field is out of range (year outside 1..9999, month 13, 30 February, 24:00).
  // A local reading that happens twice (clocks going back) is taken in standard time; one that
  // never happens (clocks going forward) is taken with the standard offset, so it lands after
  // the change.
  static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                              int millisecond = 0, Kind kind = Kind::Unspecified);
  static DateTime Now();     // Local
  static DateTime UtcNow();  // Utc

  // The same instant read in the other clock.
  DateTime ToUniversalTime() const { return {microsecondsSinceEpochUtc, Kind::Utc}; }
  DateTime ToLocalTime() const { return {microsecondsSinceEpochUtc, Kind::Local}; }

  // The calendar reading in this date's own wall clock.
  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // Seconds the wall clock is ahead of UTC at this instant (0 for Utc).
  int UtcOffsetSeconds() const;

  bool operator==(const DateTime&) const = default;
};

// Conversions between server times (milliseconds since 1970-01-01 00:00:00 UTC) and dates.
class TimeExtension {
 public:
  TimeExtension() = delete;

  static DateTime ParseToLocalTime(std::int64_t serverMilliseconds);
  static DateTime ParseToUniversalTime(std::int64_t serverMilliseconds);
  static DateTime ParseToGMTTime(std::int64_t serverMilliseconds);

  // The server time of the date, to the nearest millisecond (halves to even).
  static std::int64_t ParseToEpoch(const DateTime& date);
  static std::int64_t ParseToEpochUniversal(const DateTime& date);
  // The local wall-clock reading of the date counted as if it were UTC, to the nearest
  // millisecond (halves to even): the server time shifted by the zone's offset.
  static std::int64_t ParseToLocalEpoch(const DateTime& date);
};

}  // namespace Farlane
