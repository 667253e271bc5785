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

// What the withholding table leaves of `gross` yen of gross pay: the amount
// withheld and the take-home pay, gross less withheld. `covered` is false
// where the table does not reach `gross`: TEDORI stops at that day count.
struct TakeHome {
  bool covered;
  std::int32_t withheld;
  std::int32_t pay;
};

inline TakeHome take_home(std::int32_t gross) {
  const WithholdingRow* row = withholding_row(gross);
  if (row == nullptr) return {false, 0, 0};
  return {true, row->withheld, sub(gross, row->withheld)};
}

// Works on the caller's own A, B, Y and N. Clears Y(1..100) and fills
// Y(1..31); where the gross pay of a day count reaches 320,000 yen it prints
// its message and returns at once, leaving the rest of Y at 0 and N at that
// day count. After a full table N is 32.
// NOLINTNEXTLINE(readability-identifier-naming): the routine keeps the system's own name
void TEDORI(Run& run, Var& A, Var& B, Array100& Y, std::int32_t& N);

}  // namespace tbk
