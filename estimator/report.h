// The annual summary report: the month lines with the running total, the
// total line, the verdict against 1,030,000 yen, the closing note, and the
// normal end of the run.
#pragma once

#include <cstdint>

#include "console/run.h"
#include "estimator/detail.h"
#include "estimator/variables.h"

namespace tbk {

// The 内訳 of the run's answers, compared with the lines of `year`.
// Kept out of line, so that a run without --detail stays as it was.
[[gnu::noinline, gnu::cold]] void print_detail(Run& run, const MainVariables& v, std::int32_t year);

// Whether the 内訳 follows the report (--detail), the year whose lines it
// compares with (--year), and what writes it: print_detail, or nothing for
// a program that never shows it (the web page lays the 内訳 out itself, so
// its module leaves print_detail and its words out).
struct DetailChoice {
  bool shown = false;
  std::int32_t year = kLatestLawYear;
  void (*print)(Run& run, const MainVariables& v, std::int32_t year) = &print_detail;
};

// Prints the report and, when `detail` asks for it, the 内訳 after it, then
// ends the run. A run that stops before its end prints no 内訳.
// `table_cut`: TEDORI's table ended early (計算できません), which a console
// of its own follows with the sentence that the result holds
// (OwnConsole::says_result_holds).
void annual_report(Run& run, MainVariables& v, const DetailChoice& detail = {},
                   bool table_cut = false);

}  // namespace tbk
