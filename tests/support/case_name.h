// Names the cases of a parameterised test after their `name` field, so that each case reads as
// Suite/Test/Name in the list and in a failure:
//
//   struct KnownDate { const char* name; SYSTEMTIME st; std::uint64_t ticks; };
//   INSTANTIATE_TEST_SUITE_P(Dates, KnownDateTest, testing::Values(...),
//                            testing_support::CaseName{});   // Dates/KnownDateTest.X/UnixEpoch
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace testing_support
