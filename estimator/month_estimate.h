// The month estimate: for each month, the take-home band Y(n) <= D(K) <
// Y(n+1) that holds its transfer, the days counted after the fare
// adjustment, and the month's net income Z(K).
#pragma once

#include <cstdint>

#include "console/run.h"
#include "console/value.h"
#include "estimator/variables.h"
#include "takehome/tedori.h"

namespace tbk {

// Band n runs from Y(n) up to Y(n+1), so the table's 31 day counts make 30
// bands. Every band is tested, even after one has held the transfer: the
// last to hold it decides.
inline constexpr std::int32_t kBands = kTableDays - 1;

// Whether the band from `lower` = Y(n) up to `upper` = Y(n+1) holds `transfer`.
constexpr bool band_holds(std::int32_t transfer, std::int32_t lower, std::int32_t upper) {
  return transfer >= lower && transfer < upper;
}

// Days counted for band n at a one-way fare of `fare`: one day fewer where
// the fare is high and the days are many.
std::int32_t days_counted(std::int32_t fare, std::int32_t n);

// A month whose transfer band n holds, at the hourly wage `wage`, `hours` a
// day and the one-way fare `fare`: the days counted, their gross pay
// (hours x wage x days), the fares there and back (fare x 2 x days) and the
// net income Z(K), gross less fares.
struct MonthPay {
  std::int32_t days;
  std::int32_t gross;
  std::int32_t fares;
  std::int32_t net;
};

inline MonthPay month_pay(std::int32_t wage, std::int32_t hours, std::int32_t fare,
                          std::int32_t n) {
  const std::int32_t days = days_counted(fare, n);
  const std::int32_t gross = mul(mul(hours, wage), days);
  const std::int32_t fares = mul(mul(fare, 2), days);
  return {days, gross, fares, sub(gross, fares)};
}

void month_estimate(Run& run, MainVariables& v);

}  // namespace tbk
