// torubaniku: estimates the days worked and the net income of each month
// from the monthly bank transfers, and how far the year is from 1,030,000 yen.
#include "console/texts.h"
#include "estimator/options.h"
#include "platform/platform.h"

int main(int argc, char* argv[]) {
  const tbk::Options options = tbk::parse_options(argc, argv);
  const tbk::platform::ProcessTexts texts{.pause = tbk::texts::kPauseToClose.sjis};
  const int status =
      tbk::run_command_line(options, tbk::platform::process_console(options.encoding, texts));
  return tbk::platform::finish_process(status);
}
