// The dialog's teardown on the Qt backend: its widgets go while the library's windows behind them
// still exist, so that no event their destruction sends (the focus leaving the calendar) reaches a
// filter whose window is already gone. The address sanitizer's build shows the case.
#include <QTimer>

#include "app_test_support_qt.h"
#include "month_menu_qt.h"

namespace {

using app_test::RunUntil;

// The close box clicked while the month menu is open hides the dialog; the menu's Escape then
// gives the focus back to the calendar of the hidden dialog, which still holds it when the
// window goes.
TEST(TeardownTest, ClosingWithTheMonthMenuOpenLeavesNothingUsedAfterItsWindowWent) {
  app_test::ScratchDirectory scratch;
  app_test::BeepCounter beeps;
  platform::ui::test::EnsureUiStarted();
  CDemoDlg dlg;
  bool menuOpened = false;
  bool closed = false;
  QTimer whileOpen;  // looks for the menu from inside its own loop
  whileOpen.setInterval(5);
  QObject::connect(&whileOpen, &QTimer::timeout, [&] {
    if (month_menu::OpenMenu() == nullptr) {
      return;
    }
    whileOpen.stop();
    menuOpened = true;
    closed = platform::ui::test::ClickCloseBox(dlg);
    EXPECT_TRUE(month_menu::PressEscapeOnMenu());
  });
  platform::ui::test::ModalDialogWatcher watcher([&](CWnd&) {
    ASSERT_TRUE(platform::ui::test::BringToFront(dlg));
    CWnd& calendar = *dlg.GetDlgItem(IDC_ALARM_DATE);
    ASSERT_TRUE(platform::ui::test::ClickCalendarDay(calendar, 15));
    ASSERT_TRUE(RunUntil([&] { return platform::ui::test::FocusedId(dlg) == IDC_ALARM_DATE; }));
    whileOpen.start();
    ASSERT_TRUE(month_menu::QueueClickOnMonthName(calendar));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(menuOpened) << "the click on the month's name opened no menu";
  EXPECT_TRUE(closed);
  EXPECT_EQ(month_menu::OpenMenu(), nullptr);
}

}  // namespace
