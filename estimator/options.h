// The command line: what the arguments ask for, and doing it. With no
// argument the program runs the dialogue in Shift_JIS; --utf-8 writes every
// byte in UTF-8 instead; --help (-h) and --version print and read nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tbk {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kUnknown };
  Action action = Action::kRun;
  platform::Encoding encoding = platform::Encoding::kShiftJis;
  std::string_view unknown;  // the first argument not understood (kUnknown)
};

// Reads argv[1] to argv[argc - 1], bytes as given. Any argument not
// understood wins over everything else; otherwise the first of --help, -h
// and --version wins; --utf-8 counts wherever it stands. "--" ends the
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

// Does what `options` ask on `console` and returns the exit status: the run
// itself, the help or the version on standard output, or the line for an
// argument not understood on standard error.
int run_command_line(const Options& options, platform::Console& console);

}  // namespace tbk
