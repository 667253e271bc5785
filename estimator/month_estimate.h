// The month estimate: for each month, the take-home band Y(n) <= D(K) <
// Y(n+1) that holds its transfer, the days counted after the fare
// adjustment, and the month's net income Z(K).
#pragma once

#include <cstdint>

#include "console/run.h"
#include "estimator/variables.h"

namespace tbk {

// Days counted for band n at a one-way fare of `fare`: one day fewer where
// the fare is high and the days are many.
std::int32_t days_counted(std::int32_t fare, std::int32_t n);

void month_estimate(Run& run, MainVariables& v);

}  // namespace tbk
