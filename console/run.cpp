#include "console/run.h"

#include <cstdlib>
#include <string>

#include "console/utf8.h"

namespace tbk {

namespace {

// The message of each diagnostic code; the detail text follows it.
std::string_view message_of(std::string_view code) {
  if (code == "IO-07") return "input is not a whole number";
  if (code == "IO-11") return "input is a value of another kind, not a whole number";
  if (code == "IO-37") return "whole number out of range -2147483648 to 2147483647";
  if (code == "IO-09") return "cannot read standard input";
  if (code == "UV-05") return "value used before it was set";
  if (code == "KO-05") return "keyboard interrupt";
  return "run stopped";
}

int status_of(std::string_view code) { return code == "KO-05" ? kExitInterrupted : kExitStopped; }

std::string element_name(char array, std::int32_t n) {
  return std::string(1, array) + '(' + std::to_string(n) + ')';
}

}  // namespace

Run::Run(platform::Console& console, platform::Encoding encoding)
    : out_(console.out),
      err_(console.err),
      encoding_(encoding),
      lines_(console.in),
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
    stop_run("UV-05", std::string_view(&name, 1));
  }
  return var.value();
}

std::int32_t Run::use(const Array100& array, std::int32_t n) {
  const Whole& element = array(n);
  if (!element.defined()) stop_run("UV-05", element_name(array.name(), n));
  return element.value();
}

void Run::append_text(std::string& out, std::string_view sjis) const {
  if (encoding_ == platform::Encoding::kUtf8) {
    utf8::append(out, sjis);
  } else {
    out += sjis;
  }
}

void Run::record(std::string_view bytes, bool starts_mid_character) {
  if (encoding_ == platform::Encoding::kUtf8) {
    converted_.clear();
    utf8::append(converted_, bytes, starts_mid_character);
    bytes = converted_;
  }
  if (const char* failure = out_.put_record(bytes)) stop_on_write_failure(failure);
}

void Run::print_line(std::initializer_list<Item> items) {
  lay_out(items, *this);
  check_interrupt();
}

void Run::read(Whole& target) {
  const ReadOutcome outcome = read_whole(lines_);
  switch (outcome.kind) {
    case ReadOutcome::Kind::kStored:
      target.set(outcome.value);
      break;
    case ReadOutcome::Kind::kUnchanged:
      break;
    case ReadOutcome::Kind::kStop:
      stop_run(outcome.code, outcome.detail != nullptr ? outcome.detail : "");
  }
  check_interrupt();
}

void Run::stop_run(std::string_view code, std::string_view detail) {
  stop_with(code, message_of(code), detail);
}

void Run::stop_on_write_failure(const char* failure) {
  stop_with("IO-09", "cannot write standard output", failure);
}

void Run::report(std::string_view code, std::string_view message, std::string_view detail) {
  std::string text = "*ERR* ";
  text += code;
  text += ' ';
  append_text(text, message);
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
  err_.write(text.data(), text.size());
}

void Run::stop_with(std::string_view code, std::string_view message, std::string_view detail) {
  // The failure text may live in a buffer of the platform's: keep a copy.
  const std::string kept_detail(detail);
  // What is still buffered goes out first, so the diagnostic follows it. If
  // that write fails, the lost output is reported too, on standard error.
  if (!flushed_) {
    flushed_ = true;
    if (const char* failure = out_.flush()) {
      report("IO-09", "cannot write standard output", failure);
    }
  }
  report(code, message, kept_detail);
  if (!closed_) {
    closed_ = true;
    const bool was_writable = out_.writable();
    if (const char* failure = out_.close(); failure != nullptr && was_writable) {
      report("IO-09", "cannot close standard output", failure);
    }
  }
  throw RunStopped{status_of(code)};
}

void Run::end_run() {
  flushed_ = true;
  if (const char* failure = out_.flush()) stop_on_write_failure(failure);
  closed_ = true;
  if (const char* failure = out_.close())
    stop_with("IO-09", "cannot close standard output", failure);
}

}  // namespace tbk
