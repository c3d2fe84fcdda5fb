// A program whose other headers define TRUE and FALSE as macros, as many C libraries do, includes
// the kernel's headers after them; the truth values still read 1 and 0 both ways.
#define FALSE (0)
#define TRUE (!FALSE)

#include "platform/kernel/file_append.h"
#include "platform/kernel/local_time.h"
#include "platform/kernel/one_shot_timer.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/win_types.h"
#include "platform/kernel/window_message.h"

#include <gtest/gtest.h>

namespace {

TEST(TrueFalseMacrosTest, KernelResultsCompareWithTheProgramsMacros) {
  SYSTEMTIME valid{2024, 5, 0, 7, 14, 5, 9, 0};
  SYSTEMTIME month_13{2024, 13, 0, 7, 14, 5, 9, 0};
  FILETIME ft{};
  EXPECT_EQ(SystemTimeToFileTime(&valid, &ft), TRUE);
  EXPECT_EQ(SystemTimeToFileTime(&month_13, &ft), FALSE);
  EXPECT_EQ(PostMessage(nullptr, WM_USER, 0, 0), FALSE);
}

}  // namespace
