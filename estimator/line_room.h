// How far the year's gross estimate is from each line of the chosen year,
// and how many days and hours of work that leaves: the answer to "how far,
// and how many days", which the 内訳 (--detail) and the page both show.
//
// line_room() takes the answers and what detail_numbers() made of them, and
// gives for each line of the year its standing (inside, exactly on a 未満
// line, or over), the yen left or over, the days and hours still free at the
// answers' day pay, and, for the months the page left blank, the monthly
// average still free over them; the line nearest the estimate that binds each
// situation; the months whose estimated hours come to 20 a week or more; and
// whether TEDORI's table stopped short (計算できません) although every month
// was within it. Every figure is whole yen (days, hours), rounded down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "estimator/detail.h"

namespace tbk {

// The gross estimate against one line.
enum class Standing : std::uint8_t {
  kInside,     // within it: `left` more yen still are
  kOnTheLine,  // exactly the amount of a 未満 line: not below it, not over it
  kOver,       // past it by `over` yen
};

struct RoomToLine {
  const LawLine* line;
  Standing standing;
  // kInside: the most the gross can still grow and stay within the line (0
  // exactly on a 以下 line, and one yen below a 未満 line).
  std::int32_t left;
  std::int32_t over;  // kOver: the gross less the line's amount, at least 1
  // The days still free: kInside, and a day's pay A x B above 0 that does
  // not wrap; the hours too where the wage A is above 0.
  bool has_days;
  std::int32_t days;  // left / (A x B)
  bool has_hours;
  std::int32_t hours;  // left / A
  // kInside with blank months: `left` shared among them.
  bool has_monthly;
  std::int32_t per_blank_month;  // left / the number of blank months
};

// No line (a year without lines).
inline constexpr std::int32_t kNoLine = -1;

// A set of months, bit k for month k + 1 (January is bit 0).
using MonthSet = std::uint16_t;

struct LineRoom {
  std::int32_t year;
  LawYearKind kind;
  const LawYear* law;  // null unless kHeld
  std::int32_t gross;  // the year's gross estimate (推定額面の合計)
  bool has_day_pay;
  std::int32_t day_pay;  // A x B, when has_day_pay
  std::array<RoomToLine, kMaxLawLines> lines;
  std::size_t line_count;
  // The line nearest the gross estimate (the least yen left or over; the
  // lower line where two are as near) among those that bind each situation,
  // and among all the year's lines for one who does not know theirs: an
  // index of `lines`, or kNoLine.
  std::array<std::int32_t, kSituationCount> nearest;
  std::int32_t nearest_of_all;
  MonthSet blank_months;        // as given
  std::int32_t blank_count;     // how many months are in it
  MonthSet twenty_hour_months;  // days x B / the month's days x 7 >= 20
  // The employer sizes of the year's 20-hour rule (LawYear), 0 where unknown.
  std::int32_t employer_size;
  std::int32_t employer_size_from_october;
  bool resident_tax_minimum;  // LawYear's: the resident tax's note applies
  // TEDORI stopped its table short (計算できません) and still every month had
  // a band: the result holds as it is.
  bool cut_short_but_complete;
};

// `answers` as detail_numbers() took them, `numbers` what it gave; bit k of
// `blank_months` for a month the user left blank (counted as 0 in
// `answers`), whose average still free the page shows.
LineRoom line_room(const DetailAnswers& answers, const DetailNumbers& numbers,
                   MonthSet blank_months = 0);

// The gross estimate `gross` against one line, with a day pay `wage` x
// `hours` and `blank_count` blank months.
RoomToLine room_to_line(const LawLine& line, std::int32_t gross, std::int32_t wage,
                        std::int32_t hours, std::int32_t blank_count);

// The days of `month` (1 to 12) in `year`.
std::int32_t days_in_month(std::int32_t year, std::int32_t month);

}  // namespace tbk
