// The annual summary report: the month lines with the running total, the
// total line, the verdict against 1,030,000 yen, the closing note, and the
// normal end of the run.
#pragma once

#include <cstdint>

#include "console/run.h"
#include "estimator/detail.h"
#include "estimator/variables.h"

namespace tbk {

// Whether the 内訳 follows the report (--detail), and the year whose lines it
// compares with (--year).
struct DetailChoice {
  bool shown = false;
  std::int32_t year = kLatestLawYear;
};

// Prints the report and, when `detail` asks for it, the 内訳 after it, then
// ends the run. A run that stops before its end prints no 内訳.
// `table_cut`: TEDORI's table ended early (計算できません), which a console
// of its own follows with the sentence that the result holds
// (OwnConsole::says_result_holds).
void annual_report(Run& run, MainVariables& v, const DetailChoice& detail = {},
                   bool table_cut = false);

// The 内訳 of the run's answers, compared with the lines of `year`.
// Kept out of line, so that a run without --detail stays as it was.
[[gnu::noinline, gnu::cold]] void print_detail(Run& run, const MainVariables& v, std::int32_t year);

}  // namespace tbk
