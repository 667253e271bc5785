// The page's entries in place of main() (web/program.js calls them). A run is
// whole and never waits: the page hands over every answer it holds, the run
// reads them as from a terminal and writes in Shift_JIS into memory, and the
// page reads back the bytes, the exit status, where the run asked for each
// line and, when it stopped, which stop and its detail. One module serves
// every run; each run starts from nothing, its variables and its console new.
// The page also asks how one answer alone is read (read_whole), to check a
// field before anything runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/reader.h"
#include "console/stops.h"
#include "estimator/detail.h"
#include "estimator/driver.h"
#include "platform/platform_web.h"

namespace {

// How the last run ended: its status and the stop it stopped for, if any.
tbk::RunOutcome g_run;

// What the last read_answer call came to.
tbk::ReadOutcome g_read;

const tbk::platform::web::RunRecord& record() { return tbk::platform::web::last_run(); }

// The 内訳's numbers, laid out flat for the page (web/program.js reads them
// in this order): a head of kDetailHead values, then the twelve months and
// the total, then the lines of the year.
constexpr std::size_t kDetailHead = 8;
constexpr std::size_t kDetailMonthValues = 5;
constexpr std::size_t kDetailLineValues = 8;
constexpr std::size_t kDetailSize =
    kDetailHead + 13 * kDetailMonthValues + tbk::kMaxLawLines * kDetailLineValues;
std::int32_t g_detail[kDetailSize];
tbk::DetailNumbers g_numbers;

std::int32_t* put_month(std::int32_t* at, const tbk::DetailMonth& m) {
  for (const std::int32_t v : {std::int32_t{m.estimated}, m.days, m.gross, m.fares, m.net})
    *at++ = v;
  return at;
}

std::int32_t* put_line(std::int32_t* at, const tbk::DetailLine& d) {
  const tbk::LawLine& l = *d.line;
  for (const std::int32_t v :
       {l.amount, std::int32_t{l.rule == tbk::LineRule::kBelow},
        static_cast<std::int32_t>(l.purpose), std::int32_t{l.counts_commuting_allowance},
        static_cast<std::int32_t>(l.source), std::int32_t{d.inside}, d.room, d.excess}) {
    *at++ = v;
  }
  return at;
}

}  // namespace

extern "C" {

// One whole run on the `size` bytes at `input`, with the interrupt pending
// from line `interrupt_line` (from 0; -1 for none). Returns the exit status.
int tbk_web_run(const char* input, int size, int interrupt_line) {
  auto& console = tbk::platform::web::page_console(
      std::string_view(input, static_cast<std::size_t>(size)), interrupt_line);
  g_run = tbk::run_program_outcome(console);
  return g_run.status();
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
int tbk_web_stop_kind() { return g_run.stop ? static_cast<int>(g_run.stop->kind) : -1; }
const char* tbk_web_stop_detail() { return g_run.stop ? g_run.stop->detail.c_str() : ""; }

// The table of stops: how many kinds, and each kind's name and code.
int tbk_web_stop_count() { return static_cast<int>(tbk::kStops.size()); }
const char* tbk_web_stop_name(int kind) {
  return tbk::kStops.at(static_cast<std::size_t>(kind)).name;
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

// The 内訳 of the answers the run read (the wage, the hours, the fare and
// the twelve transfers at `transfers`) against the lines of `year`: fills
// the values tbk_web_detail_values() points at, and returns how many.
//   head: complete, within the annual line, left below it, over it, the
//         year, whether the table holds it, its 令和 year, the line count;
//   then January to December and the total: estimated, days, gross, fares,
//         net;
//   then each line: amount, below (未満, else 以下), purpose, whether the
//         commuting allowance counts, source, inside, room, excess.
int tbk_web_detail(int wage, int hours, int fare, const int* transfers, int year) {
  tbk::DetailAnswers answers{wage, hours, fare, {}};
  for (std::size_t k = 0; k < answers.transfers.size(); ++k) answers.transfers[k] = transfers[k];
  g_numbers = tbk::detail_numbers(answers, year);
  const tbk::DetailNumbers& n = g_numbers;
  std::int32_t* at = g_detail;
  for (const std::int32_t v :
       {std::int32_t{n.complete}, std::int32_t{n.within_annual_line}, n.annual_line_left,
        n.annual_line_over, n.year, std::int32_t{n.law != nullptr},
        n.law != nullptr ? n.law->reiwa : 0, static_cast<std::int32_t>(n.line_count)}) {
    *at++ = v;
  }
  for (const tbk::DetailMonth& m : n.months) at = put_month(at, m);
  at = put_month(at, n.total);
  for (std::size_t i = 0; i < n.line_count; ++i) at = put_line(at, n.lines[i]);
  return static_cast<int>(at - g_detail);
}
const std::int32_t* tbk_web_detail_values() { return g_detail; }

// The years the table of lines holds, and the words (UTF-8) of a purpose, of
// a source and of the sources of the last 内訳's year (empty when the table
// does not hold it).
int tbk_web_first_law_year() { return tbk::kFirstLawYear; }
int tbk_web_latest_law_year() { return tbk::kLatestLawYear; }
const char* tbk_web_purpose_text(int purpose) {
  return reinterpret_cast<const char*>(
      tbk::purpose_text(static_cast<tbk::Purpose>(purpose)).reading);
}
const char* tbk_web_source_text(int source) {
  return reinterpret_cast<const char*>(tbk::source_text(static_cast<tbk::Source>(source)).reading);
}
const char* tbk_web_sources_text() {
  return g_numbers.law == nullptr
             ? ""
             : reinterpret_cast<const char*>(tbk::sources_text(*g_numbers.law).reading);
}

}  // extern "C"
