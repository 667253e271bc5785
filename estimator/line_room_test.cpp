#include "estimator/line_room.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tbk {
namespace {

using enum Situation;

// The README's sample: 850 yen, 5 hours, a fare of 200, 100,000 every month
// but March (none) and April (128,059). Gross 1,058,250.
DetailAnswers sample() {
  DetailAnswers a{850, 5, 200, {}};
  a.transfers.fill(100000);
  a.transfers[2] = 0;
  a.transfers[3] = 128059;
  return a;
}

LineRoom room_of(const DetailAnswers& a, std::int32_t year, MonthSet blank = 0) {
  return line_room(a, detail_numbers(a, year), blank);
}

const LawLine& line_of(std::int32_t year, std::int32_t amount) {
  const LawYear* law = law_year(year);
  for (std::size_t i = 0; law != nullptr && i < law->line_count; ++i) {
    if (law->lines[i].amount == amount) return law->lines[i];
  }
  ADD_FAILURE() << "no line of " << amount << " in " << year;
  static const LawLine none{};
  return none;
}

// Whom each line binds: the lines of each situation, as "136万以下".
TEST(LineRoom, TheLinesThatBindEachSituation) {
  const struct {
    std::int32_t year;
    Situation situation;
    std::vector<std::string> lines;
  } cases[] = {
      {2026, kNotDependant, {"178以下"}},
      {2026, kParentYoung, {"159以下", "197以下", "150未満"}},
      {2026, kParentOther, {"136以下", "130未満"}},
      {2026, kSpouse, {"136以下", "130未満"}},
      {2026, kElderlyOrDisabled, {"136以下", "180未満"}},
      {2027, kParentYoung, {"159以下", "197以下", "150未満"}},
      {2027, kSpouse, {"136以下", "130未満"}},
      {2025, kNotDependant, {"160以下"}},
      {2025, kParentYoung, {"150以下", "188以下", "130未満", "150未満"}},
      {2025, kParentOther, {"123以下", "130未満"}},
      {2025, kElderlyOrDisabled, {"123以下", "180未満"}},
      {2020, kNotDependant, {"103以下"}},
      {2024, kParentYoung, {"103以下", "130未満"}},
      {2024, kSpouse, {"103以下", "130未満"}},
      {2024, kElderlyOrDisabled, {"103以下", "180未満"}},
  };
  for (const auto& c : cases) {
    const LawYear* law = law_year(c.year);
    ASSERT_NE(law, nullptr) << c.year;
    std::vector<std::string> bound;
    for (std::size_t i = 0; i < law->line_count; ++i) {
      const LawLine& l = law->lines[i];
      if (!binds(l.binds, c.situation)) continue;
      bound.push_back(std::to_string(l.amount / 10000) +
                      (l.rule == LineRule::kAtMost ? "以下" : "未満"));
    }
    EXPECT_EQ(bound, c.lines) << c.year << " situation " << static_cast<int>(c.situation);
  }
}

// At every line of the years with the most lines, and one yen either side:
// a 以下 line holds its own amount, a 未満 line stops one yen short of it.
TEST(LineRoom, EachLineAtItsAmountAndOneYenEitherSide) {
  for (const std::int32_t year : {2020, 2025, 2026}) {
    const LawYear* law = law_year(year);
    ASSERT_NE(law, nullptr);
    for (std::size_t i = 0; i < law->line_count; ++i) {
      const LawLine& l = law->lines[i];
      const bool at_most = l.rule == LineRule::kAtMost;
      const struct {
        std::int32_t gross;
        Standing standing;
        std::int32_t left;
        std::int32_t over;
      } cases[] = {
          {l.amount - 1, Standing::kInside, at_most ? 1 : 0, 0},
          {l.amount, at_most ? Standing::kInside : Standing::kOnTheLine, 0, 0},
          {l.amount + 1, Standing::kOver, 0, 1},
      };
      for (const auto& c : cases) {
        const RoomToLine r = room_to_line(l, c.gross, 850, 5, 0);
        const std::string what = std::to_string(year) + ": " + std::to_string(l.amount) + " at " +
                                 std::to_string(c.gross);
        EXPECT_EQ(r.line, &l) << what;
        EXPECT_EQ(r.standing, c.standing) << what;
        EXPECT_EQ(r.left, c.left) << what;
        EXPECT_EQ(r.over, c.over) << what;
        EXPECT_EQ(r.has_days, c.standing == Standing::kInside) << what;
        EXPECT_EQ(r.has_hours, r.has_days) << what;
        EXPECT_EQ(r.days, 0) << what;  // a yen or none is no day
      }
    }
  }
  // A gross of exactly 1,030,000 is on the 103万円以下 line: 0 left, never
  // over by 0.
  const RoomToLine at = room_to_line(line_of(2024, 1030000), 1030000, 850, 5, 0);
  EXPECT_EQ(at.standing, Standing::kInside);
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.over, 0);
}

