// The ranges the demo dialog's up-down controls have from start-up, as a user may step them, and
// the check of them that the dialog tests of both backends make.
//
//   testing_support::ExpectStartUpRanges(m_dlg);   // IDC_COUNT_SPIN 1..999, IDC_DAYS_SPIN 0..365, ...
#pragma once

#include <gtest/gtest.h>

#include "app/resource.h"
#include "platform/ui/wnd.h"

namespace testing_support {

struct UpDownRange {
  int id;
  int lower;
  int upper;
};

inline constexpr UpDownRange kUpDownRanges[] = {
    {IDC_COUNT_SPIN, 1, 999},       {IDC_DAYS_SPIN, 0, 365},   {IDC_HOURS_SPIN, 0, 24},
    {IDC_MINUTES_SPIN, 0, 60},      {IDC_SECONDS_SPIN, 0, 60}, {IDC_MILLISECONDS_SPIN, 0, 999},
    {IDC_DAY_OF_MONTH_SPIN, 1, 31},
};

// Expects every up-down of `dialog` to report its start-up range through UDM_GETRANGE32.
inline void ExpectStartUpRanges(CWnd& dialog) {
  for (const auto& range : kUpDownRanges) {
    int lower = -1;
    int upper = -1;
    dialog.SendDlgItemMessage(range.id, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                              reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, range.lower) << "up-down " << range.id;
    EXPECT_EQ(upper, range.upper) << "up-down " << range.id;
  }
}

}  // namespace testing_support
