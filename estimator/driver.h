// The main program: clears D and M, conducts the input dialogue, has TEDORI
// build the take-home table, then runs the month estimate and the report.
#pragma once

#include "console/run.h"
#include "estimator/variables.h"
#include "platform/platform.h"

namespace tbk {

void main_program(Run& run, MainVariables& v);

// One whole run on `console`, writing in `encoding`; returns the exit status.
int run_program(platform::Console& console,
                platform::Encoding encoding = platform::Encoding::kShiftJis);

}  // namespace tbk
