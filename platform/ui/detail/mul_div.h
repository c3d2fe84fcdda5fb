// The one rounded scaling of the class library, for its public MulDiv and for the backends (dialog
// units to pixels): number * numerator / denominator in 64 bits, rounded half away from zero.
//
//   RoundedMulDiv(-16, 120, 96) == -20, RoundedMulDiv(11, 144, 96) == 17 (16.5),
//   RoundedMulDiv(7, 1, 0) == -1 (no denominator)
#pragma once

namespace platform::ui::detail {

// -1 for a zero denominator; otherwise the rounded quotient (a result beyond int is cut to int).
constexpr int RoundedMulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) {
    return -1;
  }
  long long product = static_cast<long long>(number) * numerator;  // |product| < 2^62
  long long divisor = denominator;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  const long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor
                                       : -((-product + half) / divisor));
}

static_assert(RoundedMulDiv(-16, 120, 96) == -20);
static_assert(RoundedMulDiv(11, 144, 96) == 17);
static_assert(RoundedMulDiv(-11, 144, 96) == -17);
static_assert(RoundedMulDiv(3, 5, -2) == -8);
static_assert(RoundedMulDiv(7, 1, 0) == -1);

}  // namespace platform::ui::detail
