/*
 * Plays whole runs of the program on an in-memory console and checks how each one ended. A table
 * of cases pairs the typed answers, and for some a fault set on the console, with the stop that
 * must come back from run_program_outcome. The diagnostic line is then rebuilt from the returned
 * stop and looked for in the bytes written, so the outcome and the text have to agree. A last test
 * plays a year that runs to its normal end.
 */
#include "estimator/driver.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "console/stops.h"
#include "console/texts.h"
#include "testkit/memory_console.h"
#include "testkit/transcript.h"

namespace tbk {
namespace {

using testkit::answers;
using testkit::MemoryConsole;

// The first line of the diagnostic of `kind` with `detail`, laid out from the
// table of stops: a month's UV-05 puts the month's number before its message.
std::string diagnostic_line(Stop kind, const std::string& detail) {
  const StopEntry& entry = stop_entry(kind);
  std::string line = "*ERR* " + std::string(code_text(entry.code)) + " ";
  if (kind == Stop::kUnsetElement) {
    // For "Z(3)" the parenthesis is at 1 and the size is 4, so the substring takes 4 - 1 - 2 = 1
    // character from position 2: "3". The detail must end with its closing parenthesis.
    const std::size_t open = detail.find('(');
    line += detail.substr(open + 1, detail.size() - open - 2);
  }
  line += entry.message;
  if (!detail.empty()) line += ": " + detail;
  return line + "\r\n";
}

// True when `line` is one of the lines of `text`.
bool has_line(const std::string& text, const std::string& line) {
  // Callers pass `line` with its closing CR LF, so a match covers the line to its end; the start
  // of the text or a newline before it rules out a match in mid-line.
  return text.starts_with(line) || text.find("\n" + line) != std::string::npos;
}

void interrupt_at_first_read(MemoryConsole& mc) {
  // The hook lives in the console it refers to, so the reference stays good for as long as the
  // hook can be called.
  mc.in.on_read = [&mc] {
    if (mc.in.reads == 1) mc.interrupt = true;
  };
}

// Every stop a dialogue can reach: the run hands out the stop it stopped for,
// and it is the stop its diagnostic line names, wherever that line went.
TEST(RunOutcome, CarriesTheStopItsDiagnosticNames) {
  // 850 x 5 makes 4,250 yen a day, so March's 3,000 is less than one day's pay and the stop has to
  // name element 3.
  const std::string three_months[12] = {"42500", "100000", "3000", "0", "0", "0",
                                        "0",     "0",      "0",    "0", "0", "0"};
  const std::string fourth_month[12] = {"0", "0", "0", "100000", "0", "0",
                                        "0", "0", "0", "0",      "0", "0"};
  // The last test gives these same answers and ends normally, so in the cases that use them only
  // the fault can cause the stop.
  const std::string full_year = answers("850", "5", "200", "100000");
  enum class Where { kOut, kErr };
  const struct {
    const char* name;
    // A std::string, because the UTF-16 case holds zero bytes: it is built with its length, 10, as
    // a plain literal would end at the first zero, after three bytes.
    std::string input;
    // A plain function pointer, so the lambdas in the table can capture nothing and work only on
    // the console passed in; null leaves that console as it is.
    void (*fault)(MemoryConsole&);
    Stop kind;
    std::string detail;
    // The stream that must carry the diagnostic: kErr in the cases where standard output fails
    // before the line is out.
    Where where;
  } cases[] = {
      {"a bad hours value", "850\n5.5\n", nullptr, Stop::kNotWholeNumber, "", Where::kOut},
      {"a fare of 1,200", "850\n5\n1,200\n", nullptr, Stop::kThousandsSeparator, "", Where::kOut},
      {"UTF-16 input",
       std::string("\xFF\xFE"
                   "8\0"
                   "5\0"
                   "0\0"
                   "\n\0",
                   10),
       nullptr, Stop::kUtf16Input, "UTF-16 LE", Where::kOut},
      {"a logical value for a month", "850\n5\n200\nT\n", nullptr, Stop::kOtherKind, "",
       Where::kOut},
      {"a fare out of range", "850\n5\n99999999999\n", nullptr, Stop::kOutOfRange, "", Where::kOut},
      {"input ends before the last month", "850\n5\n200\n1\n2\n", nullptr, Stop::kReadFailed,
       "end of file", Where::kOut},
      {"a failed read", "850\n",
       [](MemoryConsole& mc) { mc.in.failure_at_end = "Input/output error"; }, Stop::kReadFailed,
       "Input/output error", Where::kOut},
      {"hourly wage without a value", answers(",", "5", "200", "100000"), nullptr,
       Stop::kUnsetVariable, "A", Where::kOut},
      {"fare without a value", answers("850", "5", ",", fourth_month), nullptr,
       Stop::kUnsetVariable, "C", Where::kOut},
      {"a month below one day's take-home pay", answers("850", "5", "200", three_months), nullptr,
       Stop::kUnsetElement, "Z(3)", Where::kOut},
      {"Ctrl-C at the first answer", full_year, interrupt_at_first_read, Stop::kInterrupt, "",
       Where::kOut},
      {"a broken pipe", full_year, [](MemoryConsole& mc) { mc.out.failure = "Broken pipe"; },
       Stop::kWriteFailed, "Broken pipe", Where::kErr},
      {"a disk full at the end", full_year, [](MemoryConsole& mc) { mc.out.capacity = 1300; },
       Stop::kWriteFailed, "disk full", Where::kErr},
      {"a failed close at the end", full_year,
       [](MemoryConsole& mc) { mc.out.close_failure = "Input/output error"; }, Stop::kCloseFailed,
       "Input/output error", Where::kErr},
      // Failures met while stopping are reported too, but the run stopped for
      // the answer it could not read.
      {"output lost before a bad answer", "850\nx\n",
       [](MemoryConsole& mc) { mc.out.capacity = 128; }, Stop::kNotWholeNumber, "", Where::kErr},
      {"a failed close after a bad answer", "850\nx\n",
       [](MemoryConsole& mc) { mc.out.close_failure = "Input/output error"; },
       Stop::kNotWholeNumber, "", Where::kOut},
  };
  for (const auto& c : cases) {
    MemoryConsole mc(c.input);
    // The fault has to be in place before the run starts, since the run reads and writes
    // everything within the one call below.
    if (c.fault != nullptr) c.fault(mc);
    const RunOutcome outcome = run_program_outcome(mc.console);
    EXPECT_EQ(outcome.status(), stop_entry(c.kind).status) << c.name;
    // An ASSERT, because the checks after it dereference the stop; a case without one ends the
    // whole test here.
    ASSERT_TRUE(outcome.stop.has_value()) << c.name;
    EXPECT_EQ(outcome.stop->status, outcome.status()) << c.name;
    EXPECT_EQ(outcome.stop->kind, c.kind) << c.name << ": " << stop_entry(outcome.stop->kind).name;
    EXPECT_EQ(outcome.stop->detail, c.detail) << c.name;
    const std::string& written = c.where == Where::kOut ? mc.out.bytes() : mc.err.bytes();
    // The line is built from the returned stop, not from the case, so this fails if the run
    // reports one stop and hands out another.
    EXPECT_TRUE(has_line(written, diagnostic_line(outcome.stop->kind, outcome.stop->detail)))
        << c.name << ": " << written;
  }
}

TEST(RunOutcome, AWholeYearHasNoStop) {
  MemoryConsole mc(answers("850", "5", "200", "100000"));
  const RunOutcome outcome = run_program_outcome(mc.console);
  EXPECT_EQ(outcome.status(), kExitNormal);
  EXPECT_FALSE(outcome.stop.has_value());
  EXPECT_EQ(mc.out.bytes().find("*ERR* "), std::string::npos);
}

}  // namespace
}  // namespace tbk
