// Whole runs of the program over arbitrary standard input.
//
// A run without injected faults is held line by line against a transcript
// worked out independently (the reads through the model of read_model.h,
// then the take-home table, the month estimate and the report recomputed
// here); a run with a fault is held against that same run without it. Every
// run must also keep the general rules of the console: exit status 0, 1 or
// 130, whole CR LF lines of at most 256 bytes, one diagnostic. A run that
// ends normally is run once more with --detail: the same report, then a
// 内訳 whose 純所得 column is the report's month lines and whose gross column
// is each month's days times the day's pay.
//
// What the model here still shares with the program, and why: nothing of its
// code, tables or texts. The withholding table comes from the hand-typed
// tests/withholding/withholding_rows.txt; the texts are typed here as their UTF-8
// readings and turned into Shift_JIS by the C library's converter (through
// testkit/iconv.h, test code like this); the fare rule, the band scan, the
// number field and the buffer size are written here from the rules, each in
// a shape of its own. It runs the program through
// run_program on the test streams of testkit/memory_console.h, as any test
// must. Of a diagnostic it checks only the fixed parts ("*ERR* ", the code in
// its own spelling, the detail at the end of the line and the traceback
// lines), not the words of the message.
//
// Input: one mode byte, a parameter byte when bits 4-5 ask for a fault, then
// the bytes of standard input.
//   bit 0     standard input is a terminal
//   bit 1     standard output and standard error are terminals
//   bits 2-3  the size of each read of standard input (chunk table below)
//   bits 4-5  0: no fault
//             1: standard output takes only 7 * parameter bytes (a full disk)
//             2: every write to standard output fails from the parameter-th
//                read of standard input on (0: from the start)
//             3: the keyboard interrupt comes at the parameter-th read of
//                standard input (0: before the run)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimator/driver.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/read_model.h"
#include "platform/platform.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"
#include "testkit/withholding_rows.h"

namespace {

constexpr std::size_t kChunks[4] = {1, 5, 256, 1 << 16};
constexpr const char* kInjectedWriteFailure = "write failure injected";
constexpr std::size_t kLineLimit = 256;
constexpr std::size_t kOutputBlock = 128;  // bytes of output to a file or pipe per write

// ---- The texts, from their readings ----

// The Shift_JIS bytes of a UTF-8 reading, by the C library's converter; the
// length the layout relies on is checked too, so a slip in the typing shows.
std::string shift_jis(std::u8string_view reading, std::size_t layout_bytes) {
  const std::string in(reading.begin(), reading.end());
  const std::optional<std::string> out = tbk::testkit::iconv_convert("SHIFT_JIS", "UTF-8", in);
  FUZZ_CHECK(out.has_value(), in);
  FUZZ_CHECK(out->size() == layout_bytes, in + ": " + std::to_string(out->size()) + " bytes");
  return *out;
}

struct Texts {
  std::string title = shift_jis(u8"トルバニク", 10);
  std::string title_note = shift_jis(u8"(32万円以上の銀行振込月があると利用できません)", 46);
  std::string note_digits = shift_jis(u8"〈注意：記入はすべて半角数字のみを使って下さい", 46);
  std::string note_example = shift_jis(u8"(例：850)〉", 11);
  std::string ask_wage = shift_jis(u8"《時給額を記入してください》", 28);
  std::string ask_hours = shift_jis(u8"《１日あたりの勤務時間を記入して下さい》", 40);
  std::string ask_fare = shift_jis(u8"《交通費(片道)を記入して下さい》", 32);
  std::string ask_transfers = shift_jis(u8"《1月からの月別銀行振込み額を順に記入して下さい》", 49);
  std::string note_zero = shift_jis(u8"〈注1：銀行振込がない月は０を記入して下さい〉", 45);
  std::string note_enter = shift_jis(u8"〈注2：月ごとにエンターを押して下さい〉", 39);
  std::string month_transfer = shift_jis(u8"月分銀行振込額", 14);
  std::string cannot_compute = shift_jis(u8"計算できません", 14);
  std::string month_net = shift_jis(u8"月分純所得", 10);
  std::string yen = shift_jis(u8"円", 2);
  std::string total_is = shift_jis(u8"今月までの純所得の合計は", 24);
  std::string yen_desu = shift_jis(u8"円です", 6);
  std::string remaining = shift_jis(u8"103万円まで残り", 15);
  std::string exceeded = shift_jis(u8"すでに103万円を超えています", 27);
  std::string closing = shift_jis(u8"〈注：純所得額及び残額結果は推定値です〉", 40);
};

const Texts& texts() {
  static const Texts t;
  return t;
}

enum class Fault { kNone, kDiskFull, kWriteFailure, kInterrupt };

struct Mode {
  bool in_terminal = false;
  bool out_terminal = false;
  std::size_t chunk = 1 << 16;
  Fault fault = Fault::kNone;
  std::size_t parameter = 0;
};

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> writes;  // to standard output, call by call
  bool closed = false;
};

