// The page's console: a run of the whole program on answers given at once.
// The page hands over every line it has; the run takes them one line per
// read, as a terminal gives them, and writes into memory. What the page needs
// to know afterwards is kept here: the bytes written, and for each line the
// output that stood before the read that asked for it (so the page can tell
// which question each line answered), and how much had been written when the
// run asked for a line the page had not given (the next question).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tbk::platform::web {

// What one run did with its input and wrote.
struct RunRecord {
  std::string output;                 // standard output, as written
  std::string error;                  // standard error, as written
  std::vector<std::size_t> asked_at;  // line i was asked for when output held asked_at[i] bytes
  long waiting_at = -1;               // output size when the run asked past the last line, or -1
};

// The console of the next run, on `input` (the bytes of the answers, each
// ended by a line feed). When the run asks for line `interrupt_line` (counted
// from 0; -1 for none), the interrupt becomes pending, as when 中断 is pressed
// while the run waits for that line. Past the last line the input ends.
Console& page_console(std::string_view input, long interrupt_line);

// The record of the run on the console last made by page_console.
const RunRecord& last_run();

}  // namespace tbk::platform::web
