// A second rendering of the input rules, written from the rules alone, for
// the fuzz targets to hold the program's reader against.
//
// Its shape is deliberately unlike console/reader.cpp: the whole input is cut
// into its lines up front (the 0x1A rule applied to the input as a whole, not
// byte by byte), every byte is sorted into a class by one table, the tokens
// are recognised by small state tables over those classes, what the first
// byte of a value means is looked up in an action table, and a number's range
// is judged on its significant digits rather than while it is built.
//
// What it still shares with the program, and why: the interface the fuzz
// targets call (ModelLines, ModelOutcome, model_read), which the targets and
// not the program define; and the spelling of the four diagnostic codes and
// of "end of file", typed here from the rules, since those bytes are what the
// user sees and must be the same. No code, table or text of the program is
// included or copied.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// The lines of standard input, one after another, as a read takes them.
class ModelLines {
 public:
  enum class Kind { kLine, kEnd, kFailure };

  // `failure_at_end`: the text of a read that fails once the bytes are used
  // up (null: the input simply ends there).
  ModelLines(std::string_view data, bool terminal, const char* failure_at_end)
      : failure_(failure_at_end) {
    constexpr char kEndOfInput = '\x1A';
    constexpr std::size_t kCounted = 256;  // bytes of a line that count

    // A file Notepad saved as UTF-8 with its signature opens with EF BB BF:
    // those three bytes are taken away before anything else is looked at,
    // so the input is what it would be without them.
    if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
      data.remove_prefix(3);
    auto counted = [](std::string_view raw, bool had_line_feed) {
      if (had_line_feed && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      return std::string(raw.substr(0, kCounted));
    };

    // From a file or pipe nothing from the first 0x1A on is ever read: the
    // bytes before it on its line are a last line, and the 0x1A then ends the
    // input (never a failure, as nothing more is read).
    bool cut_by_end_byte = false;
    if (!terminal) {
      const std::size_t end_byte = data.find(kEndOfInput);
      if (end_byte != std::string_view::npos) {
        data = data.substr(0, end_byte);
        cut_by_end_byte = true;
      }
    }
    Kind last = failure_ != nullptr && !cut_by_end_byte ? Kind::kFailure : Kind::kEnd;
    while (!data.empty()) {
      const std::size_t lf = data.find('\n');
      const bool had_line_feed = lf != std::string_view::npos;
      const std::string_view raw = data.substr(0, had_line_feed ? lf : data.size());
      data.remove_prefix(had_line_feed ? lf + 1 : data.size());
      // A last line without a line feed needs one more read to find its end;
      // where reads fail, that read fails and the line is lost.
      if (!had_line_feed && !cut_by_end_byte && failure_ != nullptr) break;
      // At a terminal a line holding 0x1A anywhere is the end of the input.
      if (terminal && raw.find(kEndOfInput) != std::string_view::npos) {
        last = Kind::kEnd;
        break;
      }
      lines_.push_back(counted(raw, had_line_feed));
    }
    last_ = last;

    // Text saved as UTF-16 cannot be answers: it is told by the first line
    // that a read gets (its counted bytes), which opens with the signature
    // FF FE (little end first) or FE FF (big end first), or holds a zero
    // byte, the high half of every ASCII character: first when the big end
    // comes first, second otherwise.
    if (!lines_.empty()) {
      const std::string& first = lines_.front();
      const auto byte = [&first](std::size_t i) {
        return i < first.size() ? static_cast<unsigned char>(first[i]) : 0x100u;
      };
      if (byte(0) == 0xFF && byte(1) == 0xFE) {
        utf16_ = "UTF-16 LE";
      } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        utf16_ = "UTF-16 BE";
      } else if (first.find('\0') != std::string::npos) {
        utf16_ = byte(0) == 0 ? "UTF-16 BE" : "UTF-16 LE";
      }
    }
  }

  // "UTF-16 LE" or "UTF-16 BE" when the input is text in UTF-16, else empty.
  const std::string& utf16() const { return utf16_; }

  Kind next(std::string& line) {
    if (at_ == lines_.size()) {
      line.clear();
      return last_;
    }
    line = lines_[at_++];
    return Kind::kLine;
  }

  const char* failure() const { return failure_; }

 private:
  const char* failure_;
  std::string utf16_;
  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  Kind last_ = Kind::kEnd;
};

