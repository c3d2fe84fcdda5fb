// Feeds arbitrary repeat records, alarm times and clock readings through the validation, the
// three rules and a few advances on a frozen clock. No step may crash, hang, wrap or move an
// alarm backwards; a valid record must keep its end conditions exactly, and a weekday series
// lands only on enabled days, whatever the clock reads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/repeat_parms.h"
#include "platform/kernel/local_time.h"

namespace {

constexpr std::uint64_t kEndTicks = 9'223'149'888'000'000'000;  // 30828-01-01 00:00
constexpr int kMaxAdvances = 8;

std::atomic<std::uint64_t> g_now{0};

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool Convertible(std::uint64_t ticks) {
  const FILETIME ft = platform::FromTicks(ticks);
  SYSTEMTIME st;
  return FileTimeToSystemTime(&ft, &st) == TRUE;
}

bool Equal(const REPEAT_PARMS& a, const REPEAT_PARMS& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Folds raw fields into (mostly) their valid ranges, so that the advances get exercised often.
void Shape(REPEAT_PARMS& p) {
  auto fold = [](std::int32_t v, std::uint32_t n) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) % n);
  };
  p.nRepeatType = fold(p.nRepeatType, 5);
  p.nDays = fold(p.nDays, 367);
  p.nHours = fold(p.nHours, 26);
  p.nMinutes = fold(p.nMinutes, 62);
  p.nSeconds = fold(p.nSeconds, 62);
  p.nMilliseconds = fold(p.nMilliseconds, 1001);
  for (std::int32_t& flag : p.bWeekDays) {
    flag = fold(flag, 2);
  }
  p.nDayOfMonth = fold(p.nDayOfMonth, 33);
  p.nRepeatCount = fold(p.nRepeatCount, 6);
  p.bForever = fold(p.bForever, 2);
}

// A rule run on its own, on any record: the alarm stays or moves forward within the calendar.
void CheckRule(void (*rule)(const REPEAT_PARMS&, FILETIME&), const REPEAT_PARMS& p,
               std::uint64_t alarm) {
  FILETIME ft = platform::FromTicks(alarm);
  rule(p, ft);
  const std::uint64_t moved = platform::ToTicks(ft);
  Check(moved == alarm || (moved > alarm && Convertible(moved)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetLocalClock([] { return platform::FromTicks(g_now.load()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  struct Input {
    REPEAT_PARMS parms;
    std::uint64_t alarm;
    std::uint64_t now;
    std::uint64_t clock_step;  // how far the clock moves between advances
    std::uint8_t mode;
  } in;
  std::memset(&in, 0, sizeof in);
  std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  if (in.mode & 1) {
    Shape(in.parms);
  }
  if (in.mode & 2) {  // keep the times within the calendar, where real alarms live
    in.alarm %= kEndTicks;
    in.now %= kEndTicks;
  }
  const bool follow_alarm = (in.mode & 4) != 0;  // the clock reads the alarm time, as on time
  g_now.store(in.now);

  REPEAT_PARMS p = in.parms;
  CheckRule(AddInterval, p, in.alarm);
  CheckRule(NextDayOfMonth, p, in.alarm);
  CheckRule(NextWeekday, p, in.alarm);

  if (ValidateRepeatParms(p) == FALSE) {
    Check(Equal(p, in.parms));
    FILETIME alarm = platform::FromTicks(in.alarm);
    AdvanceAlarm(p, alarm);  // never installed, but must still be harmless
    Check(platform::ToTicks(alarm) >= in.alarm);
    return 0;
  }
  const bool has_rule = p.nRepeatType >= REPEAT_INTERVAL && p.nRepeatType <= REPEAT_WEEKDAY;
  Check(!has_rule || p.nRepeatCount >= 0);  // other rules are valid whatever the fields hold

  FILETIME alarm = platform::FromTicks(in.alarm);
  for (int i = 0; i < kMaxAdvances; ++i) {
    if (follow_alarm) {
      g_now.store(platform::ToTicks(alarm));
    }
    const REPEAT_PARMS before = p;
    const std::uint64_t old_alarm = platform::ToTicks(alarm);
    const BOOL again = AdvanceAlarm(p, alarm);
    const std::uint64_t new_alarm = platform::ToTicks(alarm);
    const bool has_count = before.nRepeatCount != 0 || before.bForever != 0;
    const bool has_until = before.ftUntil.dwLowDateTime != 0 || before.ftUntil.dwHighDateTime != 0;

    if (!has_rule || !has_count || new_alarm == old_alarm) {
      // Nothing to do, or no step possible: the series ends and nothing changes.
      Check(again == FALSE && new_alarm == old_alarm && Equal(p, before));
      return 0;
    }
    Check(new_alarm > old_alarm && Convertible(new_alarm));
    if (p.nRepeatType == REPEAT_WEEKDAY) {
      // Whenever the step runs, it lands on an enabled weekday within a week of the last alarm.
      const FILETIME ft = platform::FromTicks(new_alarm);
      SYSTEMTIME st;
      FileTimeToSystemTime(&ft, &st);
      const std::uint64_t gap = new_alarm - old_alarm;
      Check(p.bWeekDays[st.wDayOfWeek] == 1 && gap % platform::kTicksPerDay == 0 &&
            gap <= 7 * platform::kTicksPerDay);
    }
    if (has_until) {
      Check(Equal(p, before));
    } else if (before.bForever != 0) {
      Check(again == TRUE && Equal(p, before));
    } else {
      Check(again == TRUE && p.nRepeatCount == before.nRepeatCount - 1 && p.nRepeatCount >= 0);
    }
    Check(ValidateRepeatParms(p) == TRUE || p.nRepeatCount == 0);
    if (again == FALSE) {
      return 0;
    }
    if (!follow_alarm) {
      g_now.store(g_now.load() + in.clock_step % (400 * platform::kTicksPerDay));
    }
  }
  return 0;
}
