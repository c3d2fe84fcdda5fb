// Automation dates: a date and time as a floating-point count of days, with a status.
//
// An automation date (`DATE`) counts days since 30 December 1899 00:00; the fraction is the time
// of day, and for dates before 1899 the fraction still counts forward from midnight:
//
//   1 January 1900 00:00   ->  2.0
//   30 December 1899 06:00 ->  0.25
//   29 December 1899 06:00 -> -1.25   (day -1, a quarter of a day past its midnight)
//
// Valid years are 100 to 9999. Milliseconds are not represented: they are dropped on the way in
// and come back as 0.
#pragma once

#include "platform/kernel/local_time.h"
#include "platform/ui/ui_types.h"

// Converts a calendar record to an automation date; `wDayOfWeek` and `wMilliseconds` are ignored.
// Returns 1 on success; returns 0 and leaves `date` untouched when a field is out of range
// (year outside 100..9999, month 13, 30 February, hour 24, minute or second 60).
INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date);

// Converts an automation date to a calendar record, `wDayOfWeek` filled, rounded to the nearest
// second. Returns 1 on success; returns 0 and leaves `st` untouched outside years 100..9999 or for
// a value that is not a number.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* st);

// An automation date with a status. A value made from a record that does not convert is invalid.
class COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;  // valid, 0.0 (30 December 1899 00:00)
  explicit COleDateTime(DATE date) : m_dt(date) {}
  explicit COleDateTime(const SYSTEMTIME& st);

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  DATE m_dt = 0.0;
  DateTimeStatus m_status = valid;
};