// What one whole-number read should come to.
struct ModelOutcome {
  enum class Kind { kStored, kUnchanged, kStop };
  Kind kind = Kind::kUnchanged;
  std::int32_t value = 0;
  std::string code;      // kStop
  std::string detail;    // kStop for the end or a failure of the input
  std::string token;     // kStored: the token the value was read from
  bool grouped = false;  // kStop: an amount written with a comma before its last three digits
  bool utf16 = false;    // kStop: the input is UTF-16 (detail says which)
};

namespace model_detail {

// ---- Byte classes ----

enum Class : std::uint8_t {
  kOther,     // anything not named below
  kDigit,     // 0-9
  kSign,      // + -
  kPoint,     // .
  kExponent,  // E e D d
  kLogical,   // T F t f
  kStar,      // *
  kSpace,     // the blank
  kTab,
  kComma,
  kSlash,
  kOpen,    // (
  kClose,   // )
  kQuote,   // '
  kClasses  // the number of classes
};

constexpr std::array<Class, 256> make_classes() {
  std::array<Class, 256> table{};  // kOther
  const struct {
    std::string_view bytes;
    Class cls;
  } named[] = {
      {"0123456789", kDigit}, {"+-", kSign}, {".", kPoint}, {"EeDd", kExponent}, {"TFtf", kLogical},
      {"*", kStar},           {" ", kSpace}, {"\t", kTab},  {",", kComma},       {"/", kSlash},
      {"(", kOpen},           {")", kClose}, {"'", kQuote},
  };
  for (const auto& n : named) {
    for (const char c : n.bytes) table[static_cast<unsigned char>(c)] = n.cls;
  }
  return table;
}
inline constexpr std::array<Class, 256> kClassOf = make_classes();

inline Class class_of(char c) { return kClassOf[static_cast<unsigned char>(c)]; }

// ---- Token recognisers: state tables over the byte classes ----

inline constexpr std::int8_t kDead = -1;

template <std::size_t States>
struct Machine {
  std::array<std::array<std::int8_t, kClasses>, States> to;
  std::array<bool, States> accepting;

