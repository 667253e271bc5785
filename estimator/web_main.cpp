// The page's entries in place of main() (web/program.js calls them). A run is
// whole and never waits: the page hands over every answer it holds, the run
// reads them as from a terminal and writes in Shift_JIS into memory, and the
// page reads back the bytes, the exit status, where the run asked for each
// line and, when it stopped, which stop and its detail. One module serves
// every run; each run starts from nothing, its variables and its console new.
// The page also asks how one answer alone is read (read_whole), to check a
// field before anything runs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/reader.h"
#include "console/stops.h"
#include "estimator/detail.h"
#include "estimator/driver.h"
#include "estimator/line_room.h"
#include "estimator/variables.h"
#include "platform/platform_web.h"

namespace {

// How the last run ended: its status and the stop it stopped for, if any.
tbk::RunOutcome g_run;

// What the last read_answer call came to.
tbk::ReadOutcome g_read;

const tbk::platform::web::RunRecord& record() { return tbk::platform::web::last_run(); }

namespace texts = tbk::texts;

// The 内訳 goes to the page as one JSON object, its keys the names
// web/program.js hands on: the names are written here once (detail_json
// below), and the page takes the object as it is. docs/web.md says how to
// add a field.
class Json {
 public:
  void put(const char* key, std::int32_t value) { name(key) += std::to_string(value); }
  void put(const char* key, bool value) { name(key) += value ? "true" : "false"; }
  void put(const char* key, const char* text) {
    std::string& out = name(key);
    out += '"';
    for (const char* c = text; *c != '\0'; ++c) {
      const auto byte = static_cast<unsigned char>(*c);
      if (byte == '"' || byte == '\\') {
        out += '\\';
        out += *c;
      } else if (byte < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
      } else {
        out += *c;
      }
    }
    out += '"';
  }
  void put(const char* key, texts::Text text) {
    put(key, text.reading != nullptr ? reinterpret_cast<const char*>(text.reading) : "");
  }
  // An object under `key` (none for an element of an array), its members
  // put by `members`.
  template <typename Members>
  void object(const char* key, Members members) {
    name(key) += '{';
    first_ = true;
    members();
    out_ += '}';
    first_ = false;
  }
  // An array under `key` of one object for each of `items`, its members put
  // by `members(item)`.
  template <typename Items, typename Members>
  void array(const char* key, const Items& items, Members members) {
    name(key) += '[';
    first_ = true;
    for (const auto& item : items) object(nullptr, [&] { members(item); });
    out_ += ']';
    first_ = false;
  }
  // An array under `key` of whole numbers.
  template <typename Numbers>
  void numbers(const char* key, const Numbers& values) {
    name(key) += '[';
    bool first = true;
    for (const std::int32_t v : values) {
      if (!first) out_ += ',';
      out_ += std::to_string(v);
      first = false;
    }
    out_ += ']';
  }
  const std::string& text() const { return out_; }

