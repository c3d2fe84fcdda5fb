// How long after each alarm time its line is in the alarm log, through the real demo dialog.
//
//   alarm_to_log [--count N] [--interval D:HH:MM:SS:mmm] [--beep none|sleep]
//
// Runs the demo program's dialog modally on Qt's offscreen platform (unless QT_QPA_PLATFORM says
// otherwise) in a fresh temporary working directory, removed at the end. Inside the modal loop it
// does what a user does: clicks "Repeat Interval", types the interval (default 0:00:00:00:500)
// and the count (default 100, 1 to 999) into their edits, clicks "Repeat N Times", picks a whole
// second one to two seconds ahead in the calendar and the time picker, and clicks "Set Alarm".
// The series then has count + 1 alarms, at armed + k * interval.
//
// A thread watches the working directory with inotify for IN_MODIFY of "Wakeminder.log" and,
// once a write has landed, takes CLOCK_REALTIME; lines are fixed-width, so the file's size says
// how many are in it. The delay of line k is that time minus its alarm's due time. The line's own
// second is too coarse to use. Prints p50, p99 and max in microseconds, and the target.
//
// The beep is replaced by a no-op, so the figures are those of the log path alone; --beep sleep
// keeps a sink that holds the caller for the tone's 100 ms instead.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/demo_app.h"
#include "app/demo_dlg.h"
#include "app/resource.h"
#include "percentiles.h"
#include "platform/sound/beep.h"
#include "platform/ui/testing/test_seam.h"
#include "tests/support/run_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kLogName[] = "Wakeminder.log";
// "TUE 05/07/2024 14:05:09\t*** Alarm ***\r\n": every field is zero-padded.
constexpr std::int64_t kLineBytes = 39;
constexpr double kTargetP99Us = 5000.0;
constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;  // 1970 since 1601
// How long the watch waits beyond the last due time before it gives up on missing lines.
constexpr std::int64_t kGraceNs = 10 * kNsPerSecond;

std::int64_t RealNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::int64_t{ts.tv_sec} * kNsPerSecond + ts.tv_nsec;
}

// The local clock runs ahead of the system clock by the time zone's offset, a whole second count.
std::int64_t LocalOffsetTicks() {
  const auto local = static_cast<std::int64_t>(platform::ToTicks(platform::SystemLocalClock()));
  const std::int64_t real = RealNowNs() / 100 + kUnixEpochTicks;
  return std::llround(static_cast<double>(local - real) / 1e7) * 10'000'000;
}

// The dialog's interval fields, in the order of their edits.
struct Interval {
  int days = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int milliseconds = 500;

