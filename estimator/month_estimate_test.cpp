#include "estimator/month_estimate.h"

#include <optional>

#include <gtest/gtest.h>

#include "takehome/tedori.h"
#include "testkit/memory_console.h"

namespace tbk {
namespace {

// Z(1) of a one-month estimate with the take-home table of `a` and `b`, or
// nothing where the transfer lies in no band.
std::optional<std::int32_t> estimate(std::int32_t a, std::int32_t b, std::int32_t c,
                                     std::int32_t d) {
  testkit::MemoryConsole mc("");
  tbk::Run run(mc.console);
  MainVariables v;
  v.A.set(a);
  v.B.set(b);
  v.C.set(c);
  for (std::int32_t k = 1; k <= 100; ++k) v.D(k).set(0);
  v.D(1).set(d);
  TEDORI(run, v.A, v.B, v.Y, v.N);
  month_estimate(run, v);
  for (std::int32_t k = 2; k <= 12; ++k) EXPECT_EQ(v.Z(k).value(), 0);
  if (!v.Z(1).defined()) return std::nullopt;
  return v.Z(1).value();
}

TEST(MonthEstimate, WorkedExample) {
  const struct {
    std::int32_t transfer;
    std::optional<std::int32_t> z;
  } cases[] = {
      {0, 0},          {3000, std::nullopt}, {4249, std::nullopt},   {4250, 4250 - 400},
      {80000, 69300},  {80749, 69300},       {80750, 69300},         {85000, 73150},
      {100000, 84700}, {128059, 111650},     {128060, std::nullopt}, {-5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(estimate(850, 5, 200, c.transfer), c.z) << c.transfer;
}

// One yen either side of a band edge that a single row of the withholding
// table decides, and a wrapped table in which many bands hold the transfer.
TEST(MonthEstimate, BandEdgesSetByOneRowAndTheLastOfManyBands) {
  const struct {
    const char* name;
    std::int32_t a, b, c, transfer;
    std::optional<std::int32_t> z;
  } cases[] = {
      // 950 x 5: Y(19) = 90,250 - 370 = 89,880 and Y(20) = 95,000 - 770 (row
      // 10) = 94,230, so 94,229 is still band 19.
      {"row 10 below its edge", 950, 5, 0, 94229, 19 * 4750},
      {"row 10 at its edge", 950, 5, 0, 94230, 20 * 4750},
      // 1,000 x 8: Y(30) = 240,000 - 9,730 = 230,270 and Y(31) = 248,000 -
      // 10,240 (row 84) = 237,760; no band reaches past Y(31).
      {"row 84 below its edge", 1000, 8, 0, 237759, 30 * 8000},
      {"row 84 at its edge", 1000, 8, 0, 237760, std::nullopt},
      {"row 84 past its edge", 1000, 8, 0, 237765, std::nullopt},
      // 65,536 x 32,768 wraps to -2^31: every odd day count has -2^31 and
      // every even one 0, so -1 lies in all fifteen odd bands. Band 29
      // decides: 29 x -2^31 - 29 x 2 wraps to 2,147,483,590 (band 1 would
      // give 2,147,483,646).
      {"wrapped table: the last band decides", 65536, 32768, 1, -1, 2147483590},
  };
  for (const auto& c : cases) EXPECT_EQ(estimate(c.a, c.b, c.c, c.transfer), c.z) << c.name;
}

TEST(MonthEstimate, FareThresholdsAreInclusive) {
  EXPECT_EQ(estimate(850, 5, 320, 42500), 32490);  // band 10, 9 days counted
  EXPECT_EQ(estimate(850, 5, 319, 42500), 36120);  // band 10, 10 days counted
  const struct {
    std::int32_t fare, n, counted;
  } cases[] = {
      {179, 30, 30}, {180, 30, 29}, {179, 19, 19}, {180, 19, 18},  {180, 18, 18},
      {239, 14, 14}, {240, 14, 13}, {239, 18, 18}, {240, 18, 17},  {239, 19, 18},
      {240, 19, 18}, {319, 10, 10}, {320, 10, 9},  {319, 13, 13},  {320, 13, 12},
      {319, 14, 13}, {320, 14, 13}, {320, 9, 9},   {100000, 1, 1}, {-1000, 30, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(days_counted(c.fare, c.n), c.counted) << c.fare << " " << c.n;
}

TEST(MonthEstimate, EveryBandFromTwoToThirtyStartsAtItsTakeHomePay) {
  // With 850 x 5 and no fare, band n counts n days: n * 4,250.
  const std::int32_t y[] = {0,      4250,   8500,   12750,  17000,  21250,  25500,  29750,
                            34000,  38250,  42500,  46750,  51000,  55250,  59500,  63750,
                            68000,  72250,  76500,  80750,  85000,  88960,  92890,  96820,
                            100710, 104640, 108570, 112500, 116270, 120200, 124130, 128060};
  for (std::int32_t n = 2; n <= 30; ++n) {
    EXPECT_EQ(estimate(850, 5, 0, y[n]), 4250 * n) << n;
    EXPECT_EQ(estimate(850, 5, 0, y[n] - 1), 4250 * (n - 1)) << n;
  }
}

TEST(MonthEstimate, HighFareGivesANegativeNetIncome) {
  EXPECT_EQ(estimate(850, 5, 5000, 42500), 9 * 4250 - 9 * 10000);
  // A fare of tens of millions wraps the fare term around.
  EXPECT_EQ(estimate(850, 5, 2000000000, 4250), sub(4250, mul(2000000000, 2)));
}

TEST(MonthEstimate, NoBandWhenTheDaysPayIsNotPositive) {
  EXPECT_EQ(estimate(0, 5, 200, 100), std::nullopt);
  EXPECT_EQ(estimate(-850, 5, 200, -4250), std::nullopt);
  // A short table (message at 27 days): the band of day count 26 is empty.
  EXPECT_EQ(estimate(1500, 8, 0, 298130), std::nullopt);
  EXPECT_EQ(estimate(1500, 8, 0, 298129), 25 * 12000);
}

}  // namespace
}  // namespace tbk
