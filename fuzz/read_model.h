// A second, deliberately plain rendering of the input rules, for the fuzz
// targets to hold the program's reader against: the whole input is in memory,
// lines are cut with find(), a number's range is judged on its digit string
// rather than by arithmetic, and nothing is buffered. It shares no code with
// console/reader.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr char kEndByte = '\x1A';
inline constexpr std::size_t kLineLimit = 256;

// The lines of standard input, one after another.
class ModelLines {
 public:
  enum class Kind { kLine, kEnd, kFailure };

  // `failure_at_end`: the text of a read that fails once the bytes are used
  // up (null: the input simply ends there).
  ModelLines(std::string_view data, bool terminal, const char* failure_at_end)
      : data_(data), terminal_(terminal), failure_(failure_at_end) {}

  Kind next(std::string& line) {
    line.clear();
    if (pos_ == data_.size()) return failure_ != nullptr ? Kind::kFailure : Kind::kEnd;
    if (!terminal_ && data_[pos_] == kEndByte) return Kind::kEnd;  // stays unread

    const std::size_t stop =
        terminal_ ? data_.find('\n', pos_) : data_.find_first_of("\n\x1A", pos_);
    std::string_view raw;
    bool line_feed = false;
    if (stop == std::string_view::npos) {
      raw = data_.substr(pos_);
      pos_ = data_.size();
      // A last line without a line feed needs one more read, which fails.
      if (failure_ != nullptr) return Kind::kFailure;
    } else {
      raw = data_.substr(pos_, stop - pos_);
      line_feed = data_[stop] == '\n';
      pos_ = line_feed ? stop + 1 : stop;  // a 0x1A is left for the next line
    }
    if (terminal_ && raw.find(kEndByte) != std::string_view::npos) return Kind::kEnd;
    if (line_feed && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kLineLimit) raw = raw.substr(0, kLineLimit);
    line.assign(raw);
    return Kind::kLine;
  }

  const char* failure() const { return failure_; }

 private:
  std::string_view data_;
  bool terminal_;
  const char* failure_;
  std::size_t pos_ = 0;
};

// What one whole-number read should come to.
struct ModelOutcome {
  enum class Kind { kStored, kUnchanged, kStop };
  Kind kind = Kind::kUnchanged;
  std::int32_t value = 0;
  std::string code;       // kStop
  std::string detail;     // kStop with IO-09
  std::string token;      // kStored: the token the value was read from
  bool repeated = false;  // a repeat count stood before the value
};

namespace model_detail {

inline bool blank(char c) { return c == ' ' || c == '\t'; }
inline bool digit(char c) { return c >= '0' && c <= '9'; }
inline bool sign(char c) { return c == '+' || c == '-'; }
inline bool logical(char c) { return c == 'T' || c == 'F' || c == 't' || c == 'f'; }

inline ModelOutcome stop(std::string code, std::string detail = {}) {
  ModelOutcome o;
  o.kind = ModelOutcome::Kind::kStop;
  o.code = std::move(code);
  o.detail = std::move(detail);
  return o;
}
inline ModelOutcome unchanged() { return {}; }

// [sign] (digits [. digits] | . digits) [(E|e|D|d) [sign] digits], as a state
// machine over the bytes.
inline bool real_number(std::string_view t) {
  enum State { kStart, kSigned, kInt, kPoint, kFrac, kExp, kExpSigned, kExpDigits, kBad };
  State s = kStart;
  for (const char c : t) {
    const bool d = digit(c);
    const bool e = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    switch (s) {
      case kStart:
        s = sign(c) ? kSigned : d ? kInt : c == '.' ? kPoint : kBad;
        break;
      case kSigned:
        s = d ? kInt : c == '.' ? kPoint : kBad;
        break;
      case kInt:
        s = d ? kInt : c == '.' ? kFrac : e ? kExp : kBad;
        break;
      case kPoint:
        s = d ? kFrac : kBad;
        break;  // a point with no digit before it needs one after
      case kFrac:
        s = d ? kFrac : e ? kExp : kBad;
        break;
      case kExp:
        s = sign(c) ? kExpSigned : d ? kExpDigits : kBad;
        break;
      case kExpSigned:
        s = d ? kExpDigits : kBad;
        break;
      case kExpDigits:
        s = d ? kExpDigits : kBad;
        break;
      case kBad:
        return false;
    }
  }
  return s == kInt || s == kFrac || s == kExpDigits;
}

// The read's view of the input: the current line and the position in it.
struct Scan {
  ModelLines& lines;
  std::string line;
  std::size_t p = 0;

