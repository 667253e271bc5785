#include "console/reader.h"

#include <cstdint>
#include <cstring>

namespace tbk {

namespace {
constexpr char kEndOfInputByte = 0x1A;

// A machine word of line feeds, to compare eight bytes at a time.
using Word = std::uint64_t;
constexpr Word kLineFeeds = 0x0A0A0A0A0A0A0A0Aull;

// The word at `at`, which need not be aligned.
Word word_at(const char* at) {
  Word w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// The words pass_line_feeds looks at in one step: a fixed count, with no exit
// inside it, so that the compilers turn the loop over them into a few vector
// compares (64 bytes: four 16-byte compares without wider vectors).
constexpr std::size_t kStepWords = 8;
constexpr std::size_t kStep = kStepWords * sizeof(Word);

// Whether the kStep bytes at `at` are all line feeds. Only equality is asked,
// so the byte order does not matter.
bool step_all_line_feeds(const char* at) {
  Word differ = 0;
  for (std::size_t i = 0; i < kStepWords; ++i)
    differ |= word_at(at + i * sizeof(Word)) ^ kLineFeeds;
  return differ == 0;
}
}  // namespace

const char* pass_line_feeds(const char* from, const char* end) {
  // A step at a time while the steps are all line feeds, then one word at a
  // time, then the bytes of the last word that is not all line feeds.
  while (static_cast<std::size_t>(end - from) >= kStep && step_all_line_feeds(from)) from += kStep;
  while (static_cast<std::size_t>(end - from) >= sizeof(Word) && word_at(from) == kLineFeeds) {
    from += sizeof(Word);
  }
  while (from != end && *from == '\n') ++from;
  return from;
}

LineReader::LineReader(platform::InputStream& in) : in_(in), terminal_(in.is_terminal()) {}

bool LineReader::fill() {
  if (held_) {
    held_ = false;
    pos_ = 0;
    end_ = 0;
    failure_ = held_failure_;
    return false;
  }
  const platform::IoResult result = in_.read(buffer_, kBufferSize);
  pos_ = 0;
  end_ = result.bytes;
  failure_ = result.failure;
  return failure_ == nullptr && end_ != 0;
}

void LineReader::pass_empty_lines() {
  // Most lines are not followed by an empty line: one compare for them.
  if (pos_ == end_ || buffer_[pos_] != '\n') return;
  pos_ = static_cast<std::size_t>(pass_line_feeds(buffer_ + pos_, buffer_ + end_) - buffer_);
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether the `size` bytes at `bytes` (fewer than three) may begin the UTF-8
// byte order mark.
bool may_begin_mark(const char* bytes, std::size_t size) {
  return std::string_view(bytes, size) == kUtf8Mark.substr(0, size);
}

// The UTF-16 that the first line of the input shows, or null: its byte
// order mark, or a NUL byte, which text in Shift_JIS or UTF-8 never holds
// (the NUL of an ASCII character comes second in UTF-16 LE, first in BE).
const char* utf16_of(std::string_view line) {
  if (line.size() >= 2) {
    const auto first = static_cast<unsigned char>(line[0]);
    const auto second = static_cast<unsigned char>(line[1]);
    if (first == 0xFF && second == 0xFE) return "UTF-16 LE";
    if (first == 0xFE && second == 0xFF) return "UTF-16 BE";
  }
  // A loop, not memchr: the first line is mostly a few bytes.
  for (const char c : line) {
    if (c == '\0') return line[0] == '\0' ? "UTF-16 BE" : "UTF-16 LE";
  }
  return nullptr;
}

}  // namespace

// The first line: the first three bytes gathered when they may be the UTF-8
// byte order mark (reads can be as short as a byte), the mark passed over,
// and the line looked at for UTF-16.
LineReader::Got LineReader::first_line() {
  at_start_ = false;
  while (end_ < kUtf8Mark.size() && may_begin_mark(buffer_, end_)) {
    const platform::IoResult result = in_.read(buffer_ + end_, kBufferSize - end_);
    if (result.failure != nullptr || result.bytes == 0) {
      held_ = true;
      held_failure_ = result.failure;
      break;
    }
    end_ += result.bytes;
  }
  if (std::string_view(buffer_, end_).starts_with(kUtf8Mark)) pos_ = kUtf8Mark.size();
  const Got got = next();
  if (got != Got::kLine) return got;
  utf16_ = utf16_of(line());
  return utf16_ != nullptr ? Got::kUtf16 : Got::kLine;
}

LineReader::Got LineReader::next() {
  length_ = 0;
  if (at_start_) [[unlikely]]
    return first_line();
  if (pos_ == end_ && !fill()) return failure_ != nullptr ? Got::kFailure : Got::kEnd;
  // A 0x1A that begins a line is the end of input, and stays unread.
  if (!terminal_ && buffer_[pos_] == kEndOfInputByte) return Got::kEnd;

  LineSoFar line;
  Step step = Step::kGoesOn;
  while (step == Step::kGoesOn) step = next_step(line);
  if (step == Step::kFailure) return Got::kFailure;
  // Ended at its line feed, at a 0x1A from a file or pipe (the bytes before it
  // are the line), or at the end of the input (a last line without a line feed).
  length_ = line.length;
  return line.holds_end_byte ? Got::kEnd : Got::kLine;
}

// One step over the line: the kept bytes while there is room for them, then
// the dropped tail, each over the bytes in the buffer, filling it when it is
// used up.
inline LineReader::Step LineReader::next_step(LineSoFar& line) {
  if (pos_ == end_ && !fill()) return failure_ != nullptr ? Step::kFailure : Step::kInputEnds;
  return line.length < kLineLimit ? take_kept(line) : pass_dropped(line);
}

// Copies the bytes of the line into the room left in it, up to the line feed
// or, from a file or pipe, up to a 0x1A. At a terminal a 0x1A is kept like
// any byte, and marks the line as the end of input.
inline LineReader::Step LineReader::take_kept(LineSoFar& line) {
  const char* const from = buffer_ + pos_;
  char* const into = line_ + line.length;
  const std::size_t ahead = end_ - pos_;
  const std::size_t room = kLineLimit - line.length;
  const std::size_t keep = ahead < room ? ahead : room;
  const bool terminal = terminal_;  // a local: the stores into the line may alias it
  for (std::size_t taken = 0; taken < keep; ++taken) {
    const char c = from[taken];
    // One compare for most bytes: both bytes that end a line are below 0x20.
    if (static_cast<unsigned char>(c) <= static_cast<unsigned char>(kEndOfInputByte)) {
      if (c == '\n') {
        line.length += taken;
        return end_at_line_feed(line, pos_ + taken);
      }
      if (c == kEndOfInputByte && !terminal) {
        line.length += taken;
        return end_at_end_byte(pos_ + taken);
      }
      line.holds_end_byte = line.holds_end_byte || c == kEndOfInputByte;
    }
    into[taken] = c;
  }
  line.length += keep;
  pos_ += keep;
  return Step::kGoesOn;
}

// The line is full: passes over the rest of it in the buffer, unseen, up to
// its line feed or, from a file or pipe, up to a 0x1A before that. At a
// terminal a 0x1A in the dropped bytes still makes the line the end of input.
inline LineReader::Step LineReader::pass_dropped(LineSoFar& line) {
  const char* const from = buffer_ + pos_;
  const std::size_t ahead = end_ - pos_;
  const auto* const lf = static_cast<const char*>(std::memchr(from, '\n', ahead));
  const std::size_t upto = lf != nullptr ? static_cast<std::size_t>(lf - from) : ahead;
  // At a terminal, once a 0x1A has been seen, another one changes nothing.
  const bool end_byte_matters = !terminal_ || !line.holds_end_byte;
  const auto* const sub = end_byte_matters
                              ? static_cast<const char*>(std::memchr(from, kEndOfInputByte, upto))
                              : nullptr;
  if (sub != nullptr && !terminal_)
    return end_at_end_byte(pos_ + static_cast<std::size_t>(sub - from));
  if (sub != nullptr) line.holds_end_byte = true;
  line.cut = line.cut || upto != 0;
  if (lf != nullptr) return end_at_line_feed(line, pos_ + upto);
  pos_ = end_;
  return Step::kGoesOn;
}

// Ends the line at the line feed at `at`, which is consumed. A carriage
// return right before it is dropped when it was kept.
inline LineReader::Step LineReader::end_at_line_feed(LineSoFar& line, std::size_t at) {
  pos_ = at + 1;
  if (!line.cut && line.length != 0 && line_[line.length - 1] == '\r') --line.length;
  return Step::kEnded;
}

// Ends the line, from a file or pipe, before the 0x1A at `at`, which stays
// unread for the next line to meet.
inline LineReader::Step LineReader::end_at_end_byte(std::size_t at) {
  pos_ = at;
  return Step::kEnded;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_logical(char c) { return c == 'T' || c == 'F' || c == 't' || c == 'f'; }
// A loop rather than std::string_view::find, which calls memchr for each
// byte; the sets are constants of a few bytes, so the compiler unrolls it.
bool is_one_of(char c, std::string_view set) {
  for (const char s : set) {
    if (c == s) return true;
  }
  return false;
}

ReadOutcome stop(Stop kind, const char* detail = nullptr) {
  return {ReadOutcome::Kind::kStop, 0, kind, detail};
}
ReadOutcome unchanged() { return {ReadOutcome::Kind::kUnchanged, 0, Stop::kReadFailed, nullptr}; }
ReadOutcome stored(std::int32_t value) {
  return {ReadOutcome::Kind::kStored, value, Stop::kReadFailed, nullptr};
}

// The scan position in the current line, with the lines still to come.
class Cursor {
 public:
  explicit Cursor(LineReader& lines) : lines_(lines) {}

  // Moves to the start of the next line; false with `why` set when the input
  // ends or fails instead.
  bool next_line(ReadOutcome& why) {
    switch (lines_.next()) {
      case LineReader::Got::kLine:
        line_ = lines_.line();
        pos_ = 0;
        return true;
      case LineReader::Got::kEnd:
        why = stop(Stop::kReadFailed, "end of file");
        return false;
      case LineReader::Got::kFailure:
        why = stop(Stop::kReadFailed, lines_.failure());
        return false;
      case LineReader::Got::kUtf16:
        // A UTF-16 input holds no answer: its first line stops the read.
        why = stop(Stop::kUtf16Input, lines_.utf16());
        return false;
    }
    return false;
  }

  void pass_blanks() {
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
  }
  // Passes blanks and tabs and, where they reach the end of the line, the
  // following lines as well; false with `why` set when the input runs out.
  bool pass_blanks_and_lines(ReadOutcome& why) {
    for (pass_blanks(); at_end(); pass_blanks()) {
      lines_.pass_empty_lines();
      if (!next_line(why)) return false;
    }
    return true;
  }

  bool at_end() const { return pos_ == line_.size(); }
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < line_.size() ? line_[pos_ + ahead] : '\0';
  }
  std::size_t pos() const { return pos_; }
  void move_to(std::size_t pos) { pos_ = pos; }
  std::string_view line() const { return line_; }

  // The token from the position up to the first of `stops` or the end of
  // the line; the position moves past it.
  std::string_view take_token(std::string_view stops) {
    const std::size_t from = pos_;
    while (pos_ < line_.size() && !is_one_of(line_[pos_], stops)) ++pos_;
    return line_.substr(from, pos_ - from);
  }

 private:
  LineReader& lines_;
  std::string_view line_;
  std::size_t pos_ = 0;
};

struct RepeatCount {
  bool found = false;       // digits followed by '*'
  bool positive = false;    // the count, in 32 bits, is above 0
  std::uint16_t count = 0;  // its low 16 bits
};

// An optional sign and any number of digits, directly followed by '*'. The
// count is worked out with 32-bit wrap-around; the position moves past the
// '*' only when one is found.
RepeatCount repeat_count(Cursor& cur) {
  const std::string_view line = cur.line();
  std::size_t p = cur.pos();
  const bool negative = p < line.size() && line[p] == '-';
  if (p < line.size() && is_sign(line[p])) ++p;
  std::uint32_t magnitude = 0;
  while (p < line.size() && is_digit(line[p])) {
    magnitude = magnitude * 10u + static_cast<std::uint32_t>(line[p] - '0');
    ++p;
  }
  if (p == line.size() || line[p] != '*') return {};
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  cur.move_to(p + 1);
  return {true, static_cast<std::int32_t>(bits) > 0, static_cast<std::uint16_t>(bits & 0xFFFFu)};
}

// An optional sign and one or more digits, nothing else; IO-07 before IO-37.
ReadOutcome whole_number(std::string_view token) {
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && is_sign(token[0])) i = 1;
  if (i == token.size()) return stop(Stop::kNotWholeNumber);
  for (std::size_t j = i; j < token.size(); ++j) {
    if (!is_digit(token[j])) return stop(Stop::kNotWholeNumber);
  }
  // Built downward for a minus sign, so -2147483648 is in range.
  std::int64_t value = 0;
  for (; i < token.size(); ++i) {
    const int digit = token[i] - '0';
    value = negative ? value * 10 - digit : value * 10 + digit;
    if (value > INT32_MAX || value < INT32_MIN) return stop(Stop::kOutOfRange);
  }
  return stored(static_cast<std::int32_t>(value));
}

// Whether a whole number `token` and the rest of its line after it are an
// amount written as people write yen, such as 1,200 or 12,345: one to three
// digits after the optional sign, then at once a comma and exactly three
// digits, then the end of the line or a byte that is not a digit. Read by the
// rules of a list, the value would be the first group alone (1 for 1,200).
bool thousands_form(std::string_view token, std::string_view rest) {
  const std::size_t digits = !token.empty() && is_sign(token[0]) ? token.size() - 1 : token.size();
  if (digits < 1 || digits > 3) return false;
  if (rest.size() < 4 || rest[0] != ',') return false;
  if (!is_digit(rest[1]) || !is_digit(rest[2]) || !is_digit(rest[3])) return false;
  return rest.size() == 4 || !is_digit(rest[4]);
}

// A decimal number with an optional fraction and exponent, as a part of a
// parenthesised pair: [sign] (digits [. digits] | . digits) [E|D [sign] digits].
bool is_real(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && is_sign(t[i])) ++i;
  std::size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && is_sign(t[i])) ++i;
    std::size_t exponent_digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == t.size();
}

