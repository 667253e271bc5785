// The command line: what the arguments ask for, and doing it. With no
// argument the program runs the dialogue in Shift_JIS; --utf-8 writes every
// byte in UTF-8 instead; --detail prints the 内訳 after the report, and
// --year YYYY (or --year=YYYY, only with --detail) chooses the year whose
// lines it compares with; --help (-h, and -?, /? and /h as a Windows user
// may type it) and --version print and read nothing. One argument that is
// not an option names a file to read the answers from in place of standard
// input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/texts.h"
#include "estimator/report.h"
#include "platform/platform.h"

namespace tbk {

struct Options {
  // kUnknown: an option not understood; kSecondFile: a second file named;
  // kUsage: something wrong with --year.
  enum class Action { kRun, kHelp, kVersion, kUnknown, kSecondFile, kUsage };
  Action action = Action::kRun;
  platform::Encoding encoding = platform::Encoding::kShiftJis;
  DetailChoice detail;
  std::string_view usage;  // what is wrong with --year (kUsage), a text of console/texts.h
  // The argument in error: the first not understood (kUnknown), or the
  // second file (kSecondFile).
  std::string_view unknown;
  // The answers file as given, when one is named ("-" names standard input,
  // which is no file to open).
  std::string_view file;
  bool file_named = false;

  bool reads_file() const { return action == Action::kRun && file_named && file != "-"; }
};

// Reads argv[1] to argv[argc - 1], bytes as given. The first usage error
// wins over everything else: an option not understood, or a second file;
// then the first thing wrong with --year (a value that is not four ASCII
// digits or none, a second --year, --year without --detail). Otherwise the
// first of --help (-h, -?, /?, /h) and --version wins; --utf-8 and --detail
// count wherever they stand. An argument that does not begin with "-", and "-"
// itself (standard input), name the answers file; after "--" the next
// argument does, whatever it begins with.
Options parse_options(int argc, const char* const* argv);

// The help: Japanese in `encoding` (at most 30 rows of 80 columns, so that
// a console window of 30 rows shows it whole), then English in plain ASCII;
// each line ends in LF.
std::string help_text(platform::Encoding encoding);
// "torubaniku 1.0.0" and LF.
std::string version_line();
// The line for an argument not understood, its bytes outside printable ASCII
// written as \xNN so that nothing of it reaches the terminal raw.
std::string unknown_option_line(std::string_view argument);

// The line for a usage error of --year, in `encoding`.
std::string usage_line(std::string_view usage, platform::Encoding encoding);

// What the platform tells of the process, for the lines of a usage error
// and for the run.
struct ProcessState {
  platform::AnswersFile answers;  // as process_console left it
  // The argument in error (the option, the second file or the file that
  // cannot be opened) in the encoding of the lines (lines_encoding, through
  // platform::argument_text); none: its bytes as given.
  std::optional<std::string> shown;
  bool console_of_its_own = false;  // platform::console_of_its_own()
  // Standard error shows characters (the Windows console): the lines of a
  // usage error go to it in UTF-8, so that every character of a path shows.
  bool err_shows_characters = false;

  platform::Encoding lines_encoding(const Options& options) const {
    return err_shows_characters ? platform::Encoding::kUtf8 : options.encoding;
  }
};

// The argument a usage error or an open failure names.
std::string_view argument_in_error(const Options& options);

// The two lines on standard error for a usage error or an answers file
// that cannot be opened, in state.lines_encoding: Japanese naming the
// argument as the user typed it, and where to read how the program is used
// (お読み下さい.txt beside the program when the console is its own, as
// after a double-click or a file dropped on it, else --help); then English,
// naming the argument the same way.
std::string usage_error_lines(const Options& options, const ProcessState& state);

// Does what `options` ask on `console` and returns the exit status: the run
// itself, the help or the version on standard output, or, on standard
// error, the lines for a usage error or for an answers file that could not
// be opened.
int run_command_line(const Options& options, platform::Console& console,
                     const ProcessState& state = {});

}  // namespace tbk
