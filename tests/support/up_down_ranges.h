// The ranges the demo dialog's up-down controls have from start-up, as a user may step them; the
// dialog tests of both backends check them against UDM_GETRANGE32.
//
//   for (const auto& range : testing_support::kUpDownRanges) ...   // {IDC_COUNT_SPIN, 1, 999}, ...
#pragma once

#include "app/resource.h"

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

}  // namespace testing_support
