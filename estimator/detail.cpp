#include "estimator/detail.h"

#include "estimator/month_estimate.h"
#include "takehome/tedori.h"

namespace tbk {

namespace {

// The take-home table as TEDORI leaves it: y[n] for n = 1 to 31, 0 from the
// day count whose gross pay the withholding table does not cover, where
// `cut_short` is set.
std::array<std::int32_t, kTableDays + 2> take_home_table(std::int32_t wage, std::int32_t hours,
                                                         bool& cut_short) {
  std::array<std::int32_t, kTableDays + 2> y{};
  const std::int32_t day = mul(hours, wage);
  cut_short = false;
  for (std::int32_t n = 1; n <= kTableDays; ++n) {
    const std::int32_t gross = mul(n, day);
    const WithholdingRow* row = withholding_row(gross);
    if (row == nullptr) {
      cut_short = true;
      break;
    }
    y[static_cast<std::size_t>(n)] = take_home_pay(gross, *row);
  }
  return y;
}

}  // namespace

DetailNumbers detail_numbers(const DetailAnswers& answers, std::int32_t year) {
  DetailNumbers numbers{};
  const auto y = take_home_table(answers.wage, answers.hours, numbers.table_cut_short);
  numbers.complete = true;
  for (std::size_t k = 0; k < numbers.months.size(); ++k) {
    DetailMonth& month = numbers.months[k];
    const std::int32_t transfer = answers.transfers[k];
    month.estimated = transfer == 0;
    if (transfer != 0) {
      // As the month estimate: every band is tested, the last to hold the
      // transfer decides.
      for (std::int32_t n = 1; n <= kBands; ++n) {
        const auto at = static_cast<std::size_t>(n);
        if (!band_holds(transfer, y[at], y[at + 1])) continue;
        const MonthPay pay = month_pay(answers.wage, answers.hours, answers.fare, n);
        month = {true, pay.days, pay.gross, pay.fares, pay.net};
      }
    }
    numbers.complete = numbers.complete && month.estimated;
    numbers.total.days = add(numbers.total.days, month.days);
    numbers.total.gross = add(numbers.total.gross, month.gross);
    numbers.total.fares = add(numbers.total.fares, month.fares);
    numbers.total.net = add(numbers.total.net, month.net);
  }
  numbers.total.estimated = numbers.complete;

  const std::int32_t gross = numbers.total.gross;
  numbers.within_annual_line = gross <= kAnnualLine;
  if (numbers.within_annual_line) {
    numbers.annual_line_left = sub(kAnnualLine, gross);
  } else {
    numbers.annual_line_over = sub(gross, kAnnualLine);
  }

  numbers.year = year;
  numbers.law = law_year(year);
  return numbers;
}

}  // namespace tbk
