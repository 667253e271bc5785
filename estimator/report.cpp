#include "estimator/report.h"

#include "console/texts.h"

namespace tbk {

void annual_report(Run& run, MainVariables& v) {
  for (v.K = 1; v.K <= kMonths; ++v.K) {
    // M is read before Z(K); a month without a value stops the run here,
    // after the lines of the months before it.
    run.statement("M = M + Z(K)");
    const std::int32_t m = run.use(v.M);
    const std::int32_t z = run.use(v.Z, v.K);
    v.M.set(add(m, z));

    run.statement("PRINT month line");
    run.print_line({v.K, texts::kMonthNetIncome, texts::kTwoBlanks, v.Z(v.K).value(), texts::kYen});
  }

  run.statement("PRINT total");
  run.print_line({texts::kTotalIs, v.M.value(), texts::kYenDesu});

  run.statement("IF (M < 1030000)");
  if (run.use(v.M) < kAnnualLine) {
    run.statement("PRINT remaining");
    const std::int32_t remaining = sub(kAnnualLine, run.use(v.M));
    run.print_line({texts::kRemaining, texts::kNineBlanks, remaining, texts::kYenDesu});
  } else {
    run.statement("PRINT exceeded");
    run.print_line({texts::kExceeded});
  }

  run.statement("PRINT closing note");
  run.print_line({texts::kClosingNote});

  run.statement("END");
  run.end_run();
}

}  // namespace tbk
