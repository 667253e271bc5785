/*
 * Measures a year's gross estimate against the lines of that year and turns the yen left into
 * days, hours and a monthly share. line_room fills one RoomToLine for each line through
 * room_to_line, and only then picks the nearest for each situation, because nearest_line reads
 * those results. The months with 20 hours a week are worked out separately and need no law for the
 * year.
 */
#include "estimator/line_room.h"

#include <limits>

#include "estimator/variables.h"

namespace tbk {

namespace {

bool leap(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// How far the estimate is from a line, for choosing the nearest.
std::int32_t distance(const RoomToLine& room) {
  // A 未満 line gives 0 both at its amount and one yen below it, where `left` is already 0.
  switch (room.standing) {
    case Standing::kInside:
      return room.left;
    case Standing::kOnTheLine:
      return 0;
    case Standing::kOver:
      return room.over;
  }
  return 0;  // not reached: every standing is listed above
}

// The nearest of the lines whose `binds` meets `among` (the lower line of two
// as near), or kNoLine.
std::int32_t nearest_line(const LineRoom& room, Situations among) {
  std::int32_t best = kNoLine;
  for (std::size_t i = 0; i < room.line_count; ++i) {
    const RoomToLine& r = room.lines[i];
    if ((r.line->binds & among) == 0) continue;
    if (best != kNoLine) {
      const RoomToLine& b = room.lines[static_cast<std::size_t>(best)];
      const std::int32_t d = distance(r);
      const std::int32_t bd = distance(b);
      // At 1,330,000, the lines of 1,300,000 and 1,360,000 are both 30,000 away and the lower one
      // wins. With the amounts equal too, the earlier line stays.
      if (d > bd || (d == bd && r.line->amount >= b.line->amount)) continue;
    }
    best = static_cast<std::int32_t>(i);
  }
  return best;
}

}  // namespace

std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
  constexpr std::array<std::int32_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && leap(year)) return 29;
  // The month indexes the table unchecked, so it must be 1 to 12.
  return kDays[static_cast<std::size_t>(month - 1)];
}

RoomToLine room_to_line(const LawLine& line, std::int32_t gross, std::int32_t wage,
                        std::int32_t hours, std::int32_t blank_count) {
  // Everything starts at zero or false, so the early returns below leave a complete result. It
  // keeps the address of `line`, which must outlive it.
  RoomToLine r{&line, Standing::kInside, 0, 0, false, 0, false, 0, false, 0};
  // The most gross pay that is still within the line.
  const std::int32_t highest = line.rule == LineRule::kAtMost ? line.amount : line.amount - 1;
  if (gross > highest) {
    // Only a 未満 line can be met exactly here: for a 以下 line `highest` is the amount itself, which
    // is not past it.
    r.standing = gross == line.amount ? Standing::kOnTheLine : Standing::kOver;
    if (r.standing == Standing::kOver) r.over = sub(gross, line.amount);
    return r;
  }
  r.left = sub(highest, gross);  // wraps only for a gross far below zero
  if (r.left < 0) return r;
  // In 64 bits, because 65536 x 65536 would wrap to 0 in 32 and then be a divisor.
  const std::int64_t day = std::int64_t{wage} * hours;
  if (day > 0 && day <= std::numeric_limits<std::int32_t>::max()) {
    r.has_days = true;
    r.days = r.left / static_cast<std::int32_t>(day);
    r.has_hours = wage > 0;
    // Taken from the yen, not from the whole days: 241,749 left at 850 an hour is 284 hours, while
    // 56 days of 5 hours are only 280. A negative wage and negative hours give a positive day's
    // pay, hence the separate test of the wage.
    if (r.has_hours) r.hours = r.left / wage;
  }
  if (blank_count > 0) {
    r.has_monthly = true;
    r.per_blank_month = r.left / blank_count;
  }
  return r;
}

LineRoom line_room(const DetailAnswers& answers, const DetailNumbers& numbers,
                   MonthSet blank_months) {
  // Entries of `lines` past line_count keep a null `line`, so readers must stop at the count.
  LineRoom room{};
  room.year = numbers.year;
  room.kind = law_year_kind(numbers.year);
  room.law = numbers.law;
  room.gross = numbers.total.gross;
  const std::int64_t day = std::int64_t{answers.wage} * answers.hours;
  room.has_day_pay = day > 0 && day <= std::numeric_limits<std::int32_t>::max();
  if (room.has_day_pay) room.day_pay = static_cast<std::int32_t>(day);

  // Drops bits above December: 0xFE00 becomes 0x0E00, October to December.
  room.blank_months = static_cast<MonthSet>(blank_months & ((1U << kMonths) - 1));
  for (std::int32_t k = 0; k < kMonths; ++k) {
    if ((room.blank_months >> k & 1U) != 0) ++room.blank_count;
  }

  // Without a law line_count stays 0, and each nearest index below comes out as kNoLine.
  if (room.law != nullptr) {
    room.line_count = room.law->line_count;
    for (std::size_t i = 0; i < room.line_count; ++i) {
      room.lines[i] = room_to_line(room.law->lines[i], room.gross, answers.wage, answers.hours,
                                   room.blank_count);
    }
    room.employer_size = room.law->employer_size;
    room.employer_size_from_october = room.law->employer_size_from_october;
    room.resident_tax_minimum = room.law->resident_tax_minimum;
  }
  for (std::size_t s = 0; s < kSituationCount; ++s) {
    room.nearest[s] = nearest_line(room, situations(static_cast<Situation>(s)));
  }
  room.nearest_of_all = nearest_line(room, static_cast<Situations>((1U << kSituationCount) - 1));

  // 20 hours a week on average: days x B x 7 >= 20 x the month's days, in 64
  // bits, where no product wraps.
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    const DetailMonth& m = numbers.months[static_cast<std::size_t>(k - 1)];
    const std::int64_t week_hours_x_days = std::int64_t{m.days} * answers.hours * 7;
    // Multiplying out avoids rounding: 20 days of 4 hours in a 28-day February give 560 against
    // 560, which counts; 19 days give 532, which does not.
    if (week_hours_x_days >= std::int64_t{20} * days_in_month(room.year, k)) {
      room.twenty_hour_months = static_cast<MonthSet>(room.twenty_hour_months | 1U << (k - 1));
    }
  }

  room.cut_short_but_complete = numbers.complete && numbers.table_cut_short;
  return room;
}

}  // namespace tbk
