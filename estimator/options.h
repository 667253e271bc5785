// The command line: what the arguments ask for, and doing it. With no
// argument the program runs the dialogue in Shift_JIS; --utf-8 writes every
// byte in UTF-8 instead; --detail prints the 内訳 after the report, and
// --year YYYY (or --year=YYYY, only with --detail) chooses the year whose
// lines it compares with; --help (-h) and --version print and read nothing.
#pragma once

#include <string>
#include <string_view>

#include "console/texts.h"
#include "estimator/report.h"
#include "platform/platform.h"

namespace tbk {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kUnknown, kUsage };
  Action action = Action::kRun;
  platform::Encoding encoding = platform::Encoding::kShiftJis;
  std::string_view unknown;  // the first argument not understood (kUnknown)
  DetailChoice detail;
  std::string_view usage;  // what is wrong with --year (kUsage), a text of console/texts.h
};

// Reads argv[1] to argv[argc - 1], bytes as given. Any argument not
// understood wins over everything else; then the first thing wrong with
// --year (a value that is not four ASCII digits or none, a second --year,
// --year without --detail); otherwise the first of --help, -h and --version
// wins; --utf-8 and --detail count wherever they stand. "--" ends the
// options: the program takes no other arguments, so anything after it is
// not understood either.
Options parse_options(int argc, const char* const* argv);

// The help: English in plain ASCII, then Japanese in `encoding`; each line
// ends in LF.
std::string help_text(platform::Encoding encoding);
// "torubaniku 1.0.0" and LF.
std::string version_line();
// The line for an argument not understood, its bytes outside printable ASCII
// written as \xNN so that nothing of it reaches the terminal raw.
std::string unknown_option_line(std::string_view argument);

// The line for a usage error of --year, in `encoding`.
std::string usage_line(std::string_view usage, platform::Encoding encoding);

// Does what `options` ask on `console` and returns the exit status: the run
// itself, the help or the version on standard output, or the line for an
// argument not understood or a usage error on standard error.
int run_command_line(const Options& options, platform::Console& console);

}  // namespace tbk
