// Tick times and calendar records: exact conversions both ways, refusals, comparison, and the
// replaceable local clock.
#include "platform/kernel/local_time.h"

#include <gtest/gtest.h>
#include <time.h>

#if !defined(_WIN32)
#include <sys/mount.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/civil_calendar.h"
#include "tests/support/case_name.h"
#include "tests/support/generous_bound.h"
#include "tests/support/local_clock_guard.h"
#include "tests/support/naive_calendar.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

using platform::kEndTicks;  // 30828-01-01 00:00
using testing_support::FrozenClock;
using testing_support::ShiftedClock;
// No successful conversion can produce this record: 0xBEEF is 48879, past the last year as well as
// every month, day and hour. An output that still equals it was not written.
constexpr SYSTEMTIME kUntouched{0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF};

// The weekday takes part, so a conversion that gets the date right but derives the wrong weekday
// still fails.
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek &&
         a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute &&
         a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

std::string Show(const SYSTEMTIME& st) {
  return std::to_string(st.wYear) + "-" + std::to_string(st.wMonth) + "-" +
         std::to_string(st.wDay) + " (wd " + std::to_string(st.wDayOfWeek) + ") " +
         std::to_string(st.wHour) + ":" + std::to_string(st.wMinute) + ":" +
         std::to_string(st.wSecond) + "." + std::to_string(st.wMilliseconds);
}

struct KnownDate {
  const char* name;
  SYSTEMTIME st;  // with the right weekday
  std::uint64_t ticks;
};

class KnownDateTest : public testing::TestWithParam<KnownDate> {};

TEST_P(KnownDateTest, ConvertsBothWays) {
  const KnownDate& c = GetParam();
  SYSTEMTIME in = c.st;
  // Mirrors the weekday, so 1 becomes 5 and 2 becomes 4. The input is then wrong for all days but
  // Wednesday, whose 3 maps to itself.
  in.wDayOfWeek = 6 - c.st.wDayOfWeek;  // ignored on input
  FILETIME ft{};
  ASSERT_EQ(SystemTimeToFileTime(&in, &ft), TRUE);
  EXPECT_EQ(platform::ToTicks(ft), c.ticks);

  SYSTEMTIME out = kUntouched;
  ASSERT_EQ(FileTimeToSystemTime(&ft, &out), TRUE);
  EXPECT_TRUE(Same(out, c.st)) << Show(out) << " expected " << Show(c.st);
}