// Days and hours still free are the yen left over the day's pay and over the
// wage, rounded down; the blank months share the yen left.
TEST(LineRoom, DaysHoursAndBlankMonthsLeft) {
  const LawLine& below130 = line_of(2027, 1300000);
  const LawLine& at_most178 = line_of(2027, 1780000);
  const struct {
    const LawLine* line;
    std::int32_t gross, wage, hours, blank;
    std::int32_t left, days, hours_left, per_month;
  } cases[] = {
      // The sample: 241,749 yen, 4,250 a day: 56 days (56.88), 284 hours.
      {&below130, 1058250, 850, 5, 3, 241749, 56, 284, 80583},
      {&at_most178, 1058250, 850, 5, 1, 721750, 169, 849, 721750},
      // A day's pay exactly left, and one yen short of it.
      {&below130, 1299999 - 4250, 850, 5, 12, 4250, 1, 5, 354},
      {&below130, 1299999 - 4249, 850, 5, 0, 4249, 0, 4, 0},
  };
  for (const auto& c : cases) {
    const RoomToLine r = room_to_line(*c.line, c.gross, c.wage, c.hours, c.blank);
    const std::string what = std::to_string(c.line->amount) + " at " + std::to_string(c.gross);
    EXPECT_EQ(r.left, c.left) << what;
    EXPECT_TRUE(r.has_days && r.has_hours) << what;
    EXPECT_EQ(r.days, c.days) << what;
    EXPECT_EQ(r.hours, c.hours_left) << what;
    EXPECT_EQ(r.has_monthly, c.blank > 0) << what;
    EXPECT_EQ(r.per_blank_month, c.per_month) << what;
  }
  // Over the line there is nothing to share.
  const RoomToLine over = room_to_line(below130, 1400000, 850, 5, 3);
  EXPECT_FALSE(over.has_days);
  EXPECT_FALSE(over.has_monthly);
  EXPECT_EQ(over.over, 100000);
}

// No days or hours where a day's pay A x B is 0 or less, or leaves 32 bits.
TEST(LineRoom, NoDaysWithoutADayPay) {
  const LawLine& line = line_of(2027, 1300000);
  const struct {
    std::int32_t wage, hours;
    bool has_days;
  } cases[] = {
      {0, 5, false},         {850, 0, false},  {-850, 5, false},
      {850, -5, false},      {-850, -5, true}, {65536, 65536, false},  // 2^32 wraps to 0
      {46341, 46341, false},  // 2,147,488,281: past the largest whole number
      {46340, 46340, true},   // 2,147,395,600: within it
      {1, 1, true},
  };
  for (const auto& c : cases) {
    const RoomToLine r = room_to_line(line, 0, c.wage, c.hours, 0);
    EXPECT_EQ(r.has_days, c.has_days) << c.wage << " x " << c.hours;
    EXPECT_EQ(r.has_hours, c.has_days && c.wage > 0) << c.wage << " x " << c.hours;
    EXPECT_EQ(r.left, 1299999);  // the yen left are known all the same
    DetailAnswers a{c.wage, c.hours, 0, {}};
    const LineRoom room = line_room(a, detail_numbers(a, 2027));
    EXPECT_EQ(room.has_day_pay, c.has_days) << c.wage << " x " << c.hours;
    for (std::size_t i = 0; i < room.line_count; ++i) {
      EXPECT_EQ(room.lines[i].has_days, c.has_days) << c.wage << " x " << c.hours;
    }
  }
  EXPECT_EQ(room_to_line(line, 0, 46340, 46340, 0).days, 0);
  EXPECT_EQ(room_to_line(line, 0, 1, 1, 0).days, 1299999);
}

// The nearest line of each situation for the sample in 2027, and of all the
// lines for one who does not know theirs.
TEST(LineRoom, TheNearestLineOfEachSituation) {
  const LineRoom room = room_of(sample(), 2027);
  ASSERT_EQ(room.kind, LawYearKind::kHeld);
  EXPECT_EQ(room.gross, 1058250);
  EXPECT_EQ(room.day_pay, 4250);
  const struct {
    std::int32_t index;
    std::int32_t amount, left, days;
  } cases[] = {
      {room.nearest_of_all, 1300000, 241749, 56},
      {room.nearest[static_cast<std::size_t>(kNotDependant)], 1780000, 721750, 169},
      {room.nearest[static_cast<std::size_t>(kParentYoung)], 1500000, 441749, 103},
      {room.nearest[static_cast<std::size_t>(kParentOther)], 1300000, 241749, 56},
      {room.nearest[static_cast<std::size_t>(kSpouse)], 1300000, 241749, 56},
      {room.nearest[static_cast<std::size_t>(kElderlyOrDisabled)], 1360000, 301750, 71},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.index, kNoLine) << c.amount;
    const RoomToLine& r = room.lines[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(r.line->amount, c.amount);
    EXPECT_EQ(r.left, c.left) << c.amount;
    EXPECT_EQ(r.days, c.days) << c.amount;
  }

  // Past 130万円 by 20,000 and 40,000 short of 136万円: the nearer is the
  // line passed; exactly on 130万円 it is that line, at no distance.
  for (const std::int32_t gross : {1320000, 1300000}) {
    DetailAnswers a{1, 1, 0, {}};
    DetailNumbers n = detail_numbers(a, 2027);
    n.total.gross = gross;
    const LineRoom spouse = line_room(a, n);
    const std::int32_t i = spouse.nearest[static_cast<std::size_t>(kSpouse)];
    ASSERT_NE(i, kNoLine);
    EXPECT_EQ(spouse.lines[static_cast<std::size_t>(i)].line->amount, 1300000) << gross;
  }

  // A year without lines has no nearest line.
  for (const std::int32_t year : {2019, 2028}) {
    const LineRoom none = room_of(sample(), year);
    EXPECT_EQ(none.line_count, 0U);
    EXPECT_EQ(none.nearest_of_all, kNoLine);
    for (const std::int32_t i : none.nearest) EXPECT_EQ(i, kNoLine);
  }
}

