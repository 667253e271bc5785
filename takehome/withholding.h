// The monthly withholding table: 107 rows of (gross pay below, amount
// withheld) in ascending order of the bound, from 87,000 to 320,000 yen.
#pragma once

#include <array>
#include <cstdint>

namespace tbk {

struct WithholdingRow {
  std::int32_t below;     // the row holds gross pays below this bound
  std::int32_t withheld;  // the amount withheld for them
};

extern const std::array<WithholdingRow, 107> kWithholdingTable;

// The first row, in table order, whose bound is greater than `gross`; null
// for a gross pay of 320,000 yen or more, which the table does not cover.
const WithholdingRow* withholding_row(std::int32_t gross);

}  // namespace tbk
