/*
 * Runs TEDORI in-process on an in-memory console and checks the table, the final N and the bytes
 * printed. The first two tests go through one helper, which sets up the variables, makes the call
 * and copies the results into a plain struct that outlives the run. The last test makes the call
 * itself, because there the run stops by exception and the partly changed Y and N must still be
 * readable.
 */
#include "takehome/tedori.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/texts.h"
#include "testkit/memory_console.h"

namespace tbk {
namespace {

struct Table {
  std::vector<std::int32_t> values;  // Y(1) to Y(100)
  // NOLINTNEXTLINE(readability-identifier-naming): read as the table Y(day) it checks
  std::int32_t Y(std::int32_t day) const { return values.at(static_cast<std::size_t>(day - 1)); }
  std::int32_t n = 0;  // N after the call
  std::string output;
};

Table take_home(std::int32_t hourly, std::int32_t hours) {
  testkit::MemoryConsole mc("");
  tbk::Run run(mc.console);
  Var A('A');
  Var B('B');
  Array100 Y('Y');
  // TEDORI never leaves -1 in N, so a later match on n shows that the routine wrote the caller's
  // variable.
  std::int32_t N = -1;
  A.set(hourly);
  B.set(hours);
  TEDORI(run, A, B, Y, N);
  run.end_run();
  // A and B are passed by reference; the call must leave them as they were.
  EXPECT_EQ(A.value(), hourly);
  EXPECT_EQ(B.value(), hours);
  Table t;
  for (std::int32_t n = 1; n <= 100; ++n) {
    EXPECT_TRUE(Y(n).defined()) << "Y(" << n << ")";
    t.values.push_back(Y(n).value());
  }
  t.n = N;
  t.output = mc.out.bytes();
  return t;
}

const std::string kMessage = std::string(texts::kCannotCompute.sjis) + "\r\n";

TEST(Tedori, WorkedExampleFillsAllThirtyOneDays) {
  const Table t = take_home(850, 5);
  // Up to 20 days the gross pay, at most 85,000, stays below the first bound of 87,000, so nothing
  // is withheld.
  for (std::int32_t n = 1; n <= 20; ++n) EXPECT_EQ(t.Y(n), 4250 * n) << n;
  // Day 21 grosses 89,250, from which 290 is withheld, leaving 88,960.
  const std::int32_t later[] = {88960,  92890,  96820,  100710, 104640, 108570,
                                112500, 116270, 120200, 124130, 128060};
  for (std::int32_t n = 21; n <= 31; ++n) EXPECT_EQ(t.Y(n), later[n - 21]) << n;
  for (std::int32_t n = 32; n <= 100; ++n) EXPECT_EQ(t.Y(n), 0) << n;
  EXPECT_EQ(t.n, 32);
  EXPECT_EQ(t.output, "");
}

struct Case {
  std::int32_t a, b;
  // Days count from 1, so 0 is free to mean a full table, after which N is 32.
  std::int32_t message_at;  // day count of the message, 0 for none
  std::vector<std::pair<std::int32_t, std::int32_t>> entries;  // (n, Y(n))
};

TEST(Tedori, TableEndsWhereTheGrossPayReaches320000) {
  // 1280 x 10 meets the limit exactly: 25 days gross 320,000, which already has no row. Negative
  // pay falls in the first row, with nothing withheld.
  const Case cases[] = {
      {1500, 8, 27, {{7, 84000}, {8, 95150}, {26, 298130}, {27, 0}}},
      {1280, 10, 25, {{24, 293720}, {25, 0}}},
      {320000, 1, 1, {{1, 0}, {31, 0}}},
      {40000, 40000, 1, {{1, 0}}},
      {100000, 100000, 1, {{1, 0}}},  // the day's pay wraps to 1,410,065,408
      {0, 5, 0, {{1, 0}, {31, 0}}},
      {850, 0, 0, {{1, 0}, {31, 0}}},
      {-850, 5, 0, {{1, -4250}, {20, -85000}, {31, -131750}}},
      // 22 days of -100,000,000 wrap around to 2,094,967,296.
      {-100000000, 1, 22, {{21, -2100000000}, {22, 0}}},
  };
  for (const Case& c : cases) {
    const Table t = take_home(c.a, c.b);
    const std::string what = std::to_string(c.a) + " x " + std::to_string(c.b);
    EXPECT_EQ(t.n, c.message_at == 0 ? 32 : c.message_at) << what;
    EXPECT_EQ(t.output, c.message_at == 0 ? "" : kMessage) << what;
    for (const auto& [n, value] : c.entries) EXPECT_EQ(t.Y(n), value) << what << " Y(" << n << ")";
    // The day that prints the message gets no entry, so its Y is still the 0 from clearing.
    const std::int32_t last = c.message_at == 0 ? 31 : c.message_at - 1;
    for (std::int32_t n = last + 1; n <= 100; ++n)
      EXPECT_EQ(t.Y(n), 0) << what << " Y(" << n << ")";
  }
}

TEST(Tedori, UndefinedHoursOrWageStopInsideTedoriAfterClearingY) {
  const struct {
    bool a_set, b_set;
    const char* named;
  } cases[] = {{true, false, "B"}, {false, true, "A"}, {false, false, "B"}};
  for (const auto& c : cases) {
    testkit::MemoryConsole mc("");
    tbk::Run run(mc.console);
    Var A('A');
    Var B('B');
    Array100 Y('Y');
    std::int32_t N = 0;
    if (c.a_set) A.set(850);
    if (c.b_set) B.set(5);
    run.statement("CALL TEDORI(A, B, Y, N)");
    EXPECT_THROW(TEDORI(run, A, B, Y, N), RunStopped);
    EXPECT_EQ(mc.out.bytes(),
              std::string("*ERR* UV-05 " + std::string(texts::kStopUnsetVariable.sjis) + ": ") +
                  c.named +
                  "\r\n  in TEDORI at S = B * A\r\n"
                  "  in MAIN PROGRAM at CALL TEDORI(A, B, Y, N)\r\n");
    for (std::int32_t n = 1; n <= 100; ++n) EXPECT_TRUE(Y(n).defined());
    // The clearing loop ran to its end, leaving N at 101, and the stop came before the day loop
    // could reset it.
    EXPECT_EQ(N, 101);
  }
}

}  // namespace
}  // namespace tbk
