// torubaniku: estimates the days worked and the net income of each month
// from the monthly bank transfers, and how far the year is from 1,030,000 yen.
#include "console/texts.h"
#include "estimator/options.h"
#include "platform/platform.h"

int tbk::platform::program_main(int argc, const char* const* argv) {
  const Options options = parse_options(argc, argv);
  const ProcessTexts texts{.pause = texts::kPauseToClose.sjis, .title = texts::kTitle.sjis};
  ProcessState state;
  state.answers.path = options.file;
  Console& console =
      process_console(options.encoding, texts, options.reads_file() ? &state.answers : nullptr);
  state.console_of_its_own = console_of_its_own();
  // What a usage error or an open failure shows: only then.
  if (options.action != Options::Action::kRun || state.answers.failure != OpenFailure::kNone) {
    state.err_shows_characters = console.err.shows_characters();
    state.shown = argument_text(argument_in_error(options), state.lines_encoding(options));
  }
  return finish_process(run_command_line(options, console, state));
}