// 20 hours a week on average: a month's days x B, over its days, x 7.
TEST(LineRoom, TwentyHoursAWeek) {
  const struct {
    std::int32_t year, month, days, hours;
    bool twenty;
  } cases[] = {
      {2027, 2, 20, 4, true},   // 28 days: 80 hours, 20 a week
      {2027, 2, 19, 4, false},  // 76 hours, 19 a week
      {2028, 2, 21, 4, true},   // 29 days: 84 hours, 20.28 a week
      {2028, 2, 20, 4, false},  // 80 hours, 19.31 a week
      {2027, 1, 18, 5, true},   // 31 days: 90 hours, 20.32 a week
      {2027, 1, 17, 5, false},  // 85 hours, 19.19 a week
      {2027, 4, 0, 8, false},   // no day counted
      {2027, 4, 31, -8, false},
  };
  for (const auto& c : cases) {
    DetailAnswers a{850, c.hours, 0, {}};
    DetailNumbers n = detail_numbers(a, c.year);
    n.months[static_cast<std::size_t>(c.month - 1)].days = c.days;
    const LineRoom room = line_room(a, n);
    const MonthSet expected = c.twenty ? static_cast<MonthSet>(1U << (c.month - 1)) : 0;
    EXPECT_EQ(room.twenty_hour_months, expected)
        << c.year << "-" << c.month << ": " << c.days << " days of " << c.hours;
  }
  // The employer sizes of the year: 51人以上, and 36人以上 from 2027-10.
  EXPECT_EQ(room_of(sample(), 2027).employer_size, 51);
  EXPECT_EQ(room_of(sample(), 2027).employer_size_from_october, 36);
  EXPECT_EQ(room_of(sample(), 2026).employer_size_from_october, 51);
  EXPECT_EQ(days_in_month(2027, 2), 28);
  EXPECT_EQ(days_in_month(2028, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2000, 2), 29);
}

// Blank months are counted, and only the twelve.
TEST(LineRoom, BlankMonths) {
  const MonthSet october_to_december = 0x7 << 9;
  const LineRoom room = room_of(sample(), 2027, october_to_december);
  EXPECT_EQ(room.blank_months, october_to_december);
  EXPECT_EQ(room.blank_count, 3);
  for (std::size_t i = 0; i < room.line_count; ++i) {
    const RoomToLine& r = room.lines[i];
    EXPECT_EQ(r.has_monthly, r.standing == Standing::kInside);
    EXPECT_EQ(r.per_blank_month, r.left / 3);
  }
  EXPECT_EQ(room_of(sample(), 2027, 0xF000).blank_count, 0);
}

// 計算できません and still a full report: the table stops short and every
// month has a band.
TEST(LineRoom, TheTableCutShortButEveryMonthWithinIt) {
  DetailAnswers a{10000, 8, 0, {}};  // the fourth day reaches 320,000 yen
  a.transfers[0] = 80000;
  a.transfers[1] = 200000;
  EXPECT_TRUE(room_of(a, 2027).cut_short_but_complete);
  a.transfers[2] = 300000;  // past three days: no band, the run stops
  EXPECT_FALSE(room_of(a, 2027).cut_short_but_complete);
  EXPECT_FALSE(room_of(sample(), 2027).cut_short_but_complete);
}

TEST(LineRoom, TheYearsHeldToBeReviewedAndNotHeld) {
  EXPECT_EQ(law_year_kind(2019), LawYearKind::kNotHeld);
  EXPECT_EQ(law_year_kind(2020), LawYearKind::kHeld);
  EXPECT_EQ(law_year_kind(2027), LawYearKind::kHeld);
  EXPECT_EQ(law_year_kind(2028), LawYearKind::kToBeReviewed);
  EXPECT_EQ(law_year_kind(2029), LawYearKind::kNotHeld);
  EXPECT_EQ(room_of(sample(), 2028).kind, LawYearKind::kToBeReviewed);
  EXPECT_EQ(law_year(2028), nullptr);
}

}  // namespace
}  // namespace tbk
