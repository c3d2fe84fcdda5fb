// The dialog as the Qt backend's widgets show it: the layout in dialog units of the dialog font,
// the window's flags and title, and what a screen reader reads of each control.
#include <QAccessible>
#include <QFontMetrics>
#include <QIcon>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "test_dialog_qt.h"
#include "tests/support/widget_place.h"

namespace ui_test {
namespace {

using Fixture = QtDialogFixture;

// Reads the finished widgets through Qt itself and compares them with the template and with what
// the dialog's own calls report. Layout is checked in pixels worked out from the font's metrics,
// and accessibility through the interface Qt offers to screen readers, so text set through the
// dialog must arrive there too.
TEST_F(Fixture, DataExchangeWritesWhatAScreenReaderReads) {
  dlg->m_strStatus = "Armed";
  dlg->UpdateData(FALSE);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Name),
            "Armed");
}

TEST_F(Fixture, LayoutIsInDialogUnitsOfTheDialogFont) {
  const QFontMetrics metrics(DialogWidget()->font());
  // The average width of the 52 letters, rounded to the nearest pixel: 338 pixels give 338 / 26 =
  // 13, then (13 + 1) / 2 = 7 for an average of 6.5.
  const int baseX =
      (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) /
      2;
  // Four horizontal and eight vertical dialog units make one base unit each way, so the mapped
  // corner is the base unit itself.
  RECT unit{0, 0, 4, 8};
  dlg->MapDialogRect(&unit);
  EXPECT_EQ(unit.right, baseX);
  EXPECT_EQ(unit.bottom, metrics.height());
  EXPECT_EQ(DialogWidget()->font().pointSize(), 8);

  for (const auto& c : TestTemplate().controls) {
    if (c.id == IDC_STATIC || c.id == kSpin || c.id == kEdit || c.id == kCalendar) {
      continue;  // up-down and buddy are placed together; the calendar sits inside its edge
    }
    EXPECT_EQ(testing_support::PlaceInWindow(Widget(c.id)), Mapped(*dlg, c)) << c.id;
  }
  RECT client{0, 0, 300, 200};
  dlg->MapDialogRect(&client);
  const QSize expected(client.right, client.bottom);
  EXPECT_EQ(DialogWidget()->size(), expected);
  EXPECT_EQ(DialogWidget()->minimumSize(), expected);  // not resizable
  EXPECT_EQ(DialogWidget()->maximumSize(), expected);
  EXPECT_FALSE(DialogWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(DialogWidget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(DialogWidget()->windowTitle(), " Test Dialog");
}

TEST_F(Fixture, EveryControlHasAnAccessibleName) {
  // The status control's name is its current text, so it needs one before the table is checked.
  dlg->SetDlgItemText(kStatus, "Armed");
  struct Case {
    int id;
    const char* name;
  };
  const Case cases[] = {{kPush, "Push"},   {kRadioB, "Beta"}, {kCheck, "Check"},
                        {kGroup, "Group"}, {kEdit, "Amount"}, {kSpin, "Amount up-down"},
                        {kTime, "Time"},   {kUntil, "Until"}, {kCalendar, "Date"},
                        {kStatus, "Armed"}};
  for (const Case& c : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Widget(c.id));
    ASSERT_NE(accessible, nullptr) << c.id;
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name) << c.id;
  }
  // With the name taken by the text, "State" is offered as the description.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kStatus))->text(QAccessible::Description),
            "State");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(kSpin))->role(), QAccessible::SpinBox);
}

// An .ico file of square 32-bit images, one of `side` pixels in colour `argb` per entry.
std::vector<std::byte> IcoFile(const std::vector<std::pair<int, std::uint32_t>>& images) {
  std::vector<std::byte> bytes;
  // `size` bytes, little-endian: past the value's four bytes, zeros.
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<std::byte>(i < 4 ? value >> (8 * i) : 0));
    }
  };
  put(0, 2);
  put(1, 2);
  put(static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  const auto image_size = [](int side) {
    // Header, colour rows, and the mask's rows of one bit a pixel padded to four bytes.
    return static_cast<std::uint32_t>(40 + side * side * 4 + side * ((side + 31) / 32 * 4));
  };
  for (const auto& [side, argb] : images) {
    put(static_cast<std::uint32_t>(side), 1);
    put(static_cast<std::uint32_t>(side), 1);
    put(0, 2);  // colours, reserved
    put(1, 2);  // planes
    put(32, 2);
    put(image_size(side), 4);
    put(offset, 4);
    offset += image_size(side);
  }
  for (const auto& [side, argb] : images) {
    put(40, 4);
    put(static_cast<std::uint32_t>(side), 4);
    put(static_cast<std::uint32_t>(2 * side), 4);  // colours and mask
    put(1, 2);
    put(32, 2);
    put(0, 4);
    put(image_size(side) - 40, 4);
    put(0, 16);
    for (int i = 0; i < side * side; ++i) {
      put(argb, 4);
    }
    put(0, side * ((side + 31) / 32 * 4));
  }
  return bytes;
}

TEST_F(Fixture, AnIconShowsTheLastImageOfEachSizeInItsFile) {
  constexpr int kIconId = 901;
  constexpr std::uint32_t kRed = 0xFFFF0000;
  constexpr std::uint32_t kGreen = 0xFF00FF00;
  constexpr std::uint32_t kBlue = 0xFF0000FF;
  // The registry keeps a view of the bytes: they live as long as the program.
  static const std::vector<std::byte> file = IcoFile({{16, kRed}, {32, kGreen}, {16, kBlue}});
  ASSERT_TRUE(platform::ui::RegisterIconResource(kIconId, file));
  const HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconId));
  ASSERT_NE(icon, nullptr);
  dlg->SetIcon(icon, TRUE);
  const QIcon shown = DialogWidget()->windowIcon();
  EXPECT_EQ(shown.availableSizes().size(), 2);
  EXPECT_EQ(shown.pixmap(16).toImage().pixel(8, 8), kBlue);
  EXPECT_EQ(shown.pixmap(32).toImage().pixel(8, 8), kGreen);
}

}  // namespace
}  // namespace ui_test