// A pair of numbers in parentheses, the position just past the '('. It is
// never stored: a well-formed pair is a value of another kind (IO-11), and
// the first malformed part is IO-07. After its first number the pair may run
// on over the following lines.
ReadOutcome pair(Cursor& cur) {
  constexpr std::string_view kPartEnds = " \t,)";
  ReadOutcome why;
  cur.pass_blanks();
  if (!is_real(cur.take_token(kPartEnds))) return stop(Stop::kNotWholeNumber);
  if (!cur.pass_blanks_and_lines(why)) return why;
  if (cur.peek() != ',') return stop(Stop::kNotWholeNumber);
  cur.move_to(cur.pos() + 1);
  if (!cur.pass_blanks_and_lines(why)) return why;
  if (!is_real(cur.take_token(kPartEnds))) return stop(Stop::kNotWholeNumber);
  if (!cur.pass_blanks_and_lines(why)) return why;
  if (cur.peek() != ')') return stop(Stop::kNotWholeNumber);
  return stop(Stop::kOtherKind);
}

}  // namespace

ReadOutcome read_whole(LineReader& lines) {
  Cursor cur(lines);
  ReadOutcome why;
  if (!cur.next_line(why)) return why;

  bool counted = false;
  while (!counted) {
    if (!cur.pass_blanks_and_lines(why)) return why;
    const RepeatCount repeat = repeat_count(cur);
    if (!repeat.found) break;
    if (!repeat.positive) return stop(Stop::kNotWholeNumber);
    // A count of 0 in 16 bits counts as none: go on as if it were not there.
    if (repeat.count == 0) continue;
    counted = true;
    // A count at the end of the line repeats a null value.
    if (cur.at_end()) return unchanged();
  }

  const char c = cur.peek();
  if (c == '/' || c == ',') return unchanged();
  if (c == ' ') return unchanged();  // only right after a repeat count
  if (c == '.' && is_logical(cur.peek(1))) return stop(Stop::kOtherKind);
  if (is_digit(c) || is_sign(c) || c == '.') {
    const std::string_view token = cur.take_token(" \t,/)");
    const ReadOutcome number = whole_number(token);
    if (number.kind == ReadOutcome::Kind::kStored &&
        thousands_form(token, cur.line().substr(cur.pos())))
      return stop(Stop::kThousandsSeparator);
    return number;
  }
  if (is_logical(c) || c == '\'') return stop(Stop::kOtherKind);
  if (c == '(') {
    cur.move_to(cur.pos() + 1);
    return pair(cur);
  }
  return stop(Stop::kNotWholeNumber);
}

}  // namespace tbk