Outcome run_once(const std::string& input, const Mode& mode, bool with_fault,
                 const tbk::DetailChoice& detail = {}) {
  tbk::testkit::MemoryInput in(input, mode.in_terminal);
  in.chunk = mode.chunk;
  tbk::testkit::MemoryOutput out(mode.out_terminal);
  tbk::testkit::MemoryOutput err(mode.out_terminal);
  tbk::platform::InterruptFlag interrupt{false};
  const std::size_t k = mode.parameter;
  if (with_fault) {
    switch (mode.fault) {
      case Fault::kNone:
        break;
      case Fault::kDiskFull:
        out.capacity = 7 * k;
        break;
      case Fault::kWriteFailure:
        if (k == 0) out.failure = kInjectedWriteFailure;
        in.on_read = [&] {
          if (in.reads == k) out.failure = kInjectedWriteFailure;
        };
        break;
      case Fault::kInterrupt:
        if (k == 0) interrupt = true;
        in.on_read = [&] {
          if (in.reads == k) interrupt = true;
        };
        break;
    }
  }
  tbk::platform::Console console{in, out, err, interrupt};
  Outcome o;
  o.status = tbk::run_program(console, tbk::platform::Encoding::kShiftJis, detail);
  o.out = out.bytes();
  o.err = err.bytes();
  o.writes = out.writes;
  o.closed = out.closed;
  return o;
}

// ---- The general rules of the console ----

// The lines of a stream: every LF preceded by CR, every CR followed by LF,
// the stream ending with CR LF, no line longer than the limit.
std::vector<std::string> whole_lines(std::string_view bytes, const char* which) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t cr = bytes.find('\r', from);
    const std::size_t lf = bytes.find('\n', from);
    FUZZ_CHECK(cr != std::string_view::npos, std::string(which) + ": a last line without CR LF");
    FUZZ_CHECK(lf == cr + 1, std::string(which) + ": a CR without LF or an LF without CR");
    FUZZ_CHECK(cr - from <= kLineLimit, std::string(which) + ": a line over 256 bytes");
    lines.emplace_back(bytes.substr(from, cr - from));
    from = lf + 1;
  }
  return lines;
}

bool is_diagnostic(std::string_view line) { return line.substr(0, 6) == "*ERR* "; }

std::string code_of(std::string_view line) { return std::string(line.substr(6, 5)); }

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool stop_code(std::string_view code) {
  return code == "IO-07" || code == "IO-11" || code == "IO-37" || code == "IO-09" ||
         code == "UV-05";
}

// One diagnostic: "*ERR* XX-NN ..." and one or two traceback lines, the main
// program last. Returns the index past it.
std::size_t check_diagnostic(const std::vector<std::string>& lines, std::size_t i,
                             const char* which) {
  const std::string& line = lines[i];
  FUZZ_CHECK(line.size() >= 12 && line[11] == ' ', line);
  const std::string code = code_of(line);
  FUZZ_CHECK(stop_code(code) || code == "KO-05", line);
  std::size_t j = i + 1;
  while (j < lines.size() && lines[j].substr(0, 5) == "  in ") ++j;
  const std::size_t frames = j - i - 1;
  FUZZ_CHECK(frames == 1 || frames == 2, std::string(which) + ": traceback of " + line);
  FUZZ_CHECK(lines[j - 1].substr(0, 21) == "  in MAIN PROGRAM at ", lines[j - 1]);
  if (frames == 2) FUZZ_CHECK(lines[i + 1].substr(0, 15) == "  in TEDORI at ", lines[i + 1]);
  return j;
}

struct Diagnostic {
  std::string line;                 // the "*ERR*" line
  std::vector<std::string> frames;  // its traceback lines
  bool on_err = false;
};

