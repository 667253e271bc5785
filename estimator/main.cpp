// torubaniku: estimates the days worked and the net income of each month
// from the monthly bank transfers, and how far the year is from 1,030,000 yen.
#include "console/platform.h"
#include "estimator/driver.h"

int main() {
  return tbk::run_program(tbk::platform::process_console(tbk::platform::Encoding::kShiftJis));
}
