// The 内訳 (--detail): for each month the days counted, the gross pay of
// those days, the fares there and back and the net income; the year's
// totals; the gross estimate against 1,030,000 yen; and the distance of the
// gross estimate from each line of the chosen year.
//
// For the web page: after a run that ended normally (exit status 0), call
// detail_numbers() with the fifteen values the run read (as it read them:
// "850 円" is 850, a month answered with a lone comma is 0, a fare so
// answered may be passed as 0) and the year to compare with
// (kLatestLawYear unless the user chose one), and lay out what it returns.
// Every number is whole yen (days for `days`), worked out with the
// program's own 32-bit wrap-around arithmetic, so `months[k].net` is the
// report's month line of month k + 1 and `total.net` its total line. The
// words of a line come from purpose_text(), source_text() and
// sources_text(): entries of console/texts.h, whose `.reading` is UTF-8 and
// `.sjis` the bytes the console writes. With `complete` false the run
// stopped with UV-05 at the first month whose `estimated` is false, and
// there is no 内訳 to show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/texts.h"

namespace tbk {

// ---- The lines of each year ----

// The line the report judges the year's gross total against (1,030,000
// yen), as the dialogue has always printed it; the 内訳 compares with it too.
inline constexpr std::int32_t kAnnualLine = 1030000;

// The years whose lines the table holds, oldest and latest. A year outside
// them gets no lines, never a guess.
inline constexpr std::int32_t kFirstLawYear = 2020;
inline constexpr std::int32_t kLatestLawYear = 2027;
// The last year whose lines were 1,030,000 yen (103万円), the line the
// report has always compared with.
inline constexpr std::int32_t kLastYearOfAnnualLine = 2024;
// The year after the latest, whose amounts the amended law gives but which
// are to be reviewed before they apply: not held, and said so.
inline constexpr std::int32_t kReviewedLawYear = kLatestLawYear + 1;

// What the table says of a year: its lines, that the amended law gives
// amounts that are to be reviewed before they apply (so none are held), or
// nothing.
enum class LawYearKind : std::uint8_t {
  kHeld,
  kToBeReviewed,
  kNotHeld,
};

// Whom a line binds: the worker's situation in the year, ages as of 12月31日.
enum class Situation : std::uint8_t {
  kNotDependant,       // 扶養に入っていない
  kParentYoung,        // 親などの扶養(19〜22歳)
  kParentOther,        // 親などの扶養(ほかの年齢)
  kSpouse,             // 配偶者の扶養
  kElderlyOrDisabled,  // 60〜74歳か障害のある方で家族の扶養
};
inline constexpr std::size_t kSituationCount = 5;

// A set of situations, one bit each (bit 0 kNotDependant).
using Situations = std::uint8_t;
constexpr Situations situations(Situation s) {
  return static_cast<Situations>(1U << static_cast<unsigned>(s));
}
template <typename... More>
constexpr Situations situations(Situation s, More... more) {
  return static_cast<Situations>(situations(s) | situations(more...));
}
constexpr bool binds(Situations set, Situation s) { return (set & situations(s)) != 0; }

// How a line is judged on the year's gross pay (給与収入).
enum class LineRule {
  kAtMost,  // 以下: a gross pay equal to the line is inside it
  kBelow,   // 未満: a gross pay equal to the line is outside it
};

// What a line is for. Its words are purpose_text().
enum class Purpose : std::uint8_t {
  kOwnTax,                     // 本人の所得税
  kDependant,                  // 扶養・配偶者控除の対象
  kRelativeFull,               // 19-22歳の特定親族特別控除(満額の線)
  kRelativeEnd,                // 19-22歳の特定親族特別控除(なくなる線)
  kInsurance,                  // 社会保険の扶養
  kInsuranceYoung,             // 19-22歳の社会保険の扶養
  kInsuranceYoungFromOctober,  // the same, from 2025-10-01
  kInsuranceElderly,           // 60歳以上・障害者の社会保険の扶養
};

// The official page that states a line. Its words are source_text().
enum class Source : std::uint8_t {
  kOwnTax,             // 国税庁 タックスアンサー No.1410・No.1199
  kDependant,          // No.1180・No.1191
  kRelative,           // No.1177
  kRelativeWorkedOut,  // worked out from No.1177 and No.1410
  kInsurance,          // 日本年金機構
};

// The table holds numbers and names only, no addresses, so that loading the
// program has nothing of it to relocate.
struct LawLine {
  std::int32_t amount;  // yen of gross pay
  LineRule rule;
  Purpose purpose;
  bool counts_commuting_allowance;  // an allowance paid by the employer counts too
  Source source;
  Situations binds;  // whom it binds
};

inline constexpr std::size_t kMaxLawLines = 7;

struct LawYear {
  std::int32_t year;   // 2020 to 2027
  std::int32_t reiwa;  // the same year in 令和
  std::array<LawLine, kMaxLawLines> lines;
  std::size_t line_count;  // lines[0] to lines[line_count - 1]
  // The employers at which one working 20 hours a week or more joins their
  // social insurance whatever the year's pay: those of at least this many
  // (被保険者 counted as 日本年金機構 counts them), and from October of the
  // year at least the second figure; 0 where the table holds no figure.
  std::int32_t employer_size = 0;
  std::int32_t employer_size_from_october = 0;
  // The resident tax on this year's pay counts 給与所得控除 at no less than
  // 74万円 (from 令和9年度), its line differing by municipality.
  bool resident_tax_minimum = false;
};

// The words of a purpose (with ※ where the allowance counts) and of a
// source, and the one line naming the pages of a year's lines with the date
// they were read.
texts::Text purpose_text(Purpose purpose);
texts::Text source_text(Source source);
// A situation's short tag (扶養なし), for the 内訳's lines, and its name
// (扶養に入っていない).
texts::Text situation_tag(Situation situation);
texts::Text situation_name(Situation situation);
texts::Text sources_text(const LawYear& year);

// The lines of `year`, or null for a year the table does not hold.
const LawYear* law_year(std::int32_t year);
LawYearKind law_year_kind(std::int32_t year);

// ---- The numbers ----

// What the dialogue read: the hourly wage A, the hours a day B, the one-way
// fare C and the transfers D(1) to D(12). A fare that was never given may be
// passed as 0: it is used only for a month whose transfer has a band.
struct DetailAnswers {
  std::int32_t wage;
  std::int32_t hours;
  std::int32_t fare;
  std::array<std::int32_t, 12> transfers;  // January first
};

struct DetailMonth {
  bool estimated;      // false: a transfer other than 0 that no band holds
  std::int32_t days;   // days counted (推定日数); 0 for a month without a transfer
  std::int32_t gross;  // days x wage x hours (推定額面)
  std::int32_t fares;  // days x 2 x fare (往復交通費)
  std::int32_t net;    // gross - fares (純所得), the month's line of the report
};

struct DetailNumbers {
  std::array<DetailMonth, 12> months;  // January first
  bool complete;                       // every month estimated: the run reached its report
  DetailMonth total;                   // the sums of the months (`estimated` = `complete`)
  // The gross total against 1,030,000 yen, at most the line being inside:
  // what is left below it, or how far it is over.
  bool within_annual_line;
  std::int32_t annual_line_left;  // 1,030,000 - gross, when within
  std::int32_t annual_line_over;  // gross - 1,030,000, when over
  std::int32_t year;              // the year compared with
  const LawYear* law;             // its lines, or null when the table does not hold it
  // TEDORI's table stops before 31 days (計算できません): a day count's gross
  // pay that the withholding table does not cover.
  bool table_cut_short;
};

// The distance of the gross total from each line of the year is
// line_room()'s (estimator/line_room.h).
DetailNumbers detail_numbers(const DetailAnswers& answers, std::int32_t year);

}  // namespace tbk
