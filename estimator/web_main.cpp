// The page's entry point in place of main(): one whole run on the page's
// console, always in Shift_JIS (the page decodes the bytes itself). Each run
// is a fresh instance of the module, so every variable starts anew.
#include "estimator/driver.h"
#include "platform/platform.h"

extern "C" int tbk_web_main() {
  return tbk::run_program(tbk::platform::process_console(tbk::platform::Encoding::kShiftJis, {}));
}