// The rules that every run keeps, faults or not. Returns the diagnostics.
std::vector<Diagnostic> check_console_rules(const Outcome& o, bool stdout_may_break) {
  FUZZ_CHECK(o.status == 0 || o.status == 1 || o.status == 130, std::to_string(o.status));
  FUZZ_CHECK(o.closed, "standard output is not closed at the end of the run");
  // Standard output that failed may end inside a line; its bytes are held
  // against the run without the fault instead.
  const bool out_whole = !stdout_may_break || o.err.empty();
  std::vector<Diagnostic> diagnostics;
  auto collect = [&](const std::vector<std::string>& lines, bool on_err, const char* which) {
    for (std::size_t i = 0; i < lines.size();) {
      if (!is_diagnostic(lines[i])) {
        FUZZ_CHECK(!on_err, "standard error holds a line that is no diagnostic: " + lines[i]);
        FUZZ_CHECK(diagnostics.empty(), "a line after the diagnostic: " + lines[i]);
        ++i;
        continue;
      }
      const std::size_t end = check_diagnostic(lines, i, which);
      Diagnostic d{lines[i],
                   {lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    lines.begin() + static_cast<std::ptrdiff_t>(end)},
                   on_err};
      diagnostics.push_back(std::move(d));
      i = end;
    }
  };
  if (out_whole) {
    collect(whole_lines(o.out, "standard output"), false, "standard output");
  }
  collect(whole_lines(o.err, "standard error"), true, "standard error");
  if (!out_whole) {
    FUZZ_CHECK(!diagnostics.empty(), "standard output broke without a diagnostic");
  }

  const std::string closing = texts().closing + "\r\n";
  const bool closed_normally =
      ends_with(o.out, closing) && diagnostics.empty() && o.out.find("*ERR*") == std::string::npos;
  FUZZ_CHECK((o.status == 0) == closed_normally, "exit status " + std::to_string(o.status));
  if (o.status == 0) {
    FUZZ_CHECK(o.err.empty(), o.err);
    return diagnostics;
  }
  // One diagnostic; a failed write of standard output may come before it.
  FUZZ_CHECK(diagnostics.size() == 1 || diagnostics.size() == 2,
             "diagnostics: " + std::to_string(diagnostics.size()));
  if (diagnostics.size() == 2) {
    const Diagnostic& first = diagnostics[0];
    FUZZ_CHECK(first.on_err && code_of(first.line) == "IO-09", first.line);
    FUZZ_CHECK(ends_with(first.line, ": disk full") || ends_with(first.line, kInjectedWriteFailure),
               first.line);
  }
  const std::string last = code_of(diagnostics.back().line);
  if (o.status == 130) {
    FUZZ_CHECK(last == "KO-05", diagnostics.back().line);
  } else {
    FUZZ_CHECK(stop_code(last), diagnostics.back().line);
  }
  return diagnostics;
}

// How the program's records reach standard output: one write each on a
// terminal, otherwise 128-byte blocks, then what is left at the end and the
// diagnostic written on its own.
void check_buffering(const Outcome& o, bool terminal) {
  std::vector<std::string> writes = o.writes;
  if (!writes.empty() && is_diagnostic(writes.back())) writes.pop_back();
  for (const std::string& w : writes) FUZZ_CHECK(!w.empty(), "an empty write");
  if (terminal) {
    for (const std::string& w : writes) {
      FUZZ_CHECK(ends_with(w, "\r\n") && w.find('\n') == w.size() - 1,
                 "a terminal write that is not one record: " + w);
    }
    return;
  }
  if (!writes.empty() && writes.back().size() < kOutputBlock) writes.pop_back();
  for (const std::string& w : writes) {
    FUZZ_CHECK(w.size() == kOutputBlock,
               "a buffered write of " + std::to_string(w.size()) + " bytes");
  }
}

// ---- The transcript worked out from the input ----

// A whole number right-aligned in 12 bytes.
std::string field(std::int32_t n) {
  std::string digits = std::to_string(n);
  return std::string(12 - digits.size(), ' ') + digits;
}

