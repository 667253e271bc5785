// The annual summary report: the month lines with the running total, the
// total line, the verdict against 1,030,000 yen, the closing note, and the
// normal end of the run.
#pragma once

#include <cstdint>

#include "console/run.h"
#include "estimator/variables.h"

namespace tbk {

inline constexpr std::int32_t kAnnualLine = 1030000;

void annual_report(Run& run, MainVariables& v);

}  // namespace tbk
