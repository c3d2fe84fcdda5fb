// The repeat record of an alarm and the rules that compute its next alarm time.
//
// `REPEAT_PARMS` says whether an alarm repeats, by which rule (a fixed interval, a day of the
// month, a set of weekdays) and when the repeating ends (a count, never, or an end date). A record
// must pass `ValidateRepeatParms` before an alarm object installs it; after every alarm,
// `AdvanceAlarm` decides by the end conditions whether the alarm re-arms and moves the alarm time
// on by one step of the rule. The next time is always computed from the previous alarm time, so a
// late alarm does not shift the ones after it. Nothing here keeps state or takes a lock: the alarm
// object owns the record and the alarm time and serialises the calls.
//
//   REPEAT_PARMS daily{};
//   daily.nRepeatType = REPEAT_INTERVAL;
//   daily.nDays = 1;
//   daily.nRepeatCount = 2;                 // two more alarms after the first
//   ValidateRepeatParms(daily);             // 1
//   FILETIME at = /* 1 June 08:00 */;
//   AdvanceAlarm(daily, at);                // 1: at is 2 June 08:00, nRepeatCount 1
//   AdvanceAlarm(daily, at);                // 1: at is 3 June 08:00, nRepeatCount 0
//   AdvanceAlarm(daily, at);                // 0: the series ends, at stays 3 June 08:00
//
// No step leaves the calendar's range (up to 30827-12-31 23:59:59.999) or wraps the 64-bit tick
// time: a step that would do so is impossible, leaves the alarm time as it was, and `AdvanceAlarm`
// ends the series with 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/local_time.h"
#include "platform/kernel/win_types.h"

// Repeat rules, the values of `nRepeatType`.
inline constexpr std::int32_t REPEAT_OFF = 0;
inline constexpr std::int32_t REPEAT_INTERVAL = 1;
inline constexpr std::int32_t REPEAT_DAY_OF_MONTH = 2;
inline constexpr std::int32_t REPEAT_WEEKDAY = 3;

// A plain value record, copied whole. All zeros means no repeat and no end condition.
struct REPEAT_PARMS {
  std::int32_t nRepeatType;  // REPEAT_OFF, REPEAT_INTERVAL, REPEAT_DAY_OF_MONTH or REPEAT_WEEKDAY
  // The interval, not normalised: 24 hours is a day, 60 minutes an hour.
  std::int32_t nDays;          // 0 to 365
  std::int32_t nHours;         // 0 to 24
  std::int32_t nMinutes;       // 0 to 60
  std::int32_t nSeconds;       // 0 to 60
  std::int32_t nMilliseconds;  // 0 to 999
  std::int32_t bWeekDays[7];   // Sunday first, indexed by wDayOfWeek; 1 enabled, 0 not
  std::int32_t nDayOfMonth;    // 1 to 31
  std::int32_t nRepeatCount;   // repeats still to come when the repeating ends by count
  std::int32_t bForever;       // non-zero: no count limit
  FILETIME ftUntil;            // end date and time; 0 = none, and then the count or bForever decide
};

static_assert(sizeof(REPEAT_PARMS) == 72);
static_assert(offsetof(REPEAT_PARMS, nRepeatType) == 0);
static_assert(offsetof(REPEAT_PARMS, nDays) == 4);
static_assert(offsetof(REPEAT_PARMS, nMilliseconds) == 20);
static_assert(offsetof(REPEAT_PARMS, bWeekDays) == 24);
static_assert(offsetof(REPEAT_PARMS, nDayOfMonth) == 52);
static_assert(offsetof(REPEAT_PARMS, nRepeatCount) == 56);
static_assert(offsetof(REPEAT_PARMS, bForever) == 60);
static_assert(offsetof(REPEAT_PARMS, ftUntil) == 64);

// Returns 1 if the record may be installed, 0 if not; changes nothing. Rules 1 to 3 need
// `nRepeatCount` or `bForever` non-zero and no negative count; then:
//   REPEAT_INTERVAL: each interval field from 0 up to its bound (365, 24, 60, 60, 999), not all 0;
//   REPEAT_DAY_OF_MONTH: `nDayOfMonth` from 1 to 31;
//   REPEAT_WEEKDAY: every flag 0 or 1, at least one 1.
// `REPEAT_OFF` and any other rule value are valid whatever the other fields hold.
//   {REPEAT_INTERVAL, nDays 365, nHours 24, nMinutes 60, nSeconds 60, nMilliseconds 999, count 1}
//     -> 1;  the same with nHours 25 -> 0;  with nMinutes -1 -> 0
BOOL ValidateRepeatParms(const REPEAT_PARMS& parms);

// Runs once after each alarm. Returns 1 to re-arm at the new `alarm`, 0 to end the series.
// Reads the local clock (now). In order: no count and not forever -> 0, nothing changes; a rule
// other than 1 to 3 -> 0, nothing changes (the alarm fires once); an impossible step -> 0, nothing
// changes; otherwise `alarm` moves one step, and then with an end date the result is 1 while now
// is before `ftUntil` (count untouched), else the count drops by one unless `bForever`.
//   interval 1 day, count 3, alarm 1 June 08:00 -> 1, alarm 2 June 08:00, count 2
//   interval 1 day, bForever 0, count 0         -> 0, alarm unchanged
BOOL AdvanceAlarm(REPEAT_PARMS& parms, FILETIME& alarm);

// Adds the interval to `alarm`; leaves it unchanged when the interval fields are out of their
// valid ranges, all 0, or the sum would pass the end of the calendar.
//   nHours 1, nMilliseconds 500: 08:00:00.000 -> 09:00:00.500
void AddInterval(const REPEAT_PARMS& parms, FILETIME& alarm);

// Moves `alarm` to the next later day whose day of the month is `nDayOfMonth`, same time of day,
// skipping months that lack it; unchanged when there is none within the calendar.
//   day 31 from 31 January 08:00 -> 31 March 08:00
//   day 29 from 29 January 2023  -> 29 March 2023; from 29 January 2024 -> 29 February 2024
void NextDayOfMonth(const REPEAT_PARMS& parms, FILETIME& alarm);

// Adds to `alarm` the number of days (1 to 7) from the alarm's own weekday to the next enabled
// weekday after it, keeping the time of day; unchanged when no weekday is enabled or the sum
// would pass the end of the calendar. The local clock is not read: an alarm that fired late (past
// midnight, after a suspend, with the clock set forward) or was armed for a time already past
// still moves to the next enabled day after its own, so a past-armed series walks through the
// enabled days one by one and catches up. On time, the alarm lies on today and the step is the
// next enabled weekday after today.
//   alarm on a Wednesday, Monday and Friday enabled: +2 days; only Wednesday enabled: +7 days
//   Mondays only, alarm Mon 3 June 08:00, stepped on Wed 5 June: -> Mon 10 June 08:00
void NextWeekday(const REPEAT_PARMS& parms, FILETIME& alarm);
