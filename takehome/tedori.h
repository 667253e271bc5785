// TEDORI: the take-home table. For 1 to 31 working days, the gross pay less
// the amount the withholding table withholds for it.
#pragma once

#include <cstdint>

#include "console/run.h"
#include "console/value.h"
#include "takehome/withholding.h"

namespace tbk {

// The day counts of the table: Y(1) to Y(31), one per working day.
inline constexpr std::int32_t kTableDays = 31;

// The take-home pay of `gross` yen of gross pay, where the withholding
// table has a row for it (withholding_row(gross) is not null; where it has
// none, TEDORI stops at that day count): the gross pay less the amount the
// row withholds.
constexpr std::int32_t take_home_pay(std::int32_t gross, const WithholdingRow& row) {
  return sub(gross, row.withheld);
}

// Works on the caller's own A, B, Y and N. Clears Y(1..100) and fills
// Y(1..31); where the gross pay of a day count reaches 320,000 yen it prints
// its message and returns at once, leaving the rest of Y at 0 and N at that
// day count. After a full table N is 32.
// NOLINTNEXTLINE(readability-identifier-naming): the routine keeps the system's own name
void TEDORI(Run& run, Var& A, Var& B, Array100& Y, std::int32_t& N);

}  // namespace tbk
