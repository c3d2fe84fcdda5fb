#include "engine/repeat_parms.h"

#include <optional>

namespace {

constexpr std::int32_t kMaxDays = 365;
constexpr std::int32_t kMaxHours = 24;
constexpr std::int32_t kMaxMinutes = 60;
constexpr std::int32_t kMaxSeconds = 60;
constexpr std::int32_t kMaxMilliseconds = 999;

// The longest gap between two days of the same number, 31 May to 31 July; from any start the
// wanted day comes within this many days or not at all.
constexpr int kMaxDayOfMonthSteps = 61;

bool HasCount(const REPEAT_PARMS& parms) {
  return parms.nRepeatCount != 0 || parms.bForever != 0;
}

bool InRange(std::int32_t value, std::int32_t max) {
  return value >= 0 && value <= max;
}

bool IntervalFieldsValid(const REPEAT_PARMS& parms) {
  return InRange(parms.nDays, kMaxDays) && InRange(parms.nHours, kMaxHours) &&
         InRange(parms.nMinutes, kMaxMinutes) && InRange(parms.nSeconds, kMaxSeconds) &&
         InRange(parms.nMilliseconds, kMaxMilliseconds) &&
         parms.nDays + parms.nHours + parms.nMinutes + parms.nSeconds + parms.nMilliseconds != 0;
}

// `alarm` plus `delta` ticks, if the sum stays before the calendar's end (it then cannot wrap).
std::optional<std::uint64_t> Later(std::uint64_t alarm, std::uint64_t delta) {
  if (delta >= platform::kEndTicks || alarm >= platform::kEndTicks - delta) {
    return std::nullopt;
  }
  return alarm + delta;
}

// The rule steps. Each returns the next alarm time, or nothing when the step is impossible.
std::optional<std::uint64_t> StepInterval(const REPEAT_PARMS& parms, std::uint64_t alarm) {
  // Out-of-range fields could overflow the product; a zero interval would never move the alarm.
  if (!IntervalFieldsValid(parms)) {
    return std::nullopt;
  }
  const std::int64_t interval =
      ((((std::int64_t{parms.nDays} * 24 + parms.nHours) * 60 + parms.nMinutes) * 60 +
        parms.nSeconds) *
           1000 +
       parms.nMilliseconds) *
      static_cast<std::int64_t>(platform::kTicksPerMillisecond);
  return Later(alarm, static_cast<std::uint64_t>(interval));
}

std::optional<std::uint64_t> StepDayOfMonth(const REPEAT_PARMS& parms, std::uint64_t alarm) {
  std::uint64_t candidate = alarm;
  for (int step = 0; step < kMaxDayOfMonthSteps; ++step) {
    const std::optional<std::uint64_t> next = Later(candidate, platform::kTicksPerDay);
    if (!next) {
      return std::nullopt;
    }
    candidate = *next;
    FILETIME ft = platform::FromTicks(candidate);
    SYSTEMTIME st;
    FileTimeToSystemTime(&ft, &st);
    if (st.wDay == parms.nDayOfMonth) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Counts from the alarm's own weekday, not today's: an alarm that fired late or was armed in the
// past would otherwise land on a day that is not enabled. On time the two are the same day.
std::optional<std::uint64_t> StepWeekday(const REPEAT_PARMS& parms, std::uint64_t alarm) {
  const FILETIME ft = platform::FromTicks(alarm);
  SYSTEMTIME day;
  if (FileTimeToSystemTime(&ft, &day) == FALSE) {
    return std::nullopt;  // beyond the calendar: no later day exists
  }
  for (std::uint64_t n = 1; n <= 7; ++n) {
    if (parms.bWeekDays[(day.wDayOfWeek + n) % 7] != 0) {
      return Later(alarm, n * platform::kTicksPerDay);
    }
  }
  return std::nullopt;
}

// Moves `alarm` by `step` when the step is possible; reports whether it was.
bool Apply(std::optional<std::uint64_t> (*step)(const REPEAT_PARMS&, std::uint64_t),
           const REPEAT_PARMS& parms, FILETIME& alarm) {
  const std::optional<std::uint64_t> next = step(parms, platform::ToTicks(alarm));
  if (!next) {
    return false;
  }
  alarm = platform::FromTicks(*next);
  return true;
}

}  // namespace

BOOL ValidateRepeatParms(const REPEAT_PARMS& parms) {
  switch (parms.nRepeatType) {
    case REPEAT_INTERVAL:
      return HasCount(parms) && parms.nRepeatCount >= 0 && IntervalFieldsValid(parms);
    case REPEAT_DAY_OF_MONTH:
      return HasCount(parms) && parms.nRepeatCount >= 0 && parms.nDayOfMonth >= 1 &&
             parms.nDayOfMonth <= 31;
    case REPEAT_WEEKDAY: {
      if (!HasCount(parms) || parms.nRepeatCount < 0) {
        return FALSE;
      }
      bool any = false;
      for (const std::int32_t flag : parms.bWeekDays) {
        if (flag != 0 && flag != 1) {
          return FALSE;
        }
        any = any || flag == 1;
      }
      return any;
    }
    default:
      return TRUE;
  }
}

BOOL AdvanceAlarm(REPEAT_PARMS& parms, FILETIME& alarm) {
  const FILETIME now = platform::LocalNow();

  // A negative count (never valid) counts as used up rather than running down through INT_MIN.
  if (parms.bForever == 0 && parms.nRepeatCount <= 0) {
    return FALSE;
  }
  bool moved = false;
  switch (parms.nRepeatType) {
    case REPEAT_INTERVAL:
      moved = Apply(StepInterval, parms, alarm);
      break;
    case REPEAT_DAY_OF_MONTH:
      moved = Apply(StepDayOfMonth, parms, alarm);
      break;
    case REPEAT_WEEKDAY:
      moved = Apply(StepWeekday, parms, alarm);
      break;
    default:  // REPEAT_OFF, and rules we do not know: the alarm fires once.
      return FALSE;
  }
  if (!moved) {
    return FALSE;
  }
  if (parms.ftUntil.dwLowDateTime != 0 || parms.ftUntil.dwHighDateTime != 0) {
    return CompareFileTime(&now, &parms.ftUntil) < 0 ? TRUE : FALSE;
  }
  if (parms.bForever == 0) {
    --parms.nRepeatCount;
  }
  return TRUE;
}

void AddInterval(const REPEAT_PARMS& parms, FILETIME& alarm) {
  Apply(StepInterval, parms, alarm);
}

void NextDayOfMonth(const REPEAT_PARMS& parms, FILETIME& alarm) {
  Apply(StepDayOfMonth, parms, alarm);
}

void NextWeekday(const REPEAT_PARMS& parms, FILETIME& alarm) {
  Apply(StepWeekday, parms, alarm);
}
