// When the local clock asks the system for the zone's offset again and when it reuses what it
// has: never on the first reading of a second, at least once in each second that has a reading in
// its second half, and always when what it has does not cover the reading; and what a reader that
// never waits for the look (an alarm's worker) finds: what is kept, for the whole of each second
// it holds for.
#include "platform/kernel/utc_offset_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "tests/support/case_name.h"

namespace {

constexpr std::uint64_t kSecond = platform::kTicksPerSecond;
constexpr std::uint64_t kMs = platform::kTicksPerMillisecond;
constexpr std::uint64_t kS = 13'360'000'000ULL * kSecond;  // a second of 2024, UTC

struct CacheCase {
  const char* name;
  std::uint64_t kept_at;  // the reading that asked the system
  std::int64_t at;        // the offsets the system gave
  std::int64_t next;
  std::uint64_t read_at;
  bool found;    // false: the system must be asked again
  bool covered;  // what is kept holds for the reading's second
};

class UtcOffsetCacheTest : public testing::TestWithParam<CacheCase> {};

TEST_P(UtcOffsetCacheTest, AsksAgainOnlyWhenItMust) {
  const CacheCase& c = GetParam();
  platform::UtcOffsetCache cache;
  cache.Keep(c.kept_at, c.at, c.next);
  const std::optional<std::int64_t> offset = cache.Find(c.read_at);
  ASSERT_EQ(offset.has_value(), c.found);
  if (c.found) {
    EXPECT_EQ(*offset, c.at);
  }
  const std::optional<std::int64_t> kept = cache.Covering(c.read_at);
  ASSERT_EQ(kept.has_value(), c.covered);
  if (c.covered) {
    EXPECT_EQ(*kept, c.at);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, UtcOffsetCacheTest,
    testing::Values(
        CacheCase{"SameHalfOfTheSameSecond", kS + 100 * kMs, 3600, 3600, kS + 400 * kMs, true,
                  true},
        CacheCase{"SecondHalfAsksOnceMore", kS + 100 * kMs, 3600, 3600, kS + 500 * kMs, false,
                  true},
        CacheCase{"AfterTheSecondHalfsLook", kS + 600 * kMs, 3600, 3600, kS + 999 * kMs, true,
                  true},
        CacheCase{"WholeSecondAfterIsReady", kS + 600 * kMs, 3600, 3600, kS + kSecond, true, true},
        CacheCase{"FirstHalfOfTheNextSecond", kS + 100 * kMs, 3600, 3600, kS + kSecond + 499 * kMs,
                  true, true},
        CacheCase{"SecondHalfOfTheNextSecond", kS + 600 * kMs, 3600, 3600, kS + kSecond + 500 * kMs,
                  false, true},
        CacheCase{"TwoSecondsOn", kS + 600 * kMs, 3600, 3600, kS + 2 * kSecond, false, false},
        CacheCase{"OffsetChangesOnTheNextSecond", kS + 600 * kMs, 3600, 7200, kS + kSecond, false,
                  false},
        CacheCase{"NegativeOffset", kS + 600 * kMs, -5 * 3600, -5 * 3600, kS + kSecond, true, true},
        CacheCase{"ClockSetBack", kS + 600 * kMs, 3600, 3600, kS - kSecond, false, false},
        CacheCase{"OffsetOutOfRangeIsNotKept", kS + 600 * kMs, 146 * 3600, 146 * 3600,
                  kS + 700 * kMs, false, false},
        CacheCase{"SecondZeroIsNotKept", 100 * kMs, 3600, 3600, 200 * kMs, false, false}),
    testing_support::CaseName{});

TEST(UtcOffsetCache, NothingKeptFindsNothing) {
  const platform::UtcOffsetCache cache;
  EXPECT_FALSE(cache.Find(kS).has_value());
}

}  // namespace