 private:
  std::string& name(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    if (key != nullptr) {
      out_ += '"';
      out_ += key;
      out_ += "\":";
    }
    return out_;
  }
  std::string out_;
  bool first_ = true;
};

void put_month(Json& json, const tbk::DetailMonth& m) {
  json.put("estimated", m.estimated);
  json.put("days", m.days);
  json.put("gross", m.gross);
  json.put("fares", m.fares);
  json.put("net", m.net);
}

const char* standing_name(tbk::Standing standing) {
  switch (standing) {
    case tbk::Standing::kInside:
      return "inside";
    case tbk::Standing::kOnTheLine:
      return "onTheLine";
    case tbk::Standing::kOver:
      return "over";
  }
  return "";  // not reached: every standing is listed above
}

const char* kind_name(tbk::LawYearKind kind) {
  switch (kind) {
    case tbk::LawYearKind::kHeld:
      return "held";
    case tbk::LawYearKind::kToBeReviewed:
      return "toBeReviewed";
    case tbk::LawYearKind::kNotHeld:
      return "notHeld";
  }
  return "";  // not reached: every kind is listed above
}

// The months of a set, as their numbers (1 to 12).
std::vector<std::int32_t> months_of(tbk::MonthSet set) {
  std::vector<std::int32_t> months;
  for (std::int32_t k = 1; k <= tbk::kMonths; ++k) {
    if ((set >> (k - 1) & 1U) != 0) months.push_back(k);
  }
  return months;
}

// A line of the year and the gross estimate against it (line_room()).
void put_line(Json& json, const tbk::RoomToLine& r) {
  const tbk::LawLine& l = *r.line;
  json.put("amount", l.amount);
  json.put("below", l.rule == tbk::LineRule::kBelow);
  json.put("purpose", static_cast<std::int32_t>(l.purpose));
  json.put("purposeText", tbk::purpose_text(l.purpose));
  json.put("countsAllowance", l.counts_commuting_allowance);
  json.put("source", static_cast<std::int32_t>(l.source));
  json.put("sourceText", tbk::source_text(l.source));
  std::vector<std::int32_t> binds;
  for (std::size_t s = 0; s < tbk::kSituationCount; ++s) {
    if (tbk::binds(l.binds, static_cast<tbk::Situation>(s))) {
      binds.push_back(static_cast<std::int32_t>(s));
    }
  }
  json.numbers("binds", binds);
  json.put("standing", standing_name(r.standing));
  json.put("inside", r.standing == tbk::Standing::kInside);
  json.put("left", r.left);
  json.put("over", r.over);
  json.put("hasDays", r.has_days);
  json.put("days", r.days);
  json.put("hasHours", r.has_hours);
  json.put("hours", r.hours);
  json.put("hasMonthly", r.has_monthly);
  json.put("perBlankMonth", r.per_blank_month);
}

std::string detail_json(const tbk::DetailNumbers& n, const tbk::LineRoom& room) {
  Json json;
  json.object(nullptr, [&] {
    json.put("complete", n.complete);
    json.put("withinAnnualLine", n.within_annual_line);
    json.put("annualLineLeft", n.annual_line_left);
    json.put("annualLineOver", n.annual_line_over);
    json.put("annualLineLastYear", tbk::kLastYearOfAnnualLine);
    json.put("year", n.year);
    json.put("held", n.law != nullptr);
    json.put("kind", kind_name(room.kind));
    json.put("reiwa", n.law != nullptr ? n.law->reiwa : 0);
    json.array("months", n.months, [&](const tbk::DetailMonth& m) { put_month(json, m); });
    json.object("total", [&] { put_month(json, n.total); });
    json.put("hasDayPay", room.has_day_pay);
    json.put("dayPay", room.day_pay);
    json.array("lines", std::span(room.lines.data(), room.line_count),
               [&](const tbk::RoomToLine& r) { put_line(json, r); });
    json.numbers("nearest", room.nearest);
    json.put("nearestOfAll", room.nearest_of_all);
    std::array<std::int32_t, tbk::kSituationCount> situations{};
    for (std::size_t s = 0; s < situations.size(); ++s)
      situations[s] = static_cast<std::int32_t>(s);
    json.array("situations", situations, [&](std::int32_t s) {
      json.put("tag", tbk::situation_tag(static_cast<tbk::Situation>(s)));
      json.put("name", tbk::situation_name(static_cast<tbk::Situation>(s)));
    });
    json.numbers("blankMonths", months_of(room.blank_months));
    json.numbers("twentyHourMonths", months_of(room.twenty_hour_months));
    json.put("employerSize", room.employer_size);
    json.put("employerSizeFromOctober", room.employer_size_from_october);
    json.put("residentTaxMinimum", room.resident_tax_minimum);
    json.put("cutShortButComplete", room.cut_short_but_complete);
    json.put("sourcesText", n.law != nullptr ? tbk::sources_text(*n.law) : texts::Text{});
  });
  return json.text();
}

std::string g_detail;

}  // namespace

extern "C" {

// One whole run on the `size` bytes at `input`, with the interrupt pending
// from line `interrupt_line` (from 0; -1 for none). Returns the exit status.
int tbk_web_run(const char* input, int size, int interrupt_line) {
  auto& console = tbk::platform::web::page_console(
      std::string_view(input, static_cast<std::size_t>(size)), interrupt_line);
  // No --detail here: the page lays the 内訳 out from tbk_web_detail.
  g_run = tbk::run_program_outcome(console, tbk::platform::Encoding::kShiftJis,
                                   {.shown = false, .print = nullptr});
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
// the twelve transfers at `transfers`) against the lines of `year`, with
// the months left blank (bit 0 January, counted as 0 in `transfers`), as a
// JSON object (detail_json above), UTF-8 and ended by a zero byte.
const char* tbk_web_detail(int wage, int hours, int fare, const int* transfers, int year,
                           int blank_months) {
  tbk::DetailAnswers answers{wage, hours, fare, {}};
  for (std::size_t k = 0; k < answers.transfers.size(); ++k) answers.transfers[k] = transfers[k];
  const tbk::DetailNumbers numbers = tbk::detail_numbers(answers, year);
  const tbk::LineRoom room =
      tbk::line_room(answers, numbers, static_cast<tbk::MonthSet>(blank_months & 0xFFF));
  g_detail = detail_json(numbers, room);
  return g_detail.c_str();
}

// The years the table of lines holds.
int tbk_web_first_law_year() { return tbk::kFirstLawYear; }
int tbk_web_latest_law_year() { return tbk::kLatestLawYear; }

}  // extern "C"