  std::int64_t Ns() const {
    const std::int64_t ms =
        (((std::int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    return ms * kNsPerMs;
  }
  std::string Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d:%02d:%03d", days, hours, minutes, seconds,
                  milliseconds);
    return text;
  }
};

// Reads "D:HH:MM:SS:mmm" within the bounds the dialog accepts (365, 24, 60, 60, 999, not all 0).
//   "0:00:00:00:500" -> 500 ms;  "0:00:00:00:000" -> nullopt;  "1:25:0:0:0" -> nullopt
std::optional<Interval> ParseInterval(const std::string& text) {
  int fields[5] = {};
  const int bounds[5] = {365, 24, 60, 60, 999};
  std::size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    const std::size_t end = i < 4 ? text.find(':', start) : text.size();
    if (end == std::string::npos || end == start || end - start > 3) {
      return std::nullopt;
    }
    const std::string field = text.substr(start, end - start);
    if (field.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    fields[i] = std::atoi(field.c_str());
    if (fields[i] > bounds[i]) {
      return std::nullopt;
    }
    start = end + 1;
  }
  Interval interval{fields[0], fields[1], fields[2], fields[3], fields[4]};
  if (interval.Ns() == 0) {
    return std::nullopt;
  }
  return interval;
}

struct Options {
  int count = 100;
  Interval interval;
  bool sleepingBeep = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  if ((argc - 1) % 2 != 0) {
    return std::nullopt;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--count") {
      if (value.empty() || value.size() > 3 ||
          value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
      }
      options.count = std::atoi(value.c_str());
      if (options.count < 1) {
        return std::nullopt;
      }
    } else if (flag == "--interval") {
      const auto interval = ParseInterval(value);
      if (!interval) {
        return std::nullopt;
      }
      options.interval = *interval;
    } else if (flag == "--beep" && (value == "none" || value == "sleep")) {
      options.sleepingBeep = value == "sleep";
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Puts a beep sink in place for its lifetime: a no-op, or one that sleeps for the tone's duration.
class BeepSinkGuard {
 public:
  explicit BeepSinkGuard(bool sleeping) {
    platform::SetBeepSink([sleeping](DWORD /*frequency*/, DWORD duration) {
      if (sleeping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(duration));
      }
      return BOOL{1};
    });
  }
  ~BeepSinkGuard() { platform::SetBeepSink({}); }
  BeepSinkGuard(const BeepSinkGuard&) = delete;
  BeepSinkGuard& operator=(const BeepSinkGuard&) = delete;
};

// Watches the working directory's alarm log and notes, for each line, the real time at which the
// watch saw it in the file. Once `expected` lines are there, or at `deadline_ns`, it closes the
// dialog `hwnd` by posting WM_CLOSE, as the close box does.
//
// Threads: construct, Stop and read Seen on one thread; the watch runs on a thread of its own,
// which alone writes `m_seen` until Stop has joined it.
class LogWatcher {
 public:
  LogWatcher(std::size_t expected, std::int64_t deadline_ns, HWND hwnd)
      : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
        m_expected(expected),
        m_deadlineNs(deadline_ns),
        m_hwnd(hwnd) {
    // The directory, not the file: the first line creates the file, and its write counts too.
    if (m_fd < 0 || inotify_add_watch(m_fd, ".", IN_MODIFY) < 0) {
      return;
    }
    m_seen.reserve(m_expected);
    m_thread = std::thread([this] { Run(); });
  }
  ~LogWatcher() {
    Stop();
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  LogWatcher(const LogWatcher&) = delete;
  LogWatcher& operator=(const LogWatcher&) = delete;

  // Whether the watch is running (it could be set up).
  bool Started() const { return m_thread.joinable(); }
  // Ends the watch and joins its thread; idempotent.
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) {
      m_thread.join();
    }
  }
  // For line k, the real time in ns at which it was seen. Only after Stop.
  const std::vector<std::int64_t>& Seen() const { return m_seen; }

 private:
  void Run() {
    alignas(inotify_event) char buffer[4096];
    while (!m_stop) {
      pollfd entry{m_fd, POLLIN, 0};
      // Short, so that Stop and the deadline are noticed; an event wakes the poll at once.
      if (::poll(&entry, 1, 50) > 0) {
        bool logChanged = false;
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
          for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            logChanged |= event->len > 0 && std::strcmp(event->name, kLogName) == 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
          }
        }
        if (logChanged) {
          NoteLines();
        }
      }
      if (m_seen.size() >= m_expected || RealNowNs() > m_deadlineNs) {
        ::PostMessage(m_hwnd, WM_CLOSE, 0, 0);
        return;
      }
    }
  }

  // Events of several writes can merge into one, so the size decides how many lines are new. The
  // clock is read after the size, so no line is stamped before it was seen.
  void NoteLines() {
    struct stat status {};
    if (::stat(kLogName, &status) != 0) {
      return;
    }
    const std::int64_t now = RealNowNs();
    const auto lines = static_cast<std::size_t>(status.st_size / kLineBytes);
    while (m_seen.size() < lines) {
      m_seen.push_back(now);
    }
  }

  const int m_fd;
  const std::size_t m_expected;
  const std::int64_t m_deadlineNs;
  const HWND m_hwnd;
  std::atomic<bool> m_stop{false};
  std::vector<std::int64_t> m_seen;  // written by the watch thread only, read after the join
  std::thread m_thread;
};

