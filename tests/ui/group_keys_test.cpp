// The arrow keys on check boxes and push buttons move the focus within the control's group only
// (the controls from one WS_GROUP to the next), wrapping there and skipping controls that are
// disabled, and never check anything; a control that starts a group of its own keeps the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/class_library.h"
#include "platform/ui/testing/input.h"
#include "test_dialog.h"

namespace {

constexpr int kTemplateId = 901;
constexpr int kFirst = 300;  // starts the group of three check boxes
constexpr int kSecond = 301;
constexpr int kOff = 302;   // disabled
constexpr int kPush = 310;  // a group of its own

// WS_TABSTOP lets TabTo() put the focus on an enabled control with the Tab key alone.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX;

// The order here is what forms the groups: one runs from a WS_GROUP control up to the next, so
// kPush's own WS_GROUP is also what ends the check boxes' group. kOff stands last in that group,
// so a move forward from kSecond and one backward from kFirst both have to pass over it.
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
    // Made before anything below can skip or fail, since TearDown() still runs then and
    // dereferences m_dlg.
    m_dlg = std::make_unique<CDialog>(kTemplateId);
    if (!m_dlg->Create(kTemplateId)) {
      if (platform::ui::test::UnderWine()) {
        GTEST_SKIP() << "no window can be made here (Wine without a display)";
      }
      FAIL() << "the dialog was not built";
    }
    // The keys go to the focused control, so the dialog must be active before a test presses one.
    ASSERT_TRUE(platform::ui::test::BringToFront(*m_dlg)) << "the dialog never became active";
  }
  void TearDown() override { m_dlg->DestroyWindow(); }

  std::unique_ptr<CDialog> m_dlg;
};

TEST_F(GroupKeysTest, ArrowsMoveWithinTheGroupOnly) {
  using platform::ui::test::Key;
  // With First, Second and the disabled Off in one group, Right from Second passes Off, reaches
  // the group's end and wraps to First. Left from First wraps to the end, passes Off and stops on
  // Second.
  const struct {
    const char* name;
    int from;
    Key key;
    int to;
  } cases[] = {
      {"Right to the next", kFirst, Key::kRight, kSecond},
      {"Down to the next", kFirst, Key::kDown, kSecond},
      {"past the disabled one, wrapping to the first", kSecond, Key::kRight, kFirst},
      {"Left wraps backwards past the disabled one", kFirst, Key::kLeft, kSecond},
      {"Up to the previous", kSecond, Key::kUp, kFirst},
      {"a group of its own keeps the focus", kPush, Key::kRight, kPush},
      {"backwards too", kPush, Key::kUp, kPush},
  };
  for (const auto& c : cases) {
    // Each case tabs to its own start, so it does not depend on where the one before left the
    // focus.
    ASSERT_TRUE(ui_test::TabTo(*m_dlg, c.from)) << c.name;
    platform::ui::test::PressKey(c.key);
    EXPECT_EQ(platform::ui::test::FocusedId(*m_dlg), c.to) << c.name;
    // Nothing resets the boxes between cases, so one that an arrow key checked would go on failing
    // in the cases after it.
    for (const int id : {kFirst, kSecond, kOff}) {
      EXPECT_EQ(m_dlg->IsDlgButtonChecked(id), BST_UNCHECKED) << c.name << ": " << id;
    }
  }
}

}  // namespace
