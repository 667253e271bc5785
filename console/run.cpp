#include "console/run.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "console/utf8.h"

namespace tbk {

namespace {

std::string element_name(char array, std::int32_t n) {
  return std::string(1, array) + '(' + std::to_string(n) + ')';
}

// The subscript of an element's name: "3" of "Z(3)".
std::string_view subscript(std::string_view name) {
  const std::size_t open = name.find('(');
  if (open == std::string_view::npos || name.back() != ')') return {};
  return name.substr(open + 1, name.size() - open - 2);
}

}  // namespace

Run::Run(platform::Console& console, platform::Encoding encoding, const OwnConsole& own_console)
    : out_(console.out),
      err_(console.err),
      to_utf8_(encoding == platform::Encoding::kUtf8 ? &utf8::append : nullptr),
      lines_(console.in),
      own_console_(own_console),
      interrupt_(console.interrupt) {}

void Run::enter(const char* routine) {
  if (depth_ == kMaxDepth) std::abort();  // no routine here calls another from inside a call
  frames_[depth_++] = {routine, "(entry)"};
  check_interrupt();
}

void Run::leave() {
  --depth_;
  check_interrupt();
}

std::int32_t Run::use(const Var& var) {
  if (!var.defined()) {
    const char name = var.name();
    stop_run(Stop::kUnsetVariable, std::string_view(&name, 1));
  }
  return var.value();
}

std::int32_t Run::use(const Array100& array, std::int32_t n) {
  const Whole& element = array(n);
  if (!element.defined()) stop_run(Stop::kUnsetElement, element_name(array.name(), n));
  return element.value();
}

void Run::append_text(std::string& out, std::string_view sjis) const {
  if (to_utf8_ != nullptr) {
    to_utf8_(out, sjis, false);
  } else {
    out += sjis;
  }
}

void Run::record(std::string_view bytes, bool starts_mid_character) {
  if (to_utf8_ != nullptr) {
    converted_.clear();
    to_utf8_(converted_, bytes, starts_mid_character);
    bytes = converted_;
  }
  if (const char* failure = out_.put_record(bytes)) stop_run(Stop::kWriteFailed, failure);
}

void Run::print_line(std::initializer_list<Item> items) {
  lay_out(items, *this);
  check_interrupt();
}

void Run::read(Whole& target) {
  const ReadOutcome outcome = read_whole(lines_);
  // A read that found no line (the end of the input, a failure, UTF-16)
  // has no answer to show.
  const bool took_a_line = outcome.kind != ReadOutcome::Kind::kStop ||
                           (outcome.stop != Stop::kReadFailed && outcome.stop != Stop::kUtf16Input);
  if (own_console_.answers_from_file && took_a_line) echo_answer_line();
  switch (outcome.kind) {
    case ReadOutcome::Kind::kStored:
      target.set(outcome.value);
      break;
    case ReadOutcome::Kind::kUnchanged:
      break;
    case ReadOutcome::Kind::kStop:
      stop_run(outcome.stop, outcome.detail != nullptr ? outcome.detail : "");
  }
  check_interrupt();
}

void Run::report(Stop kind, std::string_view detail) {
  const StopEntry& entry = stop_entry(kind);
  std::string text = "*ERR* ";
  text += code_text(entry.code);
  text += ' ';
  if (kind == Stop::kUnsetElement) text += subscript(detail);  // the month: "3" of Z(3)
  append_text(text, entry.message);
  if (!detail.empty()) {
    text += ": ";
    text += detail;
  }
  text += "\r\n";
  for (int i = depth_ - 1; i >= 0; --i) {
    text += "  in ";
    text += frames_[i].routine;
    text += " at ";
    text += frames_[i].statement;
    text += "\r\n";
  }
  if (out_.writable() && out_.put_direct(text) == nullptr) return;
  // Standard error is the last place left to report to: a failure there has
  // nowhere to go, and the exit status still says that the run stopped.
  (void)err_.write(text.data(), text.size());
}

void Run::stop_run(Stop kind, std::string_view detail) {
  // The failure text may live in a buffer of the platform's: keep a copy.
  std::string kept_detail(detail);
  // What is still buffered goes out first, so the diagnostic follows it. If
  // that write fails, the lost output is reported too, on standard error.
  if (!flushed_) {
    flushed_ = true;
    if (const char* failure = out_.flush()) {
      report(Stop::kWriteFailed, failure);
    }
  }
  report(kind, kept_detail);
  if (!closed_) {
    closed_ = true;
    const bool was_writable = out_.writable();
    if (const char* failure = out_.close(); failure != nullptr && was_writable) {
      report(Stop::kCloseFailed, failure);
    }
  }
  throw RunStopped{stop_entry(kind).status, kind, std::move(kept_detail)};
}

void Run::echo_answer_line() {
  // As a console shows a typed line: a control byte as ^ and its letter;
  // the rest as the file holds it, read as Shift_JIS like every record.
  std::string shown;
  for (const char c : lines_.line()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t') {
      shown += '^';
      shown += static_cast<char>(byte + 0x40);
    } else if (byte == 0x7F) {
      shown += "^?";
    } else {
      shown += c;
    }
  }
  lay_out({std::string_view(shown)}, *this);
}

bool Run::input_holds_more_answers() {
  for (;;) {
    lines_.pass_empty_lines();
    if (lines_.next() != LineReader::Got::kLine) return false;
    for (const char c : lines_.line()) {
      if (c != ' ' && c != '\t') return true;
    }
  }
}

void Run::end_run() {
  if (own_console_.answers_from_file && input_holds_more_answers()) {
    lay_out({texts::kUnreadAnswers}, *this);
  }
  flushed_ = true;
  if (const char* failure = out_.flush()) stop_run(Stop::kWriteFailed, failure);
  closed_ = true;
  if (const char* failure = out_.close()) stop_run(Stop::kCloseFailed, failure);
}

}  // namespace tbk
