// The main program: clears D and M, conducts the input dialogue, has TEDORI
// build the take-home table, then runs the month estimate and the report.
#pragma once

#include "console/run.h"
#include "estimator/report.h"
#include "estimator/variables.h"
#include "platform/platform.h"

namespace tbk {

void main_program(Run& run, MainVariables& v, const DetailChoice& detail = {});

// One whole run on `console`, writing in `encoding`, with the 内訳 after the
// report when `detail` asks for it; returns the exit status.
int run_program(platform::Console& console,
                platform::Encoding encoding = platform::Encoding::kShiftJis,
                const DetailChoice& detail = {});

}  // namespace tbk