// Each tick count is 100 ns units since 1601, so 1970 is 11'644'473'600 seconds times 10'000'000.
// The two 1900 cases lie 432'000'000'000 ticks apart, exactly half a day, which leaves no room for
// a 29 February between noon on the 28th and 1 March. The last case sits one millisecond, 10'000
// ticks, before the end.
INSTANTIATE_TEST_SUITE_P(
    Dates, KnownDateTest,
    testing::Values(
        KnownDate{"FirstTick", {1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        KnownDate{"UnixEpoch", {1970, 1, 4, 1, 0, 0, 0, 0}, 116'444'736'000'000'000},
        KnownDate{"Tuesday2024", {2024, 5, 2, 7, 14, 5, 9, 0}, 133'595'643'090'000'000},
        KnownDate{"LeapDay2000LastMs", {2000, 2, 2, 29, 23, 59, 59, 999}, 125'963'423'999'990'000},
        KnownDate{"LeapDay2024", {2024, 2, 4, 29, 12, 34, 56, 789}, 133'536'836'967'890'000},
        KnownDate{"NoLeapDay1900", {1900, 2, 3, 28, 12, 0, 0, 0}, 94'405'392'000'000'000},
        KnownDate{"AfterFeb1900", {1900, 3, 4, 1, 0, 0, 0, 0}, 94'405'824'000'000'000},
        KnownDate{"NoLeapDay2100", {2100, 3, 1, 1, 0, 0, 0, 0}, 157'520'160'000'000'000},
        KnownDate{"Proleptic1752", {1752, 9, 4, 14, 0, 0, 0, 0}, 47'872'512'000'000'000},
        KnownDate{"Year9999", {9999, 12, 5, 31, 23, 59, 59, 999}, 2'650'467'743'999'990'000},
        KnownDate{"LastMillisecond", {30827, 12, 5, 31, 23, 59, 59, 999}, kEndTicks - 10'000}),
    testing_support::CaseName{});

// Walks every day of the whole range with the naive day counter and checks both conversions
// against it, weekday included.
TEST(CalendarWalk, EveryDayOfTheRangeMatchesANaiveCounter) {
  testing_support::NaiveDay naive;
  // Brings the counter to the first day of the calendar, with the weekday stepped along day by
  // day, so that day n = 0 below is tick 0.
  while (naive.year < platform::kFirstYear) {
    naive.Next();
  }
  // The loop has no condition of its own: the last day has to be checked before the walk may end,
  // so the exit stands after the assertions.
  for (std::uint64_t n = 0;; ++n) {
    SYSTEMTIME day{};
    day.wYear = static_cast<WORD>(naive.year);
    day.wMonth = static_cast<WORD>(naive.month);
    day.wDayOfWeek = static_cast<WORD>(naive.weekday);
    day.wDay = static_cast<WORD>(naive.day);
    // Midnight of day n, computed by multiplication alone and so independent of any calendar rule:
    // n = 1 is 864'000'000'000 ticks, 1601-01-02.
    const FILETIME expected = platform::FromTicks(n * platform::kTicksPerDay);
    FILETIME ft{};
    // Assertions rather than expectations: one wrong leap rule would otherwise report a failure
    // for each later day of a walk over ten million days long.
    ASSERT_EQ(SystemTimeToFileTime(&day, &ft), TRUE) << Show(day);
    ASSERT_EQ(platform::ToTicks(ft), platform::ToTicks(expected)) << Show(day);
    SYSTEMTIME back{};
    ASSERT_EQ(FileTimeToSystemTime(&expected, &back), TRUE) << n;
    ASSERT_TRUE(Same(back, day)) << Show(back) << " expected " << Show(day);
    if (naive.Is(platform::kLastYear, 12, 31)) {
      break;
    }
    naive.Next();
  }
}

TEST(RoundTrip, TickTimesSurviveToTheMillisecondAndKeepTheirOrder) {
  // A stride that is not a multiple of any calendar unit visits every time of day and date mix.
  constexpr std::uint64_t kStride = 92'233'720'368'547ULL;  // about 106 days and change
  std::uint64_t previous_back = 0;
  // About a hundred thousand steps cover the range. The end lies below 2^63, so the last addition
  // cannot wrap around and restart the loop.
  for (std::uint64_t ticks = 0; ticks < kEndTicks; ticks += kStride) {
    const FILETIME ft = platform::FromTicks(ticks);
    SYSTEMTIME st{};
    ASSERT_EQ(FileTimeToSystemTime(&ft, &st), TRUE) << ticks;
    FILETIME back{};
    ASSERT_EQ(SystemTimeToFileTime(&st, &back), TRUE) << ticks;
    // A record holds nothing finer than a millisecond, so the way back gives the tick time rounded
    // down: 12'345 ticks return as 10'000.
    EXPECT_EQ(platform::ToTicks(back), ticks - ticks % platform::kTicksPerMillisecond) << ticks;
    EXPECT_LE(previous_back, platform::ToTicks(back));
    previous_back = platform::ToTicks(back);
  }
}

TEST(RoundTrip, SubMillisecondTicksAreTruncated) {
  // 12'345 ticks are 1.2345 ms after the Unix epoch, so the record must show 1 ms and drop the
  // other 2'345 ticks.
  const FILETIME ft = platform::FromTicks(116'444'736'000'000'000 + 12'345);
  SYSTEMTIME st{};
  ASSERT_EQ(FileTimeToSystemTime(&ft, &st), TRUE);
  EXPECT_EQ(st.wMilliseconds, 1);
  EXPECT_EQ(st.wSecond, 0);
}

struct BadRecord {
  const char* name;
  SYSTEMTIME st;
};

class BadRecordTest : public testing::TestWithParam<BadRecord> {};

TEST_P(BadRecordTest, IsRefusedAndLeavesTheOutputUntouched) {
  // The two halves hold different patterns, so a write to only one of them, or a swap, shows as
  // well.
  FILETIME ft{0x12345678, 0x9ABCDEF0};
  EXPECT_EQ(SystemTimeToFileTime(&GetParam().st, &ft), FALSE);
  EXPECT_EQ(ft.dwLowDateTime, 0x12345678U);
  EXPECT_EQ(ft.dwHighDateTime, 0x9ABCDEF0U);
}

// Apart from AllOnes, each record is wrong in one respect only, so a refusal can be traced to a
// single check. Year1600 is the last millisecond before tick 0 and Year30828 the first moment past
// the end; the 29 February cases need the year to be judged.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRecordTest,
    testing::Values(BadRecord{"Month0", {2024, 0, 0, 1, 0, 0, 0, 0}},
                    BadRecord{"Month13", {2024, 13, 0, 1, 0, 0, 0, 0}},
                    BadRecord{"Day0", {2024, 1, 0, 0, 0, 0, 0, 0}},
                    BadRecord{"Day32", {2024, 1, 0, 32, 0, 0, 0, 0}},
                    BadRecord{"April31", {2024, 4, 0, 31, 0, 0, 0, 0}},
                    BadRecord{"February30", {2024, 2, 0, 30, 0, 0, 0, 0}},
                    BadRecord{"February29NoLeap", {2023, 2, 0, 29, 0, 0, 0, 0}},
                    BadRecord{"February29Of1900", {1900, 2, 0, 29, 0, 0, 0, 0}},
                    BadRecord{"Hour24", {2024, 1, 0, 1, 24, 0, 0, 0}},
                    BadRecord{"Minute60", {2024, 1, 0, 1, 0, 60, 0, 0}},
                    BadRecord{"Second60", {2024, 1, 0, 1, 0, 0, 60, 0}},
                    BadRecord{"Millisecond1000", {2024, 1, 0, 1, 0, 0, 0, 1000}},
                    BadRecord{"Year0", {0, 1, 0, 1, 0, 0, 0, 0}},
                    BadRecord{"Year1600", {1600, 12, 0, 31, 23, 59, 59, 999}},
                    BadRecord{"Year30828", {30828, 1, 0, 1, 0, 0, 0, 0}},
                    BadRecord{"AllOnes",
                              {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}),
    testing_support::CaseName{});

TEST(FileTimeToSystemTime, RefusesTicksPastTheEndOf30827) {
  // The first refused tick, its neighbour, and two values with the top bit set. Read as signed
  // numbers those two would be negative and slip under a plain upper limit.
  constexpr std::uint64_t kBeyond[] = {kEndTicks, kEndTicks + 1, std::uint64_t{1} << 63,
                                       std::numeric_limits<std::uint64_t>::max()};
  for (const std::uint64_t ticks : kBeyond) {
    const FILETIME ft = platform::FromTicks(ticks);
    SYSTEMTIME st = kUntouched;
    EXPECT_EQ(FileTimeToSystemTime(&ft, &st), FALSE) << ticks;
    EXPECT_TRUE(Same(st, kUntouched)) << ticks;
  }
  // The highest tick still accepted. It lies 9'999 ticks into the final millisecond, which
  // truncation turns into .999 rather than rounding up into year 30828.
  const FILETIME last = platform::FromTicks(kEndTicks - 1);
  SYSTEMTIME st{};
  ASSERT_EQ(FileTimeToSystemTime(&last, &st), TRUE);
  EXPECT_TRUE(Same(st, SYSTEMTIME{30827, 12, 5, 31, 23, 59, 59, 999})) << Show(st);
}

TEST(CompareFileTime, ComparesAsUnsigned64BitCounts) {
  struct Case {
    const char* name;
    FILETIME a, b;
    LONG expected;
  };
  // The initialisers give the low half first, so {0, 8} is 8 * 2^32 and beats {0xFFFFFFFF, 7},
  // which is one less. The cases with a top bit set would come out reversed if either half were
  // compared as signed.
  const Case cases[] = {
      {"Equal", {5, 7}, {5, 7}, 0},
      {"LowHalfDecides", {4, 7}, {5, 7}, -1},
      {"HighHalfOutweighsLow", {0, 8}, {0xFFFFFFFF, 7}, 1},
      {"TopBitIsNotASign", {0, 0x80000000}, {0xFFFFFFFF, 0x7FFFFFFF}, 1},
      {"LowTopBitIsNotASign", {0x80000000, 0}, {1, 0}, 1},
      {"ZeroAgainstMax", {0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareFileTime(&c.a, &c.b), c.expected) << c.name;
    // Swapping the arguments must flip the sign, and equal times must stay at 0.
    EXPECT_EQ(CompareFileTime(&c.b, &c.a), -c.expected) << c.name;
  }
}

TEST(LocalClock, FrozenClockIsWhatGetLocalTimeReports) {
  // The weekday is passed as 0, a Sunday, yet the report must say 2: it is derived from the date
  // and not handed through.
  FrozenClock clock(SYSTEMTIME{2024, 5, 0, 7, 14, 5, 9, 250});
  SYSTEMTIME st{};
  GetLocalTime(&st);
  EXPECT_TRUE(Same(st, SYSTEMTIME{2024, 5, 2, 7, 14, 5, 9, 250})) << Show(st);

  // One whole day moves both the date and the weekday on by one and leaves the time of day alone.
  clock.Advance(static_cast<std::int64_t>(platform::kTicksPerDay));
  GetLocalTime(&st);
  EXPECT_TRUE(Same(st, SYSTEMTIME{2024, 5, 3, 8, 14, 5, 9, 250})) << Show(st);
}

TEST(LocalClock, AClockPastTheCalendarReportsItsLastMillisecond) {
  // The largest tick count has no calendar record. GetLocalTime has no return value to refuse
  // with, so the reading is held at the end of the calendar instead.
  FrozenClock clock(std::numeric_limits<std::uint64_t>::max());
  SYSTEMTIME st = kUntouched;
  GetLocalTime(&st);
  EXPECT_TRUE(Same(st, SYSTEMTIME{30827, 12, 5, 31, 23, 59, 59, 999})) << Show(st);
}

// Reads through the replaceable clock, so it follows whatever a test has installed;
// SystemLocalClock, used for comparison below, does not.
std::uint64_t NowTicks() {
  return platform::ToTicks(platform::LocalNow());
}

// Local time minus UTC at `t`, in seconds, as the C library sees it.
long CLibraryUtcOffset(time_t t) {
  tm local{};
#if defined(_WIN32)
  if (localtime_s(&local, &t) != 0) {
    return 0;
  }
  // Reads the local fields as though they were UTC, so the difference is the offset: 14:00 local
  // at 12:00 UTC gives 7200.
  return static_cast<long>(_mkgmtime(&local) - t);
#else
  if (localtime_r(&t, &local) == nullptr) {
    return 0;
  }
  // Already in seconds east of UTC, with daylight saving time included.
  return local.tm_gmtoff;
#endif
}

TEST(LocalClock, SystemClockIsLocalWallClockTime) {
  // Taken before the clock under test and cut to whole seconds, so it can serve as a lower bound.
  const time_t before = time(nullptr);
  const std::uint64_t ticks = platform::ToTicks(platform::SystemLocalClock());
  // 11'644'473'600 is the number of seconds in the 134'774 days from 1601 to 1970. It moves the C
  // library's count onto the tick scale before the multiplication.
  const std::uint64_t expected =
      (static_cast<std::uint64_t>(before + CLibraryUtcOffset(before)) + 11'644'473'600ULL) *
      platform::kTicksPerSecond;
  EXPECT_GE(ticks, expected);
  // The five seconds allow for a slow machine between the two readings, yet stay far below the
  // smallest step between time zones.
  EXPECT_LT(ticks, expected + 5 * platform::kTicksPerSecond);
  EXPECT_EQ(ticks % platform::kTicksPerMillisecond, 0U);
}

TEST(LocalClock, EmptyFunctionRestoresTheSystemClock) {
  {
    FrozenClock clock(std::uint64_t{0});
    EXPECT_EQ(NowTicks(), 0U);
  }
  // Read before the replaceable clock, so the reported time cannot be the earlier one. A clock
  // still frozen at 0 would fail the lower bound.
  const std::uint64_t system = platform::ToTicks(platform::SystemLocalClock());
  const std::uint64_t reported = NowTicks();
  EXPECT_GE(reported, system);
  EXPECT_LT(reported, system + 5 * platform::kTicksPerSecond);
}

TEST(LocalClock, ShiftedClockActsLikeAUserSettingTheClock) {
  ShiftedClock clock;
  const std::uint64_t start = NowTicks();
  clock.Shift(static_cast<std::int64_t>(30 * platform::kTicksPerDay));
  const std::uint64_t forward = NowTicks();
  EXPECT_GE(forward, start + 30 * platform::kTicksPerDay);
  EXPECT_LT(forward, start + 30 * platform::kTicksPerDay + 5 * platform::kTicksPerSecond);
  // The cast comes before the minus sign because the product is unsigned, and negating it there
  // would wrap. Sixty days back outweigh the thirty forward, so the reading drops below the start.
  clock.Shift(-static_cast<std::int64_t>(60 * platform::kTicksPerDay));
  EXPECT_LT(NowTicks(), start);
}

TEST(LocalClock, ReplacingTheClockWhileOtherThreadsReadItIsSafe) {
  constexpr std::uint64_t kA = 133'595'643'090'000'000;
  constexpr std::uint64_t kB = kA + platform::kTicksPerDay;
  testing_support::LocalClockGuard restore({});
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      // Taken by each reader before its loop, so a later reading of the system clock should not
      // fall below it.
      const std::uint64_t system_floor = platform::ToTicks(platform::SystemLocalClock());
      while (!stop.load()) {
        const std::uint64_t now = NowTicks();
        // kA and kB lie in May 2024, before the floor, and are let through by name. What remains
        // is a value that no installed clock gives, such as one mixed from two replacements.
        if (now != kA && now != kB && now < system_floor) {
          wrong.fetch_add(1);
        }
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    // Mixes the three sources: i = 0 and 5 put the system clock back, 1 and 2 install kB, 3
    // installs kA.
    const std::uint64_t ticks = i % 3 == 0 ? kA : kB;
    if (i % 5 == 0) {
      platform::SetLocalClock({});
    } else {
      // Captures the ticks by value, since a reader may still be running this function after the
      // loop has moved on.
      platform::SetLocalClock([ticks] { return platform::FromTicks(ticks); });
    }
  }
  stop.store(true);
  // The readers hold references to stop and wrong, so they must end before the count is judged and
  // those locals go away.
  for (std::thread& reader : readers) {
    reader.join();
  }
  EXPECT_EQ(wrong.load(), 0);
}

#if !defined(_WIN32)

// A change of time zone under a running program, as `timedatectl set-timezone` makes it: the
// test binary runs again in a private mount namespace (`unshare -m`) with TZ unset, lays a copy of
// one zone file over /etc/localtime, reads the local clock, lays another over it, and waits for
// the clock's offset to follow; then lays the first again and waits for it in the readings an
// alarm's worker takes (no look at the zone on the reading, a look in the idle moment after it).
// The machine's own zone is never touched.
constexpr char kZoneChildVariable[] = "WAKEMINDER_ZONE_CHILD_DIR";
// The failure codes start at 10 to stay apart from 1, which the parent test takes as a refusal by
// unshare.
enum ZoneChildResult : int {
  kZoneFollowed = 0,
  kZoneNoMount = 10,
  kZoneFirstWrong = 11,
  kZoneNotFollowed = 12,
};

// Local time minus UTC by the kernel's clock, in seconds rounded to a quarter hour; with
// `as_worker`, read as an alarm's worker reads it between two waits of a millisecond.
long KernelUtcOffset(bool as_worker = false) {
  const auto utc = std::chrono::system_clock::now().time_since_epoch();
  std::uint64_t local = 0;
  if (as_worker) {
    // The reading comes first and the look second, so a new zone found by this look can show only
    // in a later call.
    local = platform::ToTicks(platform::LocalNowWithoutZoneLook());
    platform::LookAtZoneIfDue(1);
  } else {
    local = NowTicks();
  }
  const long long local_s =
      static_cast<long long>(local / platform::kTicksPerSecond) - 11'644'473'600LL;
  const long long utc_s = std::chrono::duration_cast<std::chrono::seconds>(utc).count();
  // Adding 450 rounds to the nearest quarter hour and hides the moment between the two readings.
  // Adding a day keeps the dividend positive, as integer division cuts towards zero: 3601 becomes
  // 90'451, then 100 quarters, then 3600.
  return static_cast<long>((local_s - utc_s + 450 + 86'400) / 900 * 900 - 86'400);
}

bool LayZone(const std::filesystem::path& dir, const char* zone) {
  std::string name = zone;
  // Turns Europe/Berlin into Europe_Berlin, so the copy needs no subdirectory. The name must
  // contain a slash, or replace throws.
  name.replace(name.find('/'), 1, "_");
  const std::filesystem::path copy = dir / name;
  std::error_code error;
  // Berlin is laid twice, and without overwrite_existing the second copy would fail on the file
  // left by the first.
  std::filesystem::copy_file(std::filesystem::path("/usr/share/zoneinfo") / zone, copy,
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error && ::mount(copy.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr) == 0;
}

int ZoneChild(const std::filesystem::path& dir) {
  // Must come before the first zone is laid: with every mount made private, the bind mounts below
  // do not spread out of this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      !LayZone(dir, "Europe/Berlin")) {
    return kZoneNoMount;
  }
  const long berlin = KernelUtcOffset();
  // Berlin is one hour ahead of UTC in winter and two in summer, so the check holds all year.
  if (berlin != 3600 && berlin != 7200) {
    std::fprintf(stderr, "first offset %ld s, not Berlin's\n", berlin);
    return kZoneFirstWrong;
  }
  if (!LayZone(dir, "Asia/Tokyo")) {
    return kZoneNoMount;
  }
  const auto start = std::chrono::steady_clock::now();
  // Tokyo keeps no daylight saving time, so one value is enough, and it differs from both of
  // Berlin's.
  if (!testing_support::WaitUntil([] { return KernelUtcOffset() == 9 * 3600; })) {
    std::fprintf(stderr, "offset still %ld s %lld s after the zone changed\n", KernelUtcOffset(),
                 static_cast<long long>(testing_support::kGenerous.count()));
    return kZoneNotFollowed;
  }
  std::fprintf(stderr, "the new zone showed after %lld ms\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count()));
  if (!LayZone(dir, "Europe/Berlin")) {
    return kZoneNoMount;
  }
  // Each poll also performs the look that the next poll depends on, so the repeated calls
  // themselves carry the change through.
  if (!testing_support::WaitUntil([] {
        const long offset = KernelUtcOffset(true);
        return offset == 3600 || offset == 7200;
      })) {
    std::fprintf(stderr, "a worker's offset still %ld s %lld s after the zone changed back\n",
                 KernelUtcOffset(true), static_cast<long long>(testing_support::kGenerous.count()));
    return kZoneNotFollowed;
  }
  return kZoneFollowed;
}

// Runs before the tests when the binary is started as the zone child, and exits with its result.
const int kZoneChild = [] {
  // In an ordinary run the variable is unset and the tests go on. In the child, exiting here keeps
  // the test from starting itself again.
  if (const char* dir = std::getenv(kZoneChildVariable)) {
    std::exit(ZoneChild(dir));
  }
  return 0;
}();

TEST(LocalClock, AChangeOfTimeZoneShowsWithinSeconds) {
  for (const char* zone : {"/usr/share/zoneinfo/Europe/Berlin", "/usr/share/zoneinfo/Asia/Tokyo"}) {
    if (!std::filesystem::exists(zone)) {
      GTEST_SKIP() << "no " << zone;
    }
  }
  if (!std::filesystem::exists("/etc/localtime")) {
    GTEST_SKIP() << "no /etc/localtime to lay a zone over";
  }
  testing_support::TempDir dir("zone_");
  // Resolved here because inside the command the link would name the shell or env, not this test
  // binary.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // TZ is removed because a set value would take precedence over /etc/localtime and hide the
  // change.
  const std::string command = "unshare -m --propagation private env -u TZ " +
                              std::string(kZoneChildVariable) + "='" + dir.path().string() + "' '" +
                              self + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_NE(status, -1);
  // A child ended by a signal has no exit code; -1 matches none of the known results and is
  // reported as a plain failure.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kZoneNoMount || code == 1) {  // 1: unshare itself was refused
    GTEST_SKIP() << "no private mount namespace or bind mount here (needs root): exit " << code;
  }
  const char* why = code == kZoneNotFollowed  ? "the running program kept the old zone"
                    : code == kZoneFirstWrong ? "the first zone did not show"
                                              : "the child failed";
  EXPECT_EQ(code, kZoneFollowed) << why;
}

#endif

}  // namespace