  // false with `why` set at the end or a failure of the input.
  bool fresh_line(ModelOutcome& why) {
    switch (lines.next(line)) {
      case ModelLines::Kind::kLine:
        p = 0;
        return true;
      case ModelLines::Kind::kEnd:
        why = stop("IO-09", "end of file");
        return false;
      case ModelLines::Kind::kFailure:
        why = stop("IO-09", lines.failure());
        return false;
    }
    return false;
  }
  void skip_blanks() {
    while (p < line.size() && blank(line[p])) ++p;
  }
  bool skip_blanks_and_lines(ModelOutcome& why) {
    skip_blanks();
    while (p == line.size()) {
      if (!fresh_line(why)) return false;
      skip_blanks();
    }
    return true;
  }
  std::string_view token(std::string_view ends) {
    const std::size_t end = line.find_first_of(ends, p);
    const std::size_t stop_at = end == std::string::npos ? line.size() : end;
    std::string_view t = std::string_view(line).substr(p, stop_at - p);
    p = stop_at;
    return t;
  }
};

// The whole number of a token: a sign and digits only, else IO-07; then the
// range, judged by comparing digit strings.
inline ModelOutcome whole(std::string_view t) {
  std::string_view digits = t;
  const bool negative = !t.empty() && t[0] == '-';
  if (!digits.empty() && sign(digits[0])) digits.remove_prefix(1);
  if (digits.empty()) return stop("IO-07");
  for (const char c : digits) {
    if (!digit(c)) return stop("IO-07");
  }
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
    return stop("IO-37");
  }
  std::int64_t v = 0;
  for (const char c : digits) v = v * 10 + (c - '0');
  ModelOutcome o;
  o.kind = ModelOutcome::Kind::kStored;
  o.value = static_cast<std::int32_t>(negative ? -v : v);
  o.token = std::string(t);
  return o;
}

inline ModelOutcome pair(Scan& s) {
  constexpr std::string_view kEnds = " \t,)";
  ModelOutcome why;
  s.skip_blanks();  // the first number must be on the line of the '('
  if (!real_number(s.token(kEnds))) return stop("IO-07");
  if (!s.skip_blanks_and_lines(why)) return why;
  if (s.line[s.p] != ',') return stop("IO-07");
  ++s.p;
  if (!s.skip_blanks_and_lines(why)) return why;
  if (!real_number(s.token(kEnds))) return stop("IO-07");
  if (!s.skip_blanks_and_lines(why)) return why;
  if (s.line[s.p] != ')') return stop("IO-07");
  return stop("IO-11");
}

}  // namespace model_detail

// One whole-number read from a fresh line.
inline ModelOutcome model_read(ModelLines& lines) {
  using namespace model_detail;
  Scan s{lines, {}, 0};
  ModelOutcome why;
  if (!s.fresh_line(why)) return why;

  bool repeated = false;
  for (;;) {
    if (!s.skip_blanks_and_lines(why)) return why;
    // A repeat count: [sign] digits* directly followed by '*'.
    std::size_t q = s.p;
    const bool negative = s.line[q] == '-';
    if (sign(s.line[q])) ++q;
    std::uint32_t magnitude = 0;
    for (; q < s.line.size() && digit(s.line[q]); ++q) {
      magnitude = magnitude * 10u + static_cast<std::uint32_t>(s.line[q] - '0');
    }
    if (q == s.line.size() || s.line[q] != '*') break;
    const std::uint32_t bits = negative ? ~magnitude + 1u : magnitude;
    if (bits == 0 || bits >= 0x80000000u) return stop("IO-07");  // zero or negative
    s.p = q + 1;
    // Sixteen zero bits are no count at all: carry on as if it were not there.
    if ((bits & 0xFFFFu) == 0) continue;
    repeated = true;
    if (s.p == s.line.size()) return unchanged();  // a repeated null value
    break;
  }

  const char c = s.line[s.p];
  const char after = s.p + 1 < s.line.size() ? s.line[s.p + 1] : '\0';
  if (c == '/' || c == ',' || (repeated && c == ' ')) return unchanged();
  if (c == '.' && logical(after)) return stop("IO-11");
  if (digit(c) || sign(c) || c == '.') {
    ModelOutcome o = whole(s.token(" \t,/)"));
    o.repeated = repeated;
    return o;
  }
  if (logical(c) || c == '\'') return stop("IO-11");
  if (c == '(') {
    ++s.p;
    return pair(s);
  }
  return stop("IO-07");
}

}  // namespace fuzz