  bool accepts(std::string_view token) const {
    std::int8_t state = 0;
    for (const char c : token) {
      state = to[static_cast<std::size_t>(state)][class_of(c)];
      if (state == kDead) return false;
    }
    return accepting[static_cast<std::size_t>(state)];
  }
};

// A row of a state table: the next state for a few classes, dead otherwise.
constexpr std::array<std::int8_t, kClasses> row(
    std::initializer_list<std::pair<Class, int>> moves) {
  std::array<std::int8_t, kClasses> r{};
  r.fill(kDead);
  for (const auto& [cls, state] : moves) r[cls] = static_cast<std::int8_t>(state);
  return r;
}

// A whole number: an optional sign, then one digit or more.
inline constexpr Machine<3> kWholeNumber{
    {{
        row({{kSign, 1}, {kDigit, 2}}),  // 0: start
        row({{kDigit, 2}}),              // 1: after the sign
        row({{kDigit, 2}}),              // 2: digits
    }},
    {false, false, true},
};

// A number of a pair: an optional sign, digits with an optional fraction, or
// a point and digits, then an optional exponent (a letter E, e, D or d, an
// optional sign, one digit or more).
inline constexpr Machine<9> kPairNumber{
    {{
        row({{kSign, 1}, {kDigit, 2}, {kPoint, 3}}),      // 0: start
        row({{kDigit, 2}, {kPoint, 3}}),                  // 1: after the sign
        row({{kDigit, 2}, {kPoint, 4}, {kExponent, 6}}),  // 2: whole digits
        row({{kDigit, 5}}),                               // 3: a point with no digit before it
        row({{kDigit, 5}, {kExponent, 6}}),               // 4: a point after digits
        row({{kDigit, 5}, {kExponent, 6}}),               // 5: fraction digits
        row({{kSign, 7}, {kDigit, 8}}),                   // 6: the exponent letter
        row({{kDigit, 8}}),                               // 7: the exponent's sign
        row({{kDigit, 8}}),                               // 8: exponent digits
    }},
    {false, false, true, false, true, true, false, false, true},
};

// The start of a repeat count: an optional sign and any number of digits;
// the count is there only when a '*' follows directly (state 3).
inline constexpr Machine<4> kRepeatPrefix{
    {{
        row({{kSign, 1}, {kDigit, 2}, {kStar, 3}}),  // 0: start
        row({{kDigit, 2}, {kStar, 3}}),              // 1: after the sign
        row({{kDigit, 2}, {kStar, 3}}),              // 2: digits
        row({}),                                     // 3: the '*'
    }},
    {false, false, false, true},
};

// ---- What the first byte of a value means ----

enum class Action : std::uint8_t {
  kNull,       // the read ends, the target unchanged
  kNumber,     // a whole-number token
  kPoint,      // a logical value when T, F, t or f follows; else a bad number
  kOtherKind,  // a logical or character value: IO-11
  kPair,       // a pair in parentheses
  kBad,        // no value begins so: IO-07
};

// By class: without a repeat count before it, and right after one.
inline constexpr std::array<std::array<Action, 2>, kClasses> kFirstByte = [] {
  std::array<std::array<Action, 2>, kClasses> t{};
  for (auto& r : t) r = {Action::kBad, Action::kBad};
  t[kDigit] = t[kSign] = {Action::kNumber, Action::kNumber};
  t[kPoint] = {Action::kPoint, Action::kPoint};
  t[kLogical] = t[kQuote] = {Action::kOtherKind, Action::kOtherKind};
  t[kOpen] = {Action::kPair, Action::kPair};
  t[kComma] = t[kSlash] = {Action::kNull, Action::kNull};
  t[kSpace] = {Action::kBad, Action::kNull};  // a blank only comes here after a count
  return t;
}();

// Bytes that end a whole-number token, and a number of a pair.
inline bool ends_whole_number(char c) {
  const Class k = class_of(c);
  return k == kSpace || k == kTab || k == kComma || k == kSlash || k == kClose;
}
inline bool ends_pair_number(char c) {
  const Class k = class_of(c);
  return k == kSpace || k == kTab || k == kComma || k == kClose;
}

// ---- Outcomes ----

inline ModelOutcome stopped(std::string code, std::string detail = {}) {
  ModelOutcome o;
  o.kind = ModelOutcome::Kind::kStop;
  o.code = std::move(code);
  o.detail = std::move(detail);
  return o;
}
inline const char* const kNotWhole = "IO-07";
inline const char* const kOtherKind = "IO-11";
inline const char* const kOutOfRange = "IO-37";
inline const char* const kNoInput = "IO-09";

// The value of a token the whole-number table accepts: its significant
// digits decide the range before any arithmetic is done.
inline ModelOutcome whole_value(std::string_view token) {
  const bool minus = token[0] == '-';
  std::string_view digits = class_of(token[0]) == kSign ? token.substr(1) : token;
  const std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string_view::npos ? "0" : digits.substr(first);
  if (digits.size() > 10) return stopped(kOutOfRange);
  std::int64_t magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const std::int64_t value = minus ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) return stopped(kOutOfRange);
  ModelOutcome o;
  o.kind = ModelOutcome::Kind::kStored;
  o.value = static_cast<std::int32_t>(value);
  o.token = std::string(token);
  return o;
}

// Whether a value is an amount written as people write yen, 1,200 or
// -12,345: counted without its sign the token has one, two or three digits,
// and the rest of the line begins with a comma and then a run of digits that
// is exactly three long. Such a value is refused rather than taken as the
// group before the comma.
inline bool grouped_by_thousands(std::string_view token, std::string_view after) {
  const std::size_t digits = class_of(token[0]) == kSign ? token.size() - 1 : token.size();
  if (digits == 0 || digits > 3 || after.empty() || class_of(after[0]) != kComma) return false;
  std::size_t run = 0;
  while (1 + run < after.size() && class_of(after[1 + run]) == kDigit) ++run;
  return run == 3;
}

// A repeat count's value in 32 bits, wrapped: the digits modulo 2^32, negated
// modulo 2^32 for a minus sign.
inline std::uint32_t wrapped_count(std::string_view sign_and_digits) {
  std::uint64_t v = 0;
  for (const char c : sign_and_digits) {
    if (class_of(c) == kDigit) v = (v * 10 + static_cast<std::uint64_t>(c - '0')) % (1ULL << 32);
  }
  if (!sign_and_digits.empty() && sign_and_digits[0] == '-') v = ((1ULL << 32) - v) % (1ULL << 32);
  return static_cast<std::uint32_t>(v);
}

// The read's place in the input.
class Place {
 public:
  explicit Place(ModelLines& lines) : lines_(lines) {}