// The user's steps, on the running dialog's real widgets.
class User {
 public:
  explicit User(CDemoDlg& dlg) : m_dlg(dlg) {}

  bool ActivateWindow() {
    QWidget* window = platform::ui::test::WidgetOf(m_dlg);
    if (window == nullptr) {
      return false;
    }
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
  }
  bool Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(platform::ui::test::ControlWidget(m_dlg, id));
    if (button == nullptr) {
      return false;
    }
    button->click();
    return true;
  }
  // Types `text` into an edit in place of its content, then moves the focus to "ABORT" so that
  // the edit's kill-focus handler reads it.
  bool Enter(int id, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(platform::ui::test::ControlWidget(m_dlg, id));
    QWidget* abort = platform::ui::test::ControlWidget(m_dlg, IDC_ABORT);
    if (edit == nullptr || abort == nullptr) {
      return false;
    }
    edit->setFocus();
    if (!testing_support::RunUntil([&] { return edit->hasFocus(); })) {
      return false;
    }
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
    abort->setFocus();
    return testing_support::RunUntil([&] { return abort->hasFocus(); });
  }
  // Picks the date in the calendar and the time of day in the time picker.
  bool Pick(const SYSTEMTIME& st) {
    return m_dlg.m_ctlAlarmDate.SetCurSel(&st) && m_dlg.m_ctlAlarmTime.SetTime(&st);
  }

 private:
  CDemoDlg& m_dlg;
};

// What the run inside the dialog produced.
struct Run {
  std::string error;             // empty when the series was armed as asked
  std::int64_t armedRealNs = 0;  // the first alarm's due time, system clock
  std::unique_ptr<LogWatcher> watcher;
};

