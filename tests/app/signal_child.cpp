// The demo program as the signal tests end it, in a process of its own. It exits with what the
// program's start-up code returns. By its one argument:
// - none: inside the dialog's modal loop it arms a series of six alarms a millisecond apart and
//   keeps the window busy until the series is over, so that all six notifications wait in the
//   window's queue. Then it writes "ready" to stdout and waits for a line on stdin (the test sends
//   its signal first) before the window handles anything.
// - "month-menu": it clicks a day of the calendar and then the month's name in the calendar's
//   title, as a person does, and writes "ready" once the menu of months is open in its own loop.
#include <QTimer>
#include <iostream>
#include <string>

#include "app/demo_app.h"
#include "app/demo_dlg.h"
#include "app/resource.h"
#include "millisecond_series.h"
#include "month_menu_qt.h"
#include "platform/sound/beep.h"
#include "platform/ui/testing/test_seam.h"
#include "tests/support/wait_until.h"

namespace {

void QueueSixAlarms(CDemoDlg& dlg) {
  // Due one to two seconds from now (the picker keeps whole seconds), then five more.
  SYSTEMTIME due{};
  GetLocalTime(&due);
  FILETIME at{};
  SystemTimeToFileTime(&due, &at);
  at = platform::FromTicks(platform::ToTicks(at) + 2000 * platform::kTicksPerMillisecond);
  FileTimeToSystemTime(&at, &due);
  app_test::ArmMillisecondSeries(dlg, due, 5);
  const bool armed = dlg.m_Alarm.IsArmed() != 0;
  // The worker disarms itself after posting its last notification.
  const bool over = armed && testing_support::WaitUntil([&] { return dlg.m_Alarm.IsArmed() == 0; },
                                                        std::chrono::seconds(30));
  std::cout << (over ? "ready" : armed ? "the series did not end" : "not armed") << std::endl;
  std::string line;
  std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char* argv[]) {
  platform::SetBeepSink([](DWORD, DWORD) { return TRUE; });  // silent and quick
  const bool monthMenu = argc > 1 && std::string(argv[1]) == "month-menu";
  CDemoApp app;
  QTimer whileOpen;  // says "ready" from inside the menu's own loop
  whileOpen.setInterval(5);
  QObject::connect(&whileOpen, &QTimer::timeout, [&] {
    if (month_menu::OpenMenu() != nullptr) {
      whileOpen.stop();
      std::cout << "ready" << std::endl;
    }
  });
  platform::ui::test::ModalDialogWatcher watcher([&](CWnd& dialog) {
    auto& dlg = static_cast<CDemoDlg&>(dialog);
    if (!monthMenu) {
      QueueSixAlarms(dlg);
      return;
    }
    CWnd& calendar = *dlg.GetDlgItem(IDC_ALARM_DATE);
    const bool clicked = platform::ui::test::BringToFront(dlg) &&
                         platform::ui::test::ClickCalendarDay(calendar, 15) &&
                         platform::ui::test::RunUntil([&] {
                           return platform::ui::test::FocusedId(dlg) == IDC_ALARM_DATE;
                         }) &&
                         month_menu::QueueClickOnMonthName(calendar);
    if (!clicked) {
      std::cout << "the month's name could not be clicked" << std::endl;
      return;
    }
    whileOpen.start();
  });
  return AfxWinMain(argc, argv);
}