  // Takes the next line; false with `stop` set where the input has ended.
  bool take_line() {
    at_ = 0;
    switch (lines_.next(line_)) {
      case ModelLines::Kind::kLine:
        return true;
      case ModelLines::Kind::kEnd:
        stop = stopped(kNoInput, "end of file");
        return false;
      case ModelLines::Kind::kFailure:
        stop = stopped(kNoInput, lines_.failure());
        return false;
    }
    return false;
  }
  void pass_space_on_line() {
    while (!at_end() && (class_of(here()) == kSpace || class_of(here()) == kTab)) ++at_;
  }
  // Blanks and tabs, and lines that hold nothing else.
  bool pass_space() {
    for (pass_space_on_line(); at_end(); pass_space_on_line()) {
      if (!take_line()) return false;
    }
    return true;
  }
  bool at_end() const { return at_ >= line_.size(); }
  char here() const { return line_[at_]; }
  char after() const { return at_ + 1 < line_.size() ? line_[at_ + 1] : '\0'; }
  void skip(std::size_t n) { at_ += n; }
  std::string_view rest() const { return std::string_view(line_).substr(at_); }
  template <typename Ends>
  std::string_view take_token(Ends ends) {
    const std::string_view r = rest();
    std::size_t n = 0;
    while (n < r.size() && !ends(r[n])) ++n;
    at_ += n;
    return r.substr(0, n);
  }

  ModelOutcome stop;

 private:
  ModelLines& lines_;
  std::string line_;
  std::size_t at_ = 0;
};

// The length of a repeat count's prefix up to and including its '*', or 0.
inline std::size_t repeat_prefix(std::string_view rest) {
  std::int8_t state = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    state = kRepeatPrefix.to[static_cast<std::size_t>(state)][class_of(rest[i])];
    if (state == kDead) return 0;
    if (kRepeatPrefix.accepting[static_cast<std::size_t>(state)]) return i + 1;
  }
  return 0;
}

inline ModelOutcome pair_after_open(Place& p) {
  p.pass_space_on_line();  // the first number is on the line of the '('
  if (!kPairNumber.accepts(p.take_token(ends_pair_number))) return stopped(kNotWhole);
  if (!p.pass_space()) return p.stop;
  if (class_of(p.here()) != kComma) return stopped(kNotWhole);
  p.skip(1);
  if (!p.pass_space()) return p.stop;
  if (!kPairNumber.accepts(p.take_token(ends_pair_number))) return stopped(kNotWhole);
  if (!p.pass_space()) return p.stop;
  if (class_of(p.here()) != kClose) return stopped(kNotWhole);
  return stopped(kOtherKind);
}

}  // namespace model_detail

// One whole-number read from a fresh line.
inline ModelOutcome model_read(ModelLines& lines) {
  using namespace model_detail;
  Place p(lines);
  if (!p.take_line()) return p.stop;
  if (!lines.utf16().empty()) {
    ModelOutcome o = stopped(kNotWhole, lines.utf16());
    o.utf16 = true;
    return o;
  }

  int column = 0;  // of kFirstByte: 1 once a repeat count stands before the value
  while (column == 0) {
    if (!p.pass_space()) return p.stop;
    const std::size_t prefix = repeat_prefix(p.rest());
    if (prefix == 0) break;
    const std::uint32_t count = wrapped_count(p.rest().substr(0, prefix - 1));
    if (count == 0 || count > 0x7FFFFFFFu) return stopped(kNotWhole);  // not above 0
    p.skip(prefix);
    if (count % 65536u == 0) continue;  // held in 16 bits it is 0: no count at all
    if (p.at_end()) return {};          // a repeated null value
    column = 1;
  }

  switch (kFirstByte[class_of(p.here())][static_cast<std::size_t>(column)]) {
    case Action::kNull:
      return {};
    case Action::kNumber: {
      const std::string_view token = p.take_token(ends_whole_number);
      if (!kWholeNumber.accepts(token)) return stopped(kNotWhole);
      ModelOutcome value = whole_value(token);
      if (value.kind == ModelOutcome::Kind::kStored && grouped_by_thousands(token, p.rest())) {
        value = stopped(kNotWhole);
        value.grouped = true;
      }
      return value;
    }
    case Action::kPoint:
      return stopped(class_of(p.after()) == kLogical ? kOtherKind : kNotWhole);
    case Action::kOtherKind:
      return stopped(kOtherKind);
    case Action::kPair:
      p.skip(1);
      return pair_after_open(p);
    case Action::kBad:
      break;
  }
  return stopped(kNotWhole);
}

}  // namespace fuzz
