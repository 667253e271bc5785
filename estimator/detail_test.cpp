#include "estimator/detail.h"

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "estimator/driver.h"
#include "estimator/line_room.h"
#include "takehome/tedori.h"
#include "testkit/memory_console.h"

namespace tbk {
namespace {

DetailAnswers answers(std::int32_t wage, std::int32_t hours, std::int32_t fare,
                      std::int32_t every_month) {
  DetailAnswers a{wage, hours, fare, {}};
  a.transfers.fill(every_month);
  return a;
}

void expect_month(const DetailMonth& m, std::int32_t days, std::int32_t gross, std::int32_t fares,
                  std::int32_t net, const std::string& what) {
  EXPECT_TRUE(m.estimated) << what;
  EXPECT_EQ(m.days, days) << what;
  EXPECT_EQ(m.gross, gross) << what;
  EXPECT_EQ(m.fares, fares) << what;
  EXPECT_EQ(m.net, net) << what;
}

// 850 yen, 5 hours, a fare of 200 and 100,000 every month: band 23, one day
// fewer for the fare, so 22 days of 4,250 yen less 400 yen of fares; the
// gross total is over 1,030,000 although the net total is not.
TEST(DetailNumbers, TheWorkedExample) {
  const DetailNumbers d = detail_numbers(answers(850, 5, 200, 100000), 2026);
  for (const DetailMonth& m : d.months) expect_month(m, 22, 93500, 8800, 84700, "month");
  EXPECT_TRUE(d.complete);
  expect_month(d.total, 264, 1122000, 105600, 1016400, "total");
  EXPECT_FALSE(d.within_annual_line);
  EXPECT_EQ(d.annual_line_over, 92000);
  ASSERT_NE(d.law, nullptr);
  EXPECT_EQ(d.law->reiwa, 8);
  EXPECT_FALSE(d.table_cut_short);
  const LineRoom room = line_room(answers(850, 5, 200, 100000), d);
  ASSERT_EQ(room.line_count, 7U);
  EXPECT_EQ(room.lines[0].line->amount, 1780000);  // own income tax
  EXPECT_EQ(room.lines[0].standing, Standing::kInside);
  EXPECT_EQ(room.lines[0].left, 658000);
  EXPECT_EQ(room.lines[4].line->amount, 1300000);  // social insurance, less than
  EXPECT_EQ(room.lines[4].left, 177999);
}

// Months of their own: no transfer, bands each side of the fare adjustment,
// a transfer below one day's pay, and the table cut short at 320,000 yen.
TEST(DetailNumbers, EachMonthAsTheMonthEstimateCountsIt) {
  DetailAnswers a = answers(850, 5, 200, 0);
  a.transfers[1] = 80000;   // band 18: under the adjustment, 18 days
  a.transfers[2] = 85000;   // band 20: one day fewer, 19
  a.transfers[3] = 128059;  // band 30: 29
  const DetailNumbers d = detail_numbers(a, 2026);
  expect_month(d.months[0], 0, 0, 0, 0, "no transfer");
  expect_month(d.months[1], 18, 76500, 7200, 69300, "band 18");
  expect_month(d.months[2], 19, 80750, 7600, 73150, "band 20");
  expect_month(d.months[3], 29, 123250, 11600, 111650, "band 30");
  EXPECT_TRUE(d.complete);
  EXPECT_TRUE(d.within_annual_line);
  EXPECT_EQ(d.annual_line_left, 1030000 - 76500 - 80750 - 123250);

  // 42,500 is band 10: a fare of 320 counts 9 days, one of 319 all 10.
  a = answers(850, 5, 320, 0);
  a.transfers[0] = 42500;
  expect_month(detail_numbers(a, 2026).months[0], 9, 38250, 5760, 32490, "fare 320");
  a.fare = 319;
  expect_month(detail_numbers(a, 2026).months[0], 10, 42500, 6380, 36120, "fare 319");

  // Below one day's pay, and at 31 days' take-home pay: no band.
  a = answers(850, 5, 200, 0);
  a.transfers[5] = 3000;
  a.transfers[6] = 128060;
  const DetailNumbers stopped = detail_numbers(a, 2026);
  EXPECT_FALSE(stopped.months[5].estimated);
  EXPECT_FALSE(stopped.months[6].estimated);
  EXPECT_FALSE(stopped.complete);

  // 10,000 yen for 8 hours: the fourth day reaches 320,000 and the table
  // ends at three days (計算できません); one or two days still have a band.
  a = answers(10000, 8, 0, 0);
  a.transfers[0] = 80000;
  a.transfers[1] = 200000;
  a.transfers[2] = 300000;
  const DetailNumbers cut = detail_numbers(a, 2026);
  expect_month(cut.months[0], 1, 80000, 0, 80000, "one day");
  expect_month(cut.months[1], 2, 160000, 0, 160000, "two days");
  EXPECT_FALSE(cut.months[2].estimated);
  EXPECT_TRUE(cut.table_cut_short);
  EXPECT_FALSE(stopped.table_cut_short);
}

// The 1,030,000 yen of the totals is judged as 103万円以下: a gross total
// of exactly 1,030,000 is 0 left, never 0 over (over it, the worked
// example above).
TEST(DetailNumbers, TheAnnualLineHoldsItsOwnAmount) {
  // 10 days of 10,300 yen in each of ten months, the transfer that of 10
  // days exactly.
  const WithholdingRow* row = withholding_row(103000);
  ASSERT_NE(row, nullptr);
  DetailAnswers exact = answers(10300, 1, 0, 0);
  for (std::size_t k = 0; k < 10; ++k) exact.transfers[k] = take_home_pay(103000, *row);
  const DetailNumbers on = detail_numbers(exact, 2024);
  ASSERT_EQ(on.total.gross, 1030000);
  EXPECT_TRUE(on.within_annual_line);
  EXPECT_EQ(on.annual_line_left, 0);
  EXPECT_EQ(on.annual_line_over, 0);
  const RoomToLine own_tax = line_room(exact, on).lines[0];
  EXPECT_EQ(own_tax.standing, Standing::kInside);
  EXPECT_EQ(own_tax.left, 0);

  // A gross total of 1 yen: 1,029,999 left.
  DetailAnswers a = answers(1, 1, 0, 0);
  a.transfers[0] = 1;  // band 1 of one yen a day: 1 day, gross 1
  EXPECT_EQ(detail_numbers(a, 2026).annual_line_left, 1029999);
}

// The lines of each year as the pages state them; a year the table does
// not hold has none.
TEST(DetailNumbers, TheLinesOfEachYear) {
  const struct {
    std::int32_t year;
    std::vector<std::int32_t> amounts;
  } cases[] = {
      {2020, {1030000, 1030000, 1300000, 1800000}},
      {2024, {1030000, 1030000, 1300000, 1800000}},
      {2025, {1600000, 1230000, 1500000, 1880000, 1300000, 1500000, 1800000}},
      {2026, {1780000, 1360000, 1590000, 1970000, 1300000, 1500000, 1800000}},
      {2027, {1780000, 1360000, 1590000, 1970000, 1300000, 1500000, 1800000}},
  };
  for (const auto& c : cases) {
    const LawYear* year = law_year(c.year);
    ASSERT_NE(year, nullptr) << c.year;
    EXPECT_EQ(year->reiwa, c.year - 2018);
    std::vector<std::int32_t> amounts;
    for (std::size_t i = 0; i < year->line_count; ++i) {
      const LawLine& l = year->lines[i];
      amounts.push_back(l.amount);
      // Social insurance is less than its line and counts the allowance;
      // the tax lines are at most theirs.
      EXPECT_EQ(l.counts_commuting_allowance, l.rule == LineRule::kBelow) << c.year;
      EXPECT_EQ(l.source == Source::kInsurance, l.counts_commuting_allowance) << c.year;
    }
    EXPECT_EQ(amounts, c.amounts) << c.year;
  }
  // The years beside the table's bounds, from the table itself: a new year
  // moves them.
  for (const std::int32_t unknown : {0, 1999, kFirstLawYear - 1, kLatestLawYear + 1, 9999}) {
    EXPECT_EQ(law_year(unknown), nullptr) << unknown;
    const DetailAnswers a = answers(850, 5, 200, 100000);
    const DetailNumbers d = detail_numbers(a, unknown);
    EXPECT_EQ(d.law, nullptr);
    EXPECT_EQ(line_room(a, d).line_count, 0U);
    EXPECT_EQ(d.year, unknown);
  }
  ASSERT_NE(law_year(kFirstLawYear), nullptr);
  EXPECT_EQ(law_year(kFirstLawYear)->year, kFirstLawYear);
  ASSERT_NE(law_year(kLatestLawYear), nullptr);
  EXPECT_EQ(law_year(kLatestLawYear)->year, kLatestLawYear);
}

// The guide (README.ja.md) gives the lines of each year in a table of its
// own, rows such as
//   | 2026・2027年分 | 本人の所得税 | 178万円 | 以下 | 扶養なし |
//   国税庁タックスアンサーNo.1410・No.1199 |
// It must say what the program's table says: every year, every line, its
// amount, its rule, whom it binds (the 内訳's tags) and its source, and
// nothing else.
TEST(DetailNumbers, TheGuidesTableOfLinesIsTheProgramsTable) {
  std::ifstream file(TORUBANIKU_SOURCE_DIR "/README.ja.md");
  ASSERT_TRUE(file) << "cannot read README.ja.md";
  const std::string guide{std::istreambuf_iterator<char>(file), {}};
  using Row = std::tuple<std::string, std::int32_t, std::string, std::string, std::string>;
  std::map<std::int32_t, std::vector<Row>> in_guide;
  const std::regex row("\\| (\\d{4})(?:(〜|・)(\\d{4}))?年分 \\| ([^|]+) \\| (\\d+)万円 \\| "
                       "(以下|未満) \\| ([^|]+) \\| ([^|]+) \\|");
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), row);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const std::int32_t first = std::stoi(m[1]);
    const std::int32_t last = m[3].matched ? std::stoi(m[3]) : first;
    for (std::int32_t year = first; year <= last; ++year) {
      in_guide[year].emplace_back(m[4], std::stoi(m[5]) * 10000, m[6], m[7], m[8]);
    }
  }
  ASSERT_FALSE(in_guide.empty()) << "no table of lines in README.ja.md";
  auto reading = [](const texts::Text& text) {
    return std::string(reinterpret_cast<const char*>(text.reading));
  };
  for (std::int32_t year = kFirstLawYear - 1; year <= kLatestLawYear + 1; ++year) {
    std::vector<Row> in_program;
    if (const LawYear* law = law_year(year)) {
      for (std::size_t i = 0; i < law->line_count; ++i) {
        const LawLine& l = law->lines[i];
        std::string purpose = reading(purpose_text(l.purpose));
        if (const std::size_t mark = purpose.find("※"); mark != std::string::npos) {
          purpose.erase(mark);  // the mark of the 内訳's note
        }
        std::string whom;
        for (std::size_t s = 0; s < kSituationCount; ++s) {
          if (!binds(l.binds, static_cast<Situation>(s))) continue;
          if (!whom.empty()) whom += "・";
          whom += reading(situation_tag(static_cast<Situation>(s)));
        }
        in_program.emplace_back(purpose, l.amount, l.rule == LineRule::kAtMost ? "以下" : "未満",
                                whom, reading(source_text(l.source)));
      }
    }
    EXPECT_EQ(in_guide[year], in_program) << year;
  }
}

