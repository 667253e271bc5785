// The frame of one run: the active routines and their current statements,
// the check points of the keyboard interrupt, tested reads of undefined
// values, print_line and the whole-number read, and the two ways a run ends:
// end_run, and stop_run with its diagnostic and traceback.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/output.h"
#include "console/reader.h"
#include "console/record.h"
#include "console/stops.h"
#include "console/value.h"
#include "platform/platform.h"

namespace tbk {

// Thrown by stop_run once the diagnostic is written, to leave every routine
// at once; caught only at the top of the program. Not a std::exception, so no
// handler meant for other failures can swallow it. It names the stop the run
// stopped for, as its diagnostic line does, even when that line could only go
// to standard error or was lost.
struct RunStopped {
  int status;
  Stop kind;
  std::string detail;  // what follows ": " on its diagnostic line, "" for none
};

// What a run adds at a console made for the program alone, as after a
// double-click on the program or a file dropped on it in Windows' Explorer,
// where the window is all the user sees; never in a file or a pipe, where
// every byte stays as it is.
struct OwnConsole {
  // The answers come from a file: each line an answer is read from is shown
  // after its question, as typing it would show it, and the end of a run
  // says once whether the file held answers past the last one read.
  bool answers_from_file = false;
  // The take-home table stopped early (計算できません) and the report is
  // whole: a sentence says that the result holds.
  bool says_result_holds = false;
};

class Run : private RecordSink {
 public:
  // `encoding` is that of every byte the run writes: records and diagnostic
  // lines are laid out in Shift_JIS and converted just before they are
  // written. The platform's failure texts are already in it.
  explicit Run(platform::Console& console,
               platform::Encoding encoding = platform::Encoding::kShiftJis,
               const OwnConsole& own_console = {});

  const OwnConsole& own_console() const { return own_console_; }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Marks the start of a statement of the active routine (its short text is
  // what a traceback line shows) and checks the pending interrupt.
  void statement(const char* text) {
    frames_[depth_ - 1].statement = text;
    check_interrupt();
  }
  // The call of a routine and the return from it, both check points.
  void enter(const char* routine);
  void leave();

  // Tested reads: the value, or a stop naming the variable ("A") or the
  // element ("Z(3)") that was never set.
  std::int32_t use(const Var& var);
  std::int32_t use(const Array100& array, std::int32_t n);

  // One output record (or more, past 256 bytes); a check point once written.
  void print_line(std::initializer_list<Item> items);

  // One whole-number read into `target`; a check point once it has ended.
  void read(Whole& target);

  // Writes the diagnostic line of `kind` with `detail` and the traceback,
  // flushes and closes standard output and ends the run with the status of
  // `kind`, throwing RunStopped with `kind` and `detail`. Does not return.
  [[noreturn]] void stop_run(Stop kind, std::string_view detail = {});

  // The normal end: flushes and closes standard output. The caller has
  // nothing left to do but return; a failure to flush is a run stop. With
  // the answers from a file at a console of its own, a line says first
  // whether the file holds answers (lines that are not blank) that were
  // not read.
  void end_run();

 private:
  static constexpr int kMaxDepth = 2;

  // An active routine and the statement it is executing.
  struct Frame {
    const char* routine;
    const char* statement;
  };

  void check_interrupt() {
    if (interrupt_.load(std::memory_order_relaxed)) stop_run(Stop::kInterrupt);
  }
  void record(std::string_view bytes, bool starts_mid_character) override;
  // Shows the line the last read took its answer from (OwnConsole).
  void echo_answer_line();
  // Whether the input holds a line that is not blank before its end.
  bool input_holds_more_answers();
  // Appends one of the program's texts in the output encoding.
  void append_text(std::string& out, std::string_view sjis) const;
  // Writes one diagnostic and its traceback to standard output, or to
  // standard error once standard output has failed.
  void report(Stop kind, std::string_view detail);

  Output out_;
  platform::OutputStream& err_;
  // The conversion of what is written, Shift_JIS to UTF-8 (utf8::append),
  // or none: chosen once, so that a program that never writes UTF-8 (the
  // page's) can leave the conversion and its table out at the link.
  void (*to_utf8_)(std::string& out, std::string_view sjis, bool starts_mid_character);
  std::string converted_;  // the record being written, in UTF-8
  LineReader lines_;
  OwnConsole own_console_;
  const platform::InterruptFlag& interrupt_;
  Frame frames_[kMaxDepth] = {{"MAIN PROGRAM", "(start)"}, {nullptr, nullptr}};
  int depth_ = 1;
  bool flushed_ = false;  // the buffer has been written for the end of the run
  bool closed_ = false;
};

}  // namespace tbk
