// Feeds arbitrary tick times and calendar records through the conversions. Every tick time up to
// the end of 30827 converts both ways to the millisecond, with the right weekday and in order;
// every other tick time is refused with the record untouched; a record is either refused with the
// tick time untouched or converts back to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/kernel/local_time.h"

namespace {

using platform::kEndTicks;  // 30828-01-01 00:00, the first tick past the calendar
constexpr std::uint64_t kTicksPerMs = platform::kTicksPerMillisecond;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Zeller's congruence, 0 = Sunday: a check that shares nothing with the day-number arithmetic.
unsigned Weekday(unsigned year, unsigned month, unsigned day) {
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  const unsigned k = year % 100;
  const unsigned j = year / 100;
  const unsigned h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
  return (h + 6) % 7;
}

bool Valid(const SYSTEMTIME& st) {
  static constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12) {
    return false;
  }
  const bool leap = st.wYear % 4 == 0 && (st.wYear % 100 != 0 || st.wYear % 400 == 0);
  const unsigned length = st.wMonth == 2 && leap ? 29 : kLengths[st.wMonth - 1];
  return st.wDay >= 1 && st.wDay <= length && st.wHour <= 23 && st.wMinute <= 59 &&
         st.wSecond <= 59 && st.wMilliseconds <= 999;
}

bool SameFields(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

// Converts a tick time in range and checks the record and its way back; returns the record.
SYSTEMTIME RoundTrip(std::uint64_t ticks) {
  const FILETIME ft = platform::FromTicks(ticks);
  SYSTEMTIME st{};
  Check(FileTimeToSystemTime(&ft, &st) == TRUE);
  Check(Valid(st));
  Check(st.wDayOfWeek == Weekday(st.wYear, st.wMonth, st.wDay));
  FILETIME back{};
  Check(SystemTimeToFileTime(&st, &back) == TRUE);
  Check(platform::ToTicks(back) == ticks - ticks % kTicksPerMs);
  return st;
}

bool Before(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const WORD ka[] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond, a.wMilliseconds};
  const WORD kb[] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond, b.wMilliseconds};
  return std::lexicographical_compare(std::begin(ka), std::end(ka), std::begin(kb), std::end(kb));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t raw[2] = {};
  std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);

  // The raw tick time: converted when in range, refused with the record untouched beyond it.
  {
    const FILETIME ft = platform::FromTicks(raw[0]);
    SYSTEMTIME st;
    std::memset(&st, 0xA5, sizeof st);
    const BOOL ok = FileTimeToSystemTime(&ft, &st);
    Check((ok == TRUE) == (raw[0] < kEndTicks));
    if (ok == FALSE) {
      SYSTEMTIME untouched;
      std::memset(&untouched, 0xA5, sizeof untouched);
      Check(std::memcmp(&st, &untouched, sizeof st) == 0);
    }
  }

  // Two tick times folded into range: both round-trip, and their order survives.
  const std::uint64_t a = raw[0] % kEndTicks;
  const std::uint64_t b = raw[1] % kEndTicks;
  const SYSTEMTIME sa = RoundTrip(a);
  const SYSTEMTIME sb = RoundTrip(b);
  const FILETIME fa = platform::FromTicks(a);
  const FILETIME fb = platform::FromTicks(b);
  const LONG order = CompareFileTime(&fa, &fb);
  Check(order == (a < b ? -1 : (a > b ? 1 : 0)));
  if (a / kTicksPerMs < b / kTicksPerMs) {
    Check(Before(sa, sb));
  } else if (a / kTicksPerMs == b / kTicksPerMs) {
    Check(SameFields(sa, sb));
  }
  // One day later is the next weekday.
  if (a + platform::kTicksPerDay < kEndTicks) {
    Check(RoundTrip(a + platform::kTicksPerDay).wDayOfWeek == (sa.wDayOfWeek + 1) % 7);
  }

  // The first 16 bytes as a record: refused with the tick time untouched, or converting back.
  SYSTEMTIME record;
  std::memcpy(&record, raw, sizeof record);
  FILETIME ft{0xDEADBEEF, 0xFEEDFACE};
  const BOOL ok = SystemTimeToFileTime(&record, &ft);
  Check((ok == TRUE) == Valid(record));
  if (ok == FALSE) {
    Check(ft.dwLowDateTime == 0xDEADBEEF && ft.dwHighDateTime == 0xFEEDFACE);
  } else {
    Check(platform::ToTicks(ft) < kEndTicks);
    SYSTEMTIME back{};
    Check(FileTimeToSystemTime(&ft, &back) == TRUE);
    Check(SameFields(back, record));
    Check(back.wDayOfWeek == Weekday(record.wYear, record.wMonth, record.wDay));
  }
  return 0;
}