// Every figure of the 内訳 is line_room()'s and detail_numbers()'s: the
// months' and the totals' days and yen, and under each line of the year the
// yen left and the days, or the yen over, read back from what the run wrote
// (UTF-8).
TEST(DetailRun, TheFiguresAreThoseOfLineRoom) {
  const struct {
    std::vector<std::int32_t> answers;  // A, B, C, then January to December
  } cases[] = {
      {{850, 5, 200, 100000, 100000, 0, 128059, 100000, 100000, 100000, 100000, 100000, 100000,
        100000, 100000}},
      {{1000, 8, 200, 170000, 150000, 0, 40000, 170000, 160000, 170000, 170000, 170000, 170000,
        170000, 170000}},
      {{10000, 8, 0, 80000, 200000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{1300, 4, 0, 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000,
        100000, 100000}},
  };
  auto number = [](const std::string& digits) {
    std::string plain;
    for (const char c : digits) {
      if (c != ',') plain += c;
    }
    return std::stoi(plain);
  };
  const std::regex month_line(
      "^ *(\\d+月|合計) +([-\\d,]+)日 +([-\\d,]+)円 +([-\\d,]+)円 +([-\\d,]+)円$");
  const std::regex left_line("^    線まであと([\\d,]+)円(?:・約([\\d,]+)日)?$");
  const std::regex over_line("^    ([\\d,]+)円超えています$");
  for (const auto& c : cases) {
    std::string input;
    for (const std::int32_t a : c.answers) input += std::to_string(a) + "\n";
    DetailAnswers a{c.answers[0], c.answers[1], c.answers[2], {}};
    for (std::size_t k = 0; k < 12; ++k) a.transfers[k] = c.answers[3 + k];
    for (const std::int32_t year : {2020, 2025, 2026, 2027}) {
      const std::string what = std::to_string(c.answers[0]) + " in " + std::to_string(year);
      testkit::MemoryConsole console(input);
      ASSERT_EQ(run_program(console.console, platform::Encoding::kUtf8, {true, year}), 0) << what;
      const DetailNumbers numbers = detail_numbers(a, year);
      const LineRoom room = line_room(a, numbers);
      std::vector<DetailMonth> months;
      std::vector<std::vector<std::int32_t>> distances;
      std::istringstream out(console.out.bytes().substr(console.out.bytes().find("〈内訳(")));
      for (std::string l; std::getline(out, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::smatch m;
        if (std::regex_match(l, m, month_line)) {
          months.push_back({true, number(m[2]), number(m[3]), number(m[4]), number(m[5])});
        } else if (std::regex_match(l, m, left_line)) {
          distances.push_back({number(m[1]), m[2].matched ? number(m[2]) : -1});
        } else if (std::regex_match(l, m, over_line)) {
          distances.push_back({-number(m[1])});
        }
      }
      ASSERT_EQ(months.size(), 13U) << what;
      for (std::size_t k = 0; k < 13; ++k) {
        const DetailMonth& want = k < 12 ? numbers.months[k] : numbers.total;
        EXPECT_EQ(months[k].days, want.days) << what << " month " << k + 1;
        EXPECT_EQ(months[k].gross, want.gross) << what << " month " << k + 1;
        EXPECT_EQ(months[k].fares, want.fares) << what << " month " << k + 1;
        EXPECT_EQ(months[k].net, want.net) << what << " month " << k + 1;
      }
      ASSERT_EQ(distances.size(), room.line_count) << what;
      for (std::size_t i = 0; i < room.line_count; ++i) {
        const RoomToLine& r = room.lines[i];
        const std::vector<std::int32_t> want =
            r.standing == Standing::kOver
                ? std::vector<std::int32_t>{-r.over}
                : std::vector<std::int32_t>{r.left, r.has_days ? r.days : -1};
        EXPECT_EQ(distances[i], want) << what << " line " << r.line->amount;
      }
    }
  }
}

// The 内訳 goes through the run's own output: a full disk in the middle of
// it is reported as any failed write, naming the statement, and the exit
// status is that of a stopped run.
TEST(DetailRun, AFailedWriteInTheDetailIsReported) {
  std::string input = "850\n5\n200\n";
  for (int k = 0; k < 12; ++k) input += "100000\n";
  testkit::MemoryConsole plain(input);
  ASSERT_EQ(run_program(plain.console), 0);
  const std::size_t report = plain.out.bytes().size();

  testkit::MemoryConsole full(input);
  full.out.capacity = report + 300;
  EXPECT_EQ(run_program(full.console, platform::Encoding::kShiftJis, {true, 2026}), 1);
  EXPECT_EQ(full.out.bytes().substr(0, report), plain.out.bytes());
  const std::string diagnostics = full.out.bytes().substr(report) + full.err.bytes();
  EXPECT_NE(diagnostics.find("*ERR* IO-09 "), std::string::npos) << diagnostics;
  EXPECT_NE(diagnostics.find("disk full"), std::string::npos) << diagnostics;
  EXPECT_NE(diagnostics.find("in MAIN PROGRAM at PRINT detail"), std::string::npos) << diagnostics;
  EXPECT_TRUE(full.out.closed);
}

}  // namespace
}  // namespace tbk