// Sets the series up and arms it from the dialog; on failure ends the dialog with `run.error`.
void ArmSeries(CDemoDlg& dlg, const Options& options, Run& run) {
  User user(dlg);
  const Interval& interval = options.interval;
  const bool entered = user.ActivateWindow() && user.Click(IDC_REPEAT_INTERVAL) &&
                       user.Enter(IDC_DAYS, std::to_string(interval.days)) &&
                       user.Enter(IDC_HOURS, std::to_string(interval.hours)) &&
                       user.Enter(IDC_MINUTES, std::to_string(interval.minutes)) &&
                       user.Enter(IDC_SECONDS, std::to_string(interval.seconds)) &&
                       user.Enter(IDC_MILLISECONDS, std::to_string(interval.milliseconds)) &&
                       user.Enter(IDC_COUNT, std::to_string(options.count)) &&
                       user.Click(IDC_REPEAT_N_TIMES);

  // The dialog arms on a whole second with millisecond 0: the next but one whole second.
  const std::int64_t offset = LocalOffsetTicks();
  run.armedRealNs = (RealNowNs() / kNsPerSecond + 2) * kNsPerSecond;
  const auto localTicks =
      static_cast<std::uint64_t>(run.armedRealNs / 100 + kUnixEpochTicks + offset);
  const FILETIME ftLocal = platform::FromTicks(localTicks);
  SYSTEMTIME stLocal{};
  if (!entered || !FileTimeToSystemTime(&ftLocal, &stLocal) || !user.Pick(stLocal)) {
    run.error = "could not set the dialog up through its controls";
    dlg.EndDialog(IDCANCEL);
    return;
  }

  const std::size_t alarms = static_cast<std::size_t>(options.count) + 1;
  const std::int64_t lastDue =
      run.armedRealNs + static_cast<std::int64_t>(alarms - 1) * interval.Ns();
  run.watcher = std::make_unique<LogWatcher>(alarms, lastDue + kGraceNs, dlg.GetSafeHwnd());
  if (!run.watcher->Started()) {
    run.error = "could not watch the working directory with inotify";
    dlg.EndDialog(IDCANCEL);
    return;
  }

  platform::ui::test::MessageBoxCloser boxes;
  user.Click(IDC_SET_ALARM);
  if (!boxes.Shown().empty()) {
    run.error = "the dialog refused the settings: " + boxes.Shown()[0].text;
  } else if (!dlg.m_Alarm.IsArmed()) {
    run.error = "\"Set Alarm\" left the alarm disarmed";
  } else if (platform::ToTicks(dlg.m_Alarm.GetAlarmTime()) != localTicks) {
    run.error = "the alarm was armed for another time than the one picked";
  } else if (dlg.m_Repeat.nRepeatType != REPEAT_INTERVAL || dlg.m_Repeat.bForever != 0 ||
             dlg.m_Repeat.nRepeatCount != options.count) {
    run.error = "the dialog's repeat record is not the one typed";
  }
  if (!run.error.empty()) {
    dlg.m_Alarm.Abort();
    dlg.EndDialog(IDCANCEL);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--count N] [--interval D:HH:MM:SS:mmm] [--beep none|sleep]\n"
                 "  --count     repeats after the first alarm, 1 to 999 (default 100)\n"
                 "  --interval  days 0-365, hours 0-24, minutes 0-60, seconds 0-60,\n"
                 "              milliseconds 0-999, not all 0 (default 0:00:00:00:500)\n"
                 "  --beep      none: a no-op beep (default); sleep: holds 100 ms per alarm\n",
                 argv[0]);
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

  const std::size_t alarms = static_cast<std::size_t>(options->count) + 1;
  std::printf(
      "alarm_to_log: %zu alarms (\"Repeat N Times\", count %d: the first and %d repeats),"
      " interval %s, platform %s\n",
      alarms, options->count, options->count, options->interval.Text().c_str(),
      std::getenv("QT_QPA_PLATFORM"));
  std::printf("  beep: %s\n", options->sleepingBeep
                                  ? "a sink that sleeps 100 ms per alarm (--beep sleep)"
                                  : "a no-op sink, so this measures the log path alone"
                                    " (--beep sleep keeps a 100 ms sleeping sink)");
  std::fflush(stdout);

  Run run;
  {
    // The dialog writes its log into the working directory: a fresh one.
    testing_support::TempDir scratch("wakeminder-bench-", testing_support::WorkIn::kYes);
    if (scratch.path().empty()) {
      std::fprintf(stderr, "alarm_to_log: cannot make a temporary working directory\n");
      return 1;
    }
    BeepSinkGuard beep(options->sleepingBeep);
    platform::ui::test::EnsureUiStarted();
    CDemoApp app;
    platform::ui::test::ModalDialogWatcher watcher(
        [&](CWnd& dialog) { ArmSeries(static_cast<CDemoDlg&>(dialog), *options, run); });
    app.InitInstance();
    if (run.watcher) {
      run.watcher->Stop();
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(kLogName, error);
    if (run.error.empty() && (error || size != alarms * kLineBytes)) {
      run.error = "the log holds " + std::to_string(error ? 0 : size) + " bytes, not " +
                  std::to_string(alarms * kLineBytes);
    }
  }

  if (run.watcher) {
    const auto& seen = run.watcher->Seen();
    std::vector<double> delays;
    for (std::size_t k = 0; k < seen.size() && k < alarms; ++k) {
      const std::int64_t due =
          run.armedRealNs + static_cast<std::int64_t>(k) * options->interval.Ns();
      delays.push_back(static_cast<double>(seen[k] - due) / 1e3);
    }
    std::printf(
        "  delay from each alarm's due time to its line in Wakeminder.log (inotify"
        " IN_MODIFY, CLOCK_REALTIME), %zu of %zu lines:\n",
        delays.size(), alarms);
    if (!delays.empty()) {
      const Summary s = Summarize(delays);
      std::printf("  p50 %10.1f us   p99 %10.1f us   max %10.1f us\n", s.p50, s.p99, s.max);
      std::printf("  target on an idle machine: p99 <= %.0f us: %s\n", kTargetP99Us,
                  s.p99 <= kTargetP99Us ? "met" : "NOT met");
    }
  }
  if (!run.error.empty()) {
    std::fprintf(stderr, "alarm_to_log: %s\n", run.error.c_str());
    return 1;
  }
  return 0;
}
