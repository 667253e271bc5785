#include "estimator/driver.h"

#include <utility>

#include "console/texts.h"
#include "estimator/month_estimate.h"
#include "estimator/report.h"
#include "takehome/tedori.h"

namespace tbk {

void main_program(Run& run, MainVariables& v, const DetailChoice& detail) {
  // Each counter is a local, stored into K as the program steps it: the
  // compiler then knows its range and keeps it in a register.
  for (std::int32_t k = 1; k <= Array100::kSize; ++k) {
    v.K = k;
    run.statement("D(K) = 0");
    v.D(k).set(0);
  }
  v.K = Array100::kSize + 1;
  run.statement("M = 0");
  v.M.set(0);

  run.statement("PRINT title");
  run.print_line({texts::kTitle, texts::kTitleNote});
  run.statement("PRINT note on digits");
  run.print_line({texts::kNoteDigits, texts::kNoteExample});

  run.statement("PRINT prompt for A");
  run.print_line({texts::kPromptWage});
  run.statement("READ A");
  run.read(v.A);
  run.statement("PRINT prompt for B");
  run.print_line({texts::kPromptHours});
  run.statement("READ B");
  run.read(v.B);
  run.statement("PRINT prompt for C");
  run.print_line({texts::kPromptFare});
  run.statement("READ C");
  run.read(v.C);

  run.statement("PRINT prompt for transfers");
  run.print_line({texts::kPromptTransfers});
  run.statement("PRINT note on zero months");
  run.print_line({texts::kNoteZeroMonth});
  run.statement("PRINT note on Enter");
  run.print_line({texts::kNoteEnter});

  for (std::int32_t k = 1; k <= kMonths; ++k) {
    v.K = k;
    run.statement("PRINT prompt for D(K)");
    run.print_line({k, texts::kMonthTransfer});
    run.statement("READ D(K)");
    run.read(v.D(k));
  }
  v.K = kMonths + 1;

  run.statement("CALL TEDORI(A, B, Y, N)");
  TEDORI(run, v.A, v.B, v.Y, v.N);
  const bool table_cut = v.N <= kTableDays;  // the month estimate counts on N too

  month_estimate(run, v);
  // The report ends the run: its last statement, END, flushes and closes
  // standard output (Run::end_run). Nothing may follow it here.
  annual_report(run, v, detail, table_cut);
}

RunOutcome run_program_outcome(platform::Console& console, platform::Encoding encoding,
                               const DetailChoice& detail, const OwnConsole& own_console) {
  Run run(console, encoding, own_console);
  MainVariables variables;
  try {
    main_program(run, variables, detail);
  } catch (RunStopped& stopped) {
    return {std::move(stopped)};
  }
  return {};
}

int run_program(platform::Console& console, platform::Encoding encoding, const DetailChoice& detail,
                const OwnConsole& own_console) {
  return run_program_outcome(console, encoding, detail, own_console).status();
}

}  // namespace tbk
