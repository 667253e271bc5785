/*
 * Checks that whole numbers start undefined, that arrays accept subscripts 1 to 100, and that
 * arithmetic wraps at 32 bits.
 */
#include "console/value.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tbk {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Value, StartsUndefinedAndIsDefinedOnceSet) {
  Var a('A');
  EXPECT_FALSE(a.defined());
  a.set(-5);
  EXPECT_TRUE(a.defined());
  EXPECT_EQ(a.value(), -5);
  EXPECT_EQ(a.name(), 'A');
}

TEST(Value, ArrayIsIndexedOneToHundredAndStartsUndefined) {
  Array100 z('Z');
  for (std::int32_t n = 1; n <= 100; ++n) EXPECT_FALSE(z(n).defined()) << n;
  z(1).set(11);
  z(100).set(1100);
  EXPECT_EQ(z(1).value(), 11);
  EXPECT_EQ(z(100).value(), 1100);
  EXPECT_FALSE(z(2).defined());
  EXPECT_FALSE(z(99).defined());
}

// Tries the nearest subscript on either side of the range. The death test runs the call in a child
// process, and the empty pattern accepts whatever it prints.
TEST(ValueDeathTest, SubscriptOutsideOneToHundredEndsTheProcess) {
  Array100 y('Y');
  EXPECT_DEATH(y(0), "");
  EXPECT_DEATH(y(101), "");
}

struct WrapCase {
  std::int32_t a, b, sum, difference, product;
};

// 100000 * 100000 is 10000000000; less 2 * 4294967296 that leaves 1410065408. For a negative
// product, -2200000000 + 4294967296 gives 2094967296.
TEST(Value, ArithmeticKeepsTheLowThirtyTwoBits) {
  const WrapCase cases[] = {
      {2, 3, 5, -1, 6},
      {kMax, 1, kMin, kMax - 1, kMax},
      {kMin, -1, kMax, kMin + 1, kMin},
      {kMin, kMin, 0, 0, 0},
      {100000, 100000, 200000, 0, 1410065408},
      {-100000000, 22, -99999978, -100000022, 2094967296},
      {40000, 40000, 80000, 0, 1600000000},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(mul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

}  // namespace
}  // namespace tbk
