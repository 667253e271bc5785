// Whole-number input: lines of standard input, and the read of one whole
// number from a fresh line with the rules of a list of one value (blank lines
// passed over, null values, the slash, repeat counts, values of other kinds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/stops.h"
#include "platform/platform.h"

namespace tbk {

// Splits standard input into lines. A line runs to the next line feed, which
// is consumed; a carriage return right before it is dropped; only the first
// 256 bytes count and the rest of a longer line is read and dropped. The byte
// 0x1A marks the end of input: at a terminal a line holding it anywhere is the
// end; from a file or pipe the bytes before it form a last line and the 0x1A
// stays unread, so the next line meets it. Memory is fixed whatever the input.
// The start of the input is looked at once: a UTF-8 byte order mark (EF BB
// BF, as Notepad may write) as its first three bytes is passed over, as if
// it were not there; a UTF-16 input, which no answer can be read from, is
// told by its byte order mark (FF FE or FE FF) or by a NUL byte in its
// first line.
class LineReader {
 public:
  static constexpr std::size_t kLineLimit = 256;
  // The size of each read. From a file, 128 KiB reads make an eighth of the
  // system calls of 16 KiB ones for the same bytes, and were measured the
  // fastest of 16 to 256 KiB over runs of empty lines; through a pipe each
  // read gets what the pipe holds (64 KiB) anyway. The buffer still fits in
  // the second-level cache when it is scanned.
  static constexpr std::size_t kBufferSize = std::size_t{128} * 1024;

  explicit LineReader(platform::InputStream& in);

  // kUtf16: the first line shows the input to be UTF-16 (utf16() says which).
  enum class Got { kLine, kEnd, kFailure, kUtf16 };
  Got next();
  // Passes over the empty lines (lone line feeds) that follow in the bytes
  // already read, as if next() had returned each of them.
  void pass_empty_lines();

  std::string_view line() const { return {line_, length_}; }
  // The platform's text, after kFailure.
  const char* failure() const { return failure_; }
  // After kUtf16: "UTF-16 LE" or "UTF-16 BE".
  const char* utf16() const { return utf16_; }

 private:
  bool fill();  // false at the end of the input or on a failure
  Got first_line();

  // How one step over the bytes of a line ended: the line goes on (the
  // buffer is used up, or the kept part of the line is full), or it has
  // ended (at its line feed, or at a 0x1A from a file or pipe), or the input
  // ended, or the platform failed.
  enum class Step { kGoesOn, kEnded, kInputEnds, kFailure };
  // The line being read: a local of next(), and the steps are inline, so
  // that the compiler may keep it in registers (the stores into line_ may
  // alias any member). Short lines were measured 10 to 20 per cent slower
  // with the steps out of line.
  struct LineSoFar {
    std::size_t length = 0;       // bytes kept
    bool cut = false;             // bytes past the first 256 were dropped
    bool holds_end_byte = false;  // at a terminal: the line holds 0x1A, so it is the end of input
  };
  Step next_step(LineSoFar& line);
  Step take_kept(LineSoFar& line);
  Step pass_dropped(LineSoFar& line);
  Step end_at_line_feed(LineSoFar& line, std::size_t at);
  Step end_at_end_byte(std::size_t at);

  platform::InputStream& in_;
  bool terminal_;
  bool at_start_ = true;
  // A read made while looking at the start found the end of the input or a
  // failure (`held_failure_`): the next fill gives it without reading.
  bool held_ = false;
  const char* held_failure_ = nullptr;
  const char* utf16_ = nullptr;
  const char* failure_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::size_t length_ = 0;
  char line_[kLineLimit];
  char buffer_[kBufferSize];
};

// The first byte from `from` up to `end` that is not a line feed, or `end`
// when all of them are. Compares 64 bytes a step, as eight machine words.
const char* pass_line_feeds(const char* from, const char* end);

// What one whole-number read came to.
struct ReadOutcome {
  enum class Kind { kStored, kUnchanged, kStop };
  Kind kind = Kind::kUnchanged;
  std::int32_t value = 0;  // kStored: the value to store
  // kStop: kNotWholeNumber, kThousandsSeparator, kUtf16Input, kOtherKind,
  // kOutOfRange or kReadFailed.
  Stop stop = Stop::kReadFailed;
  // kStop with kReadFailed: "end of file" or the platform's text; with
  // kUtf16Input: "UTF-16 LE" or "UTF-16 BE".
  const char* detail = nullptr;
};

// Reads one whole number from a fresh line. Stores nothing itself: the caller
// stores `value` on kStored and stops the run on kStop. An amount written
// with a comma every three digits (1,200, -1,200, 3*12,345) stops the run:
// read as a list it would give its first group alone, a wrong amount that
// nothing else would show. A UTF-16 input stops at the first read.
ReadOutcome read_whole(LineReader& lines);

}  // namespace tbk