// Signed 32-bit arithmetic with wrap-around, done on the unsigned bits.
std::int32_t signed_bits(std::uint32_t u) { return static_cast<std::int32_t>(u); }
std::int32_t times(std::int32_t a, std::int32_t b) {
  return signed_bits(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t minus(std::int32_t a, std::int32_t b) {
  return signed_bits(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t plus(std::int32_t a, std::int32_t b) {
  return signed_bits(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The amount withheld from a monthly gross pay: that of the first row whose
// bound lies above it, found by bisection over the typed rows; none at or
// past the last bound.
std::optional<std::int32_t> withheld_for(std::int32_t gross) {
  static const std::vector<tbk::testkit::TypedRow> rows = tbk::testkit::typed_withholding_rows();
  const auto row =
      std::upper_bound(rows.begin(), rows.end(), gross,
                       [](std::int32_t g, const tbk::testkit::TypedRow& r) { return g < r.below; });
  if (row == rows.end()) return std::nullopt;
  return row->withheld;
}

// The fare rule by fare: from which band on one day fewer is counted.
std::int32_t first_band_with_a_day_fewer(std::int32_t fare) {
  constexpr struct {
    std::int32_t fare_from;
    std::int32_t band_from;
  } kSteps[] = {{320, 10}, {240, 14}, {180, 19}};
  for (const auto& step : kSteps) {
    if (fare >= step.fare_from) return step.band_from;
  }
  return 31;  // below 180 yen: no band counts a day fewer
}

struct Transcript {
  std::vector<std::string> lines;  // the program's lines before any diagnostic
  std::string code;                // empty for a normal end
  std::string detail;
  bool in_tedori = false;          // the stop comes inside TEDORI
  std::int32_t day_pay = 0;        // hours times wage, once both are read
  std::vector<std::int32_t> nets;  // the twelve months' net incomes, for a normal end
};

Transcript expected_transcript(const std::string& input, bool terminal) {
  const Texts& x = texts();
  Transcript t;
  auto stop = [&](std::string code, std::string detail, bool in_tedori = false) {
    t.code = std::move(code);
    t.detail = std::move(detail);
    t.in_tedori = in_tedori;
    return t;
  };

  fuzz::ModelLines lines(input, terminal, nullptr);
  using Value = std::optional<std::int32_t>;
  // One read into `target`; false when it stops the run.
  auto read = [&](Value& target) {
    const fuzz::ModelOutcome r = fuzz::model_read(lines);
    if (r.kind == fuzz::ModelOutcome::Kind::kStop) {
      stop(r.code, r.detail);
      return false;
    }
    if (r.kind == fuzz::ModelOutcome::Kind::kStored) target = r.value;
    return true;
  };

  Value wage, hours, fare;
  Value transfer[13];
  std::fill(std::begin(transfer), std::end(transfer), 0);

  t.lines = {x.title + x.title_note, x.note_digits + x.note_example, x.ask_wage};
  if (!read(wage)) return t;
  t.lines.push_back(x.ask_hours);
  if (!read(hours)) return t;
  t.lines.push_back(x.ask_fare);
  if (!read(fare)) return t;
  t.lines.insert(t.lines.end(), {x.ask_transfers, x.note_zero, x.note_enter});
  for (std::int32_t month = 1; month <= 12; ++month) {
    t.lines.push_back(field(month) + x.month_transfer);
    if (!read(transfer[month])) return t;
  }

  // The take-home pay of 1 to 31 days, as far as the withholding table goes;
  // 0 beyond.
  if (!hours) return stop("UV-05", "B", true);
  if (!wage) return stop("UV-05", "A", true);
  const std::int32_t day_pay = times(*hours, *wage);
  t.day_pay = day_pay;
  std::vector<std::int32_t> take_home(33, 0);  // [1] to [31] used, [32] stays 0
  for (std::int32_t days = 1; days <= 31; ++days) {
    const std::int32_t gross = times(days, day_pay);
    const std::optional<std::int32_t> withheld = withheld_for(gross);
    if (!withheld) {
      t.lines.push_back(x.cannot_compute);
      break;
    }
    take_home[static_cast<std::size_t>(days)] = minus(gross, *withheld);
  }

  // Each month: every band n with take_home[n] <= transfer < take_home[n+1]
  // is tried and the last of them decides, so look from band 30 down.
  Value net[13];
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::int32_t d = *transfer[month];
    if (d == 0) {
      net[month] = 0;
      continue;
    }
    for (std::int32_t band = 30; band >= 1; --band) {
      const auto n = static_cast<std::size_t>(band);
      if (d < take_home[n] || d >= take_home[n + 1]) continue;
      if (!fare) return stop("UV-05", "C");
      const std::int32_t days = band >= first_band_with_a_day_fewer(*fare) ? band - 1 : band;
      net[month] = minus(times(day_pay, days), times(times(*fare, 2), days));
      break;
    }
  }

  std::int32_t total = 0;
  for (std::int32_t month = 1; month <= 12; ++month) {
    if (!net[month]) return stop("UV-05", "Z(" + std::to_string(month) + ")");
    total = plus(total, *net[month]);
    t.nets.push_back(*net[month]);
    t.lines.push_back(field(month) + x.month_net + "  " + field(*net[month]) + x.yen);
  }
  t.lines.push_back(x.total_is + field(total) + x.yen_desu);
  constexpr std::int32_t kLine = 1030000;
  t.lines.push_back(total < kLine
                        ? x.remaining + "         " + field(minus(kLine, total)) + x.yen_desu
                        : x.exceeded);
  t.lines.push_back(x.closing);
  return t;
}

void check_transcript(const Outcome& o, const Transcript& t) {
  const std::vector<std::string> lines = whole_lines(o.out, "standard output");
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    FUZZ_CHECK(i < lines.size(),
               "output ends before line " + std::to_string(i + 1) + ": " + t.lines[i]);
    FUZZ_CHECK(lines[i] == t.lines[i],
               "line " + std::to_string(i + 1) + " is " + lines[i] + ", expected " + t.lines[i]);
  }
  if (t.code.empty()) {
    FUZZ_CHECK(lines.size() == t.lines.size(), "lines after the closing note");
    FUZZ_CHECK(o.status == 0, std::to_string(o.status));
    return;
  }
  FUZZ_CHECK(o.status == 1, "exit status " + std::to_string(o.status) + " for " + t.code);
  FUZZ_CHECK(lines.size() > t.lines.size(), "no diagnostic; expected " + t.code);
  const std::string& diag = lines[t.lines.size()];
  FUZZ_CHECK(is_diagnostic(diag) && code_of(diag) == t.code,
             diag + "; expected " + t.code + " " + t.detail);
  if (!t.detail.empty()) FUZZ_CHECK(ends_with(diag, t.detail), diag + "; expected " + t.detail);
  FUZZ_CHECK(lines.size() == t.lines.size() + (t.in_tedori ? 3 : 2), diag + ": traceback lines");
}

// The whole number of a `width`-byte field at `at` of `line`, its digits
// grouped by commas.
std::int32_t field_at(const std::string& line, std::size_t at, std::size_t width) {
  FUZZ_CHECK(line.size() >= at + width, "no field at " + std::to_string(at) + ": " + line);
  const std::string field = line.substr(at, width);
  const std::size_t first = field.find_first_not_of(' ');
  FUZZ_CHECK(first != std::string::npos && first > 0, "a field without a leading blank: " + line);
  std::string digits;
  for (std::size_t i = first; i < field.size(); ++i) {
    if (field[i] != ',') digits += field[i];
  }
  return static_cast<std::int32_t>(std::stoll(digits));
}

// The run with --detail against the run without it: the same bytes, then the
// 内訳, whose lines are at most 80 bytes; its month lines (after its first
// line and the heading) carry the month in a 4-byte field, then the days at
// byte 6, the gross pay at 23, the fares at 40 and the net income at 57,
// each a 15-byte field with its digits grouped by commas.
void check_detail(const Outcome& detailed, const Outcome& plain, const Transcript& t) {
  FUZZ_CHECK(detailed.status == 0, "exit status " + std::to_string(detailed.status));
  FUZZ_CHECK(detailed.out.compare(0, plain.out.size(), plain.out) == 0,
             "the report differs with --detail");
  const std::vector<std::string> lines =
      whole_lines(std::string_view(detailed.out).substr(plain.out.size()), "the detail");
  for (const std::string& line : lines) FUZZ_CHECK(line.size() <= 80, "wider than 80: " + line);
  // The heading is the second line, or the fourth after the two lines that
  // say a table cut short still held every month.
  const std::string heading_start = "    " + shift_jis(u8"月", 2);
  std::size_t heading = 0;
  while (heading < lines.size() &&
         lines[heading].compare(0, heading_start.size(), heading_start) != 0) {
    ++heading;
  }
  FUZZ_CHECK(heading == 1 || heading == 3, "no heading of the months in the detail");
  FUZZ_CHECK(lines.size() > heading + 13 && t.nets.size() == 12, "the detail has no twelve months");
  for (std::size_t k = 0; k < 12; ++k) {
    const std::string& line = lines[heading + 1 + k];
    FUZZ_CHECK(field_at(line, 0, 4) == static_cast<std::int32_t>(k + 1), line);
    const std::int32_t days = field_at(line, 6, 15);
    const std::int32_t gross = field_at(line, 23, 15);
    const std::int32_t fares = field_at(line, 40, 15);
    const std::int32_t net = field_at(line, 57, 15);
    FUZZ_CHECK(net == t.nets[k], "net " + std::to_string(net) + " against the report's " +
                                     std::to_string(t.nets[k]) + ": " + line);
    FUZZ_CHECK(gross == times(days, t.day_pay),
               "gross " + std::to_string(gross) + " is not days times the day's pay: " + line);
    FUZZ_CHECK(net == minus(gross, fares), "net is not gross less fares: " + line);
  }
}

// A faulted run against the same run without the fault.
void check_against_clean(const Outcome& faulted, const Outcome& clean, const Mode& mode,
                         const std::vector<Diagnostic>& diagnostics) {
  const bool same =
      faulted.status == clean.status && faulted.out == clean.out && faulted.err == clean.err;
  if (mode.fault == Fault::kInterrupt) {
    if (same)
      return;  // the interrupt came after the last read, or with a read that stopped the run
    FUZZ_CHECK(faulted.status == 130,
               "an interrupt changed the run to exit status " + std::to_string(faulted.status));
    FUZZ_CHECK(diagnostics.size() == 1 && !diagnostics[0].on_err, "KO-05 not on standard output");
    const std::size_t at = faulted.out.find("*ERR* ");
    FUZZ_CHECK(at != std::string::npos, faulted.out);
    FUZZ_CHECK(clean.out.compare(0, at, faulted.out, 0, at) == 0,
               "output before KO-05 differs from the run without it");
    FUZZ_CHECK(diagnostics[0].frames.size() == 1, diagnostics[0].line);
    return;
  }
  // Standard output took part of what it was given: what it holds is what
  // the run without the fault wrote, cut short.
  FUZZ_CHECK(faulted.out.size() <= clean.out.size() &&
                 clean.out.compare(0, faulted.out.size(), faulted.out) == 0,
             "output with a failing standard output is not a prefix of the output without it");
  if (faulted.err.empty()) {
    FUZZ_CHECK(same, "standard output failed without a diagnostic");
    return;
  }
  FUZZ_CHECK(faulted.status == 1 || faulted.status == clean.status, std::to_string(faulted.status));
  // The run's own diagnostic, where it got that far, is the clean run's.
  const Diagnostic& last = diagnostics.back();
  if (!ends_with(last.line, "disk full") && !ends_with(last.line, kInjectedWriteFailure)) {
    FUZZ_CHECK(clean.out.find(last.line) != std::string::npos,
               "diagnostic " + last.line + " not in the run without the fault");
    FUZZ_CHECK(faulted.status == clean.status, last.line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Mode mode;
  const std::uint8_t m = data[0];
  mode.in_terminal = (m & 1u) != 0;
  mode.out_terminal = (m & 2u) != 0;
  mode.chunk = kChunks[(m >> 2) & 3u];
  mode.fault = static_cast<Fault>((m >> 4) & 3u);
  std::size_t skip = 1;
  if (mode.fault != Fault::kNone) {
    if (size < 2) return 0;
    mode.parameter = data[1];
    skip = 2;
  }
  const std::string input(reinterpret_cast<const char*>(data) + skip, size - skip);

  const Outcome clean = run_once(input, mode, false);
  check_console_rules(clean, false);
  FUZZ_CHECK(clean.status != 130, "an interrupt that nobody gave");
  check_buffering(clean, mode.out_terminal);
  const Transcript transcript = expected_transcript(input, mode.in_terminal);
  check_transcript(clean, transcript);
  if (clean.status == 0 && mode.fault == Fault::kNone) {
    check_detail(run_once(input, mode, false, {true, tbk::kLatestLawYear}), clean, transcript);
  }

  if (mode.fault == Fault::kNone) return 0;
  const Outcome faulted = run_once(input, mode, true);
  const bool output_fault = mode.fault == Fault::kDiskFull || mode.fault == Fault::kWriteFailure;
  const std::vector<Diagnostic> diagnostics = check_console_rules(faulted, output_fault);
  check_against_clean(faulted, clean, mode, diagnostics);
  return 0;
}
