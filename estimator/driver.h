// The main program: clears D and M, conducts the input dialogue, has TEDORI
// build the take-home table, then runs the month estimate and the report.
#pragma once

#include <optional>

#include "console/run.h"
#include "estimator/report.h"
#include "estimator/variables.h"
#include "platform/platform.h"

namespace tbk {

void main_program(Run& run, MainVariables& v, const DetailChoice& detail = {});

// How a whole run ended: when it stopped, the stop it stopped for (the kind
// of its own diagnostic, not that of a failed write or close met while
// stopping) with that diagnostic's detail; and its exit status, that stop's.
struct RunOutcome {
  std::optional<RunStopped> stop;
  int status() const { return stop ? stop->status : kExitNormal; }
};

// One whole run on `console`, writing in `encoding`, with the 内訳 after the
// report when `detail` asks for it, and what a console of its own adds.
RunOutcome run_program_outcome(platform::Console& console,
                               platform::Encoding encoding = platform::Encoding::kShiftJis,
                               const DetailChoice& detail = {}, const OwnConsole& own_console = {});

// The same run, when only its exit status matters.
int run_program(platform::Console& console,
                platform::Encoding encoding = platform::Encoding::kShiftJis,
                const DetailChoice& detail = {}, const OwnConsole& own_console = {});

}  // namespace tbk
