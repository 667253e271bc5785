// The page's entries in place of main() (web/program.js calls them). A run is
// whole and never waits: the page hands over every answer it holds, the run
// reads them as from a terminal and writes in Shift_JIS into memory, and the
// page reads back the bytes, the exit status, where the run asked for each
// line and, when it stopped, which stop and its detail. One module serves
// every run; each run starts from nothing, its variables and its console new.
// The page also asks how one answer alone is read (read_whole), to check a
// field before anything runs.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/reader.h"
#include "console/stops.h"
#include "estimator/driver.h"
#include "platform/platform_web.h"

namespace {

using tbk::Stop;

// The stop of the last run, as its diagnostic line names it.
struct StopSeen {
  int kind = -1;  // the index of the stop in tbk::kStops, or -1
  std::string detail;
};
StopSeen g_stop;

// The stop whose diagnostic line "*ERR* CODE MESSAGE[: DETAIL]" is the first
// one in `output`. The run writes nothing else that begins with "*ERR* ".
StopSeen find_stop(std::string_view output) {
  constexpr std::string_view kMark = "*ERR* ";
  std::size_t at = output.find(kMark);
  while (at != std::string_view::npos && at != 0 && output[at - 1] != '\n') {
    at = output.find(kMark, at + 1);
  }
  if (at == std::string_view::npos) return {};
  const std::string_view line = output.substr(at, output.find("\r\n", at) - at);
  for (std::size_t i = 0; i < tbk::kStops.size(); ++i) {
    std::string head(kMark);
    head += tbk::code_text(tbk::kStops[i].code);
    head += ' ';
    head += tbk::kStops[i].message;
    if (!line.starts_with(head)) continue;
    const std::string_view rest = line.substr(head.size());
    if (rest.empty()) return {static_cast<int>(i), {}};
    if (rest.starts_with(": ")) return {static_cast<int>(i), std::string(rest.substr(2))};
  }
  return {};
}

// What the last read_answer call came to.
tbk::ReadOutcome g_read;

// The page's names of the kinds of stop.
const char* kind_name(Stop kind) {
  switch (kind) {
    case Stop::kNotWholeNumber:
      return "not-whole-number";
    case Stop::kThousandsSeparator:
      return "thousands-separator";
    case Stop::kOtherKind:
      return "other-kind";
    case Stop::kOutOfRange:
      return "out-of-range";
    case Stop::kReadFailed:
      return "read-failed";
    case Stop::kWriteFailed:
      return "write-failed";
    case Stop::kCloseFailed:
      return "close-failed";
    case Stop::kUnsetVariable:
      return "unset-variable";
    case Stop::kUnsetElement:
      return "unset-element";
    case Stop::kInterrupt:
      return "interrupt";
  }
  return "";  // not reached: every kind is listed above
}

const tbk::platform::web::RunRecord& record() { return tbk::platform::web::last_run(); }

}  // namespace

extern "C" {

// One whole run on the `size` bytes at `input`, with the interrupt pending
// from line `interrupt_line` (from 0; -1 for none). Returns the exit status.
int tbk_web_run(const char* input, int size, int interrupt_line) {
  auto& console = tbk::platform::web::page_console(
      std::string_view(input, static_cast<std::size_t>(size)), interrupt_line);
  const int status = tbk::run_program(console);
  g_stop = find_stop(record().output);
  return status;
}

// The last run's standard output and the size of its standard error.
const char* tbk_web_output() { return record().output.data(); }
int tbk_web_output_size() { return static_cast<int>(record().output.size()); }
int tbk_web_error_size() { return static_cast<int>(record().error.size()); }

// How many lines the last run asked for, and how much output stood before
// the read that asked for line `line`.
int tbk_web_lines_asked() { return static_cast<int>(record().asked_at.size()); }
int tbk_web_asked_at(int line) {
  return static_cast<int>(record().asked_at.at(static_cast<std::size_t>(line)));
}
// The output size when the last run asked past its last line, or -1.
int tbk_web_waiting_at() { return static_cast<int>(record().waiting_at); }

// The last run's stop: its kind (an index, -1 for none), and its detail.
int tbk_web_stop_kind() { return g_stop.kind; }
const char* tbk_web_stop_detail() { return g_stop.detail.c_str(); }

// The table of stops: how many kinds, and each kind's name and code.
int tbk_web_stop_count() { return static_cast<int>(tbk::kStops.size()); }
const char* tbk_web_stop_name(int kind) {
  return kind_name(tbk::kStops.at(static_cast<std::size_t>(kind)).kind);
}
const char* tbk_web_stop_code(int kind) {
  return tbk::code_text(tbk::kStops.at(static_cast<std::size_t>(kind)).code).data();
}

// One answer, the `size` bytes at `line` without a line feed, read alone as
// the program reads a whole number: 0 a number (tbk_web_read_value), 1 no
// number (the variable keeps its value), 2 a stop (tbk_web_read_stop).
int tbk_web_read_answer(const char* line, int size) {
  std::string input(line, static_cast<std::size_t>(size));
  input += '\n';
  auto& console = tbk::platform::web::page_console(input, -1);
  const auto lines = std::make_unique<tbk::LineReader>(console.in);
  g_read = tbk::read_whole(*lines);
  return static_cast<int>(g_read.kind);
}
int tbk_web_read_value() { return g_read.value; }
int tbk_web_read_stop() { return static_cast<int>(g_read.stop); }

}  // extern "C"
