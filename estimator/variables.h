// The variables of the main program. Every one starts the run undefined; the
// loop counters K and N are always set before they are read, so they are
// plain numbers.
#pragma once

#include <cstdint>

#include "console/value.h"

namespace tbk {

// The months of the year, January to December: D(1..12) and Z(1..12).
inline constexpr std::int32_t kMonths = 12;

struct MainVariables {
  Var A{'A'};          // hourly wage, yen
  Var B{'B'};          // working hours per day
  Var C{'C'};          // one-way commuting fare, yen
  Array100 D{'D'};     // D(K): bank transfer of month K, yen
  Array100 Y{'Y'};     // Y(n): take-home pay for n working days
  Array100 Z{'Z'};     // Z(K): estimated net income of month K, yen
  Var M{'M'};          // running total of net income, yen
  Var X{'X'};          // net income of the month being estimated
  std::int32_t K = 0;  // month counter
  std::int32_t N = 0;  // day counter; TEDORI's own counter during its call
};

}  // namespace tbk
