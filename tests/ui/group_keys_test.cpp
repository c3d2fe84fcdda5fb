// The arrow keys on check boxes and push buttons move the focus within the control's group only
// (the controls from one WS_GROUP to the next), wrapping there and skipping controls that are
// disabled, and never check anything; a control that starts a group of its own keeps the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "platform/ui/class_library.h"
#include "platform/ui/testing/test_seam.h"
#include "tests/support/run_until.h"

namespace {

constexpr int kTemplateId = 901;
constexpr int kFirst = 300;  // starts the group of three check boxes
constexpr int kSecond = 301;
constexpr int kOff = 302;   // disabled
constexpr int kPush = 310;  // a group of its own

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX;

const platform::ui::ControlTemplate kControls[] = {
    {kFirst, WC_BUTTON, "First", 10, 10, 60, 10, kCheck | WS_GROUP},
    {kSecond, WC_BUTTON, "Second", 10, 22, 60, 10, kCheck},
    {kOff, WC_BUTTON, "Off", 10, 34, 60, 10, kCheck | WS_DISABLED},
    {kPush, WC_BUTTON, "Push", 10, 50, 50, 14, kChild | WS_GROUP | BS_PUSHBUTTON},
};

const platform::ui::DialogTemplate kTemplate = {" Group Keys",
                                                WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SHELLFONT,
                                                0,
                                                0,
                                                0,
                                                100,
                                                80,
                                                8,
                                                "MS Shell Dlg",
                                                FW_NORMAL,
                                                FALSE,
                                                DEFAULT_CHARSET,
                                                kControls};

class GroupKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::EnsureUiStarted();
    platform::ui::RegisterDialogResource(kTemplateId, kTemplate);
    m_dlg = std::make_unique<CDialog>(kTemplateId);
    ASSERT_TRUE(m_dlg->Create(kTemplateId));
    QWidget* window = platform::ui::test::WidgetOf(*m_dlg);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override { m_dlg->DestroyWindow(); }

  QWidget* Widget(int id) const { return platform::ui::test::ControlWidget(*m_dlg, id); }

  std::unique_ptr<CDialog> m_dlg;
};

TEST_F(GroupKeysTest, ArrowsMoveWithinTheGroupOnly) {
  const struct {
    const char* name;
    int from;
    Qt::Key key;
    int to;
  } cases[] = {
      {"Right to the next", kFirst, Qt::Key_Right, kSecond},
      {"Down to the next", kFirst, Qt::Key_Down, kSecond},
      {"past the disabled one, wrapping to the first", kSecond, Qt::Key_Right, kFirst},
      {"Left wraps backwards past the disabled one", kFirst, Qt::Key_Left, kSecond},
      {"Up to the previous", kSecond, Qt::Key_Up, kFirst},
      {"a group of its own keeps the focus", kPush, Qt::Key_Right, kPush},
      {"backwards too", kPush, Qt::Key_Up, kPush},
  };
  for (const auto& c : cases) {
    Widget(c.from)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing_support::RunUntil([&] { return Widget(c.from)->hasFocus(); })) << c.name;
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(QApplication::focusWidget(), Widget(c.to)) << c.name;
    for (const int id : {kFirst, kSecond, kOff}) {
      EXPECT_EQ(m_dlg->IsDlgButtonChecked(id), BST_UNCHECKED) << c.name << ": " << id;
    }
  }
}

}  // namespace
