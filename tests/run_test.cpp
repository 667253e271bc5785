#include "console/run.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimator/driver.h"
#include "testkit/memory_console.h"
#include "testkit/transcript.h"

namespace tbk {
namespace {

using testkit::answers;
using testkit::dialogue;
using testkit::MemoryConsole;

// Answers A, B and C, then the same amount for each of the twelve months, one line per answer, so
// a complete run at a terminal makes fifteen reads.
const std::string kFullYear = answers("850", "5", "200", "100000");

TEST(RunStop, BufferedOutputGoesOutBeforeTheDiagnostic) {
  MemoryConsole mc("850\n5\nx\n");
  EXPECT_EQ(run_program(mc.console), kExitStopped);
  // Everything before the fare prompt's read, in blocks of 128, then the
  // rest of the buffer, then the diagnostic written on its own.
  ASSERT_GE(mc.out.writes.size(), 2u);
  const std::string& diagnostic = mc.out.writes.back();
  EXPECT_EQ(diagnostic, "*ERR* IO-07 " + std::string(texts::kStopNotWholeNumber.sjis) +
                            "\r\n  in MAIN PROGRAM at READ C\r\n");
  // The last two writes are left out: the part-filled block and the diagnostic. Adding 2 to i,
  // instead of taking 2 from the size, keeps the unsigned arithmetic from wrapping.
  for (std::size_t i = 0; i + 2 < mc.out.writes.size(); ++i)
    EXPECT_EQ(mc.out.writes[i].size(), 128u);
  EXPECT_TRUE(mc.out.closed);
  EXPECT_EQ(mc.err.bytes(), "");
}

TEST(RunStop, AtATerminalEveryRecordIsOneWrite) {
  for (const platform::Encoding encoding :
       {platform::Encoding::kShiftJis, platform::Encoding::kUtf8}) {
    MemoryConsole mc(kFullYear, /*terminal=*/true);
    EXPECT_EQ(run_program(mc.console, encoding), kExitNormal);
    EXPECT_EQ(mc.out.writes.size(), 20u + 12u + 3u);
    for (const std::string& w : mc.out.writes) {
      EXPECT_EQ(w.find("\r\n"), w.size() - 2) << "one whole line per write";
    }
  }
}

TEST(RunStop, FailedWritesAreReportedOnStandardError) {
  const struct {
    const char* name;
    std::size_t capacity;
    const char* failure;
    // Decides where the fault surfaces. A terminal gets each record at once, so the title fails.
    // Otherwise output leaves in blocks of 128: a capacity of 100 fails at the first block, while
    // 1000 takes seven blocks (896 bytes) and fails on the eighth, among the month lines.
    bool terminal;
    std::string diagnostic;
  } cases[] = {
      {"broken pipe at the first record", static_cast<std::size_t>(-1), "Broken pipe", true,
       "*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) +
           ": Broken pipe\r\n  in MAIN PROGRAM at PRINT "
           "title\r\n"},
      {"disk full at the first full buffer", 100, nullptr, false,
       "*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) +
           ": disk full\r\n  in MAIN PROGRAM at PRINT prompt "
           "for A\r\n"},
      {"disk full in the report", 1000, nullptr, false,
       "*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) +
           ": disk full\r\n  in MAIN PROGRAM at PRINT month "
           "line\r\n"},
  };
  for (const auto& c : cases) {
    MemoryConsole mc(kFullYear, c.terminal);
    mc.out.capacity = c.capacity;
    mc.out.failure = c.failure;
    EXPECT_EQ(run_program(mc.console), kExitStopped) << c.name;
    EXPECT_EQ(mc.err.bytes(), c.diagnostic) << c.name;
  }
}

TEST(RunStop, NormalEndWithAFailedFlushOrCloseIsAStop) {
  MemoryConsole full(kFullYear);
  // Ten blocks of 128 (1,280 bytes) fit, so no PRINT fails; the last 28 bytes wait for the flush
  // at END, where only 20 find room.
  full.out.capacity = 1300;  // the year's output is 1,308 bytes: the last flush falls short
  EXPECT_EQ(run_program(full.console), kExitStopped);
  EXPECT_EQ(full.err.bytes(), "*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) +
                                  ": disk full\r\n  in MAIN PROGRAM at END\r\n");

  MemoryConsole unclosable(kFullYear);
  unclosable.out.close_failure = "Input/output error";
  EXPECT_EQ(run_program(unclosable.console), kExitStopped);
  EXPECT_EQ(unclosable.err.bytes(), "*ERR* IO-09 " + std::string(texts::kStopCloseFailed.sjis) +
                                        ": Input/output "
                                        "error\r\n  in MAIN PROGRAM at END\r\n");
}

TEST(RunStop, OutputLostAtAStopIsReportedAsWellAsTheStop) {
  MemoryConsole mc("850\nx\n");
  mc.out.capacity = 128;  // the first block goes out; the rest, flushed at the stop, does not
  EXPECT_EQ(run_program(mc.console), kExitStopped);
  // Both diagnostics go to standard error, the lost output first and then the stop that caused the
  // flush. Both name READ B because no later statement has begun.
  EXPECT_EQ(mc.err.bytes(), "*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) +
                                ": disk full\r\n  in MAIN PROGRAM at READ B\r\n"
                                "*ERR* IO-07 " +
                                std::string(texts::kStopNotWholeNumber.sjis) +
                                "\r\n  in MAIN PROGRAM at READ B\r\n");
}

// True when `text` is exactly one diagnostic with `code` whose line ends
// with `detail` (none when empty), and one traceback line at `statement` in
// the main program. The words of the message are left to the tests above.
::testing::AssertionResult IsDiagnostic(const std::string& text, const std::string& code,
                                        const std::string& detail, const std::string& statement) {
  const std::string head = "*ERR* " + code + " ";
  const std::string tail = "\r\n  in MAIN PROGRAM at " + statement + "\r\n";
  const std::size_t first_end = text.find("\r\n");
  // The order of the tests matters: substr would throw on npos, and a matching head guarantees
  // that the index first_end - 1 exists. Comparing all that follows the first line with the tail
  // rules out a second diagnostic. With no detail expected, a line ending in a colon or blank is
  // refused as a separator with nothing after it.
  const bool ok =
      text.compare(0, head.size(), head) == 0 && first_end != std::string::npos &&
      text.substr(first_end) == tail &&
      (detail.empty() ? text[first_end - 1] != ' ' && text[first_end - 1] != ':'
                      : text.compare(first_end - detail.size(), detail.size(), detail) == 0);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the " << code << " diagnostic at " << statement << ": " << text;
}

// Failures met while the run is already stopping: the run's own diagnostic
// still reaches the user, and a failed close is reported after it.
TEST(RunStop, FailuresWhileStoppingAreReportedToo) {
  // The screen up to and including the hours prompt, which is all that a run refused at READ B
  // shows before its diagnostic.
  const std::string before_fare =
      dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptFare.sjis)));
  enum class Fault { kClose, kWriteFromSecondRead, kTenBytesMore };
  const struct {
    const char* name;
    Fault fault;
    bool terminal;
  } cases[] = {
      {"closing fails after the diagnostic", Fault::kClose, false},
      {"the diagnostic's own write fails", Fault::kWriteFromSecondRead, true},
      {"the diagnostic's own write falls short", Fault::kTenBytesMore, false},
  };
  for (const auto& c : cases) {
    MemoryConsole mc("850\nx\n", c.terminal);  // the hours are not a whole number
    switch (c.fault) {
      case Fault::kClose:
        mc.out.close_failure = "Input/output error";
        break;
      case Fault::kWriteFromSecondRead:
        // The read counter has already gone up when the hook runs, so 2 means the hours read. At a
        // terminal the earlier records are out by then, and the first write to meet the failure is
        // the diagnostic.
        mc.in.on_read = [&mc] {
          if (mc.in.reads == 2) mc.out.failure = "Broken pipe";
        };
        break;
      case Fault::kTenBytesMore:
        mc.out.capacity = before_fare.size() + 10;
        break;
    }
    EXPECT_EQ(run_program(mc.console), kExitStopped) << c.name;
    EXPECT_TRUE(mc.out.closed) << c.name;
    const std::string& out = mc.out.bytes();
    const std::string& err = mc.err.bytes();
    switch (c.fault) {
      case Fault::kClose:
        ASSERT_EQ(out.substr(0, before_fare.size()), before_fare) << c.name;
        EXPECT_TRUE(IsDiagnostic(out.substr(before_fare.size()), "IO-07", "", "READ B"));
        EXPECT_TRUE(IsDiagnostic(err, "IO-09", "Input/output error", "READ B"));
        break;
      case Fault::kWriteFromSecondRead:
        EXPECT_EQ(out, before_fare) << c.name;
        EXPECT_TRUE(IsDiagnostic(err, "IO-07", "", "READ B"));
        break;
      case Fault::kTenBytesMore:
        EXPECT_TRUE(IsDiagnostic(err, "IO-07", "", "READ B"));
        // The ten bytes that fitted, *ERR* IO-0, stay on standard output, and the diagnostic is
        // then repeated in full on standard error.
        EXPECT_EQ(out, before_fare + err.substr(0, 10)) << c.name;
        break;
    }
  }
}

// Sets the pending interrupt when the `nth` read of standard input begins,
// as Ctrl-C pressed while the program waits for that line.
void interrupt_at_read(MemoryConsole& mc, std::size_t nth) {
  // The hook holds mc by reference, so mc must stay in place until the run is over; nth counts
  // from 1.
  mc.in.on_read = [&mc, nth] {
    if (mc.in.reads == nth) mc.interrupt = true;
  };
}

TEST(KeyboardInterrupt, AWaitingReadCompletesThenTheRunStops) {
  MemoryConsole mc(kFullYear, /*terminal=*/true);
  interrupt_at_read(mc, 1);
  EXPECT_EQ(run_program(mc.console), kExitInterrupted);
  // The hours prompt is missing and the traceback names READ A, so the read itself acts on the
  // interrupt once its line is in.
  EXPECT_EQ(mc.out.bytes(),
            dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptHours.sjis))) +
                "*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) +
                "\r\n  in MAIN PROGRAM at READ A\r\n");
  EXPECT_EQ(mc.in.consumed(), 4u) << "the read took its line, and no other";
}

TEST(KeyboardInterrupt, ABadLineAfterTheInterruptGivesItsOwnDiagnostic) {
  MemoryConsole mc("abc\n", /*terminal=*/true);
  interrupt_at_read(mc, 1);
  // The refused line wins over the pending interrupt, in the exit status as well as in the
  // diagnostic.
  EXPECT_EQ(run_program(mc.console), kExitStopped);
  const std::string out = mc.out.bytes();
  EXPECT_NE(out.find("*ERR* IO-07"), std::string::npos);
  EXPECT_EQ(out.find("KO-05"), std::string::npos);
}

TEST(KeyboardInterrupt, PendingInsideTedoriNamesBothRoutines) {
  // The interrupt arrives with the twelfth answer; that read completes, and
  // the next check point is the statement that calls TEDORI.
  MemoryConsole mc(kFullYear, /*terminal=*/true);
  // Three reads for A, B and C and twelve for the months make the fifteenth the last one, so the
  // full dialogue is shown and no report line.
  interrupt_at_read(mc, 15);
  EXPECT_EQ(run_program(mc.console), kExitInterrupted);
  EXPECT_EQ(mc.out.bytes(), dialogue() + "*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) +
                                "\r\n  in MAIN PROGRAM at READ D(K)\r\n");
}

TEST(KeyboardInterrupt, CheckedBeforeEveryStatementIncludingInsideTedori) {
  MemoryConsole mc("");
  // Drives the run by hand: enter opens a routine below the statement last announced, which is how
  // the traceback gets its second line.
  tbk::Run run(mc.console);
  run.statement("CALL TEDORI(A, B, Y, N)");
  run.enter("TEDORI");
  run.statement("S = B * A");
  mc.interrupt = true;
  // The new statement is recorded before the interrupt is checked, so the traceback names M = N *
  // S and not the statement that finished.
  EXPECT_THROW(run.statement("M = N * S"), RunStopped);
  EXPECT_EQ(mc.out.bytes(), "*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) +
                                "\r\n  in TEDORI at M = N * S\r\n"
                                "  in MAIN PROGRAM at CALL TEDORI(A, B, Y, N)\r\n");
}

TEST(KeyboardInterrupt, ARecordBeingWrittenIsFinishedFirst) {
  MemoryConsole mc("", /*terminal=*/true);
  tbk::Run run(mc.console);
  run.statement("PRINT title");
  mc.interrupt = true;  // as if it came during the write below
  try {
    run.print_line({"whole line"});
    ADD_FAILURE() << "the interrupt was not acted on";
  } catch (const RunStopped& stopped) {
    EXPECT_EQ(stopped.status, kExitInterrupted);
  }
  EXPECT_EQ(mc.out.bytes(), "whole line\r\n*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) +
                                "\r\n  in MAIN PROGRAM at PRINT title\r\n");
}

TEST(TestedRead, UndefinedValuesAreNamedByLetterOrElement) {
  MemoryConsole mc("");
  tbk::Run run(mc.console);
  Var c('C');
  Array100 z('Z');
  z(3).set(7);
  EXPECT_EQ(run.use(z, 3), 7);
  run.statement("M = M + Z(K)");
  EXPECT_THROW(run.use(z, 100), RunStopped);
  EXPECT_EQ(mc.out.bytes(), "*ERR* UV-05 100" + std::string(texts::kStopUnsetElement.sjis) +
                                ": Z(100)\r\n  in MAIN PROGRAM at M = M + Z(K)\r\n");

  MemoryConsole mc2("");
  tbk::Run run2(mc2.console);
  EXPECT_THROW(run2.use(c), RunStopped);
  EXPECT_EQ(mc2.out.bytes(), "*ERR* UV-05 " + std::string(texts::kStopUnsetVariable.sjis) +
                                 ": C\r\n  in MAIN PROGRAM at (start)\r\n");
}

}  // namespace
}  // namespace tbk

namespace tbk {
namespace {

TEST(ReadIntoTarget, StoresLeavesUnchangedOrStopsWithNothingStored) {
  testkit::MemoryConsole mc("850\n,\n/\n12x\n");
  tbk::Run run(mc.console);
  Var a('A');
  Var b('B');
  Var c('C');
  run.read(a);
  EXPECT_TRUE(a.defined());
  EXPECT_EQ(a.value(), 850);
  run.read(b);
  EXPECT_FALSE(b.defined()) << "a null value leaves the target undefined";
  // Reads into a again, which already holds 850, so that being left alone can be told from being
  // cleared.
  run.read(a);
  EXPECT_EQ(a.value(), 850) << "a slash leaves the target as it was";
  EXPECT_THROW(run.read(c), RunStopped);
  EXPECT_FALSE(c.defined()) << "a stopped read stores nothing";
}

}  // namespace
}  // namespace tbk

// At a console of its own (as after a file dropped on the program), with the
// answers from a file: each line an answer was read from, after its
// question; at the normal end, one line when the file holds answers past
// the fifteenth; and after 計算できません and a whole report, the sentence
// that the result holds. Anywhere else every byte is as before.
namespace tbk {
namespace {

// The lines of `bytes`, each with its CR LF.
std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", from);
    out.push_back(bytes.substr(from, end + 2 - from));
    from = end + 2;
  }
  return out;
}

std::string run_out(const std::string& input, const OwnConsole& own) {
  testkit::MemoryConsole mc(input);
  (void)run_program(mc.console, platform::Encoding::kShiftJis, {}, own);
  return mc.out.bytes();
}

// The plain output of `input` with `shown[i]` after the record of the i-th
// question (the wage, the hours, the fare, then the twelve months), and
// `after` at the end.
std::string with_answers_shown(const std::string& input, const std::vector<std::string>& shown,
                               const std::string& after = "") {
  const std::vector<std::string> plain = records(run_out(input, {}));
  // The records of the questions: 2, 3 and 4, then 8 to 19.
  std::vector<std::size_t> questions = {2, 3, 4};
  for (std::size_t k = 8; k < 20; ++k) questions.push_back(k);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    out += plain[i];
    if (next < shown.size() && next < questions.size() && i == questions[next]) {
      out += shown[next++] + "\r\n";
    }
  }
  return out + after;
}

const OwnConsole kDropped{.answers_from_file = true, .says_result_holds = true};

TEST(OwnConsole, AnswersFromAFileAreShownAfterTheirQuestions) {
  const std::string unread = std::string(texts::kUnreadAnswers.sjis) + "\r\n";
  std::vector<std::string> fifteen = {"850", "5", "200"};
  for (int k = 0; k < 12; ++k) fifteen.emplace_back("100000");
  std::vector<std::string> spaced = fifteen;
  spaced[1] = "  5";
  spaced[2] = "200,300";
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> shown;
    std::string after;
  } cases[] = {
      {"fifteen answers", kFullYear, fifteen, ""},
      {"blank lines are passed over and not shown",
       "850\n\n \t\n  5\n200,300\n" + kFullYear.substr(kFullYear.find("100000")), spaced, ""},
      // Blank lines, blanks and a CR LF after the last answer are no answers.
      {"blank lines after the last", kFullYear + "\n  \n\t\r\n\n", fifteen, ""},
      {"a sixteenth answer", kFullYear + "999\n", fifteen, unread},
      {"a sixteenth after blank lines, and more", kFullYear + "\n\n 999\n1\n2", fifteen, unread},
      {"a null value is an answer", kFullYear + ",\n", fifteen, unread},
      // After the 0x1A that ends the input nothing is read.
      {"an answer after Ctrl-Z", kFullYear + "\x1A" + "999\n", fifteen, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_out(c.input, kDropped), with_answers_shown(c.input, c.shown, c.after)) << c.name;
    // Elsewhere the answers are not shown, nor are those left over.
    EXPECT_EQ(run_out(c.input, {.says_result_holds = true}), run_out(c.input, {})) << c.name;
  }
}

TEST(OwnConsole, ALineThatStopsTheRunIsShownBeforeTheDiagnostic) {
  const struct {
    const char* name;
    std::string input;
    std::string shown;  // after the hours' question
  } cases[] = {
      {"not a number", "850\n5x\n200\n", "5x"},
      {"control bytes as a console shows them", "850\n5\x01\x7F\x1B\n", "5^A^?^["},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> plain = records(run_out(c.input, {}));
    const std::vector<std::string> dropped = records(run_out(c.input, kDropped));
    ASSERT_EQ(dropped.size(), plain.size() + 2) << c.name;  // 850, then the bad line
    EXPECT_EQ(dropped[3], "850\r\n") << c.name;
    EXPECT_EQ(dropped[5], c.shown + "\r\n") << c.name;
    EXPECT_EQ(dropped[6].substr(0, 5), "*ERR*") << c.name;
  }
  // The end of the input shows nothing, and nothing is said of answers left.
  const std::string cut = "850\n5\n";
  EXPECT_EQ(run_out(cut, kDropped), with_answers_shown(cut, {"850", "5"}));
}

TEST(OwnConsole, AWholeReportAfterCannotComputeSaysTheResultHolds) {
  std::string high_wage = "100000\n100000\n200\n";
  for (int k = 0; k < 12; ++k) high_wage += "0\n";
  const std::string holds = std::string(texts::kDetailCutShort1.sjis) + "\r\n" +
                            std::string(texts::kDetailCutShort2.sjis) + "\r\n";
  const std::string plain = run_out(high_wage, {});
  ASSERT_NE(plain.find(texts::kCannotCompute.sjis), std::string::npos);
  const std::string typed = run_out(high_wage, {.says_result_holds = true});
  // After the report's closing note, the last line.
  EXPECT_EQ(typed, plain + holds);
  // With the answers from a file, before what is said of answers left.
  const std::vector<std::string> zeros = {"100000", "100000", "200", "0", "0", "0", "0", "0",
                                          "0",      "0",      "0",   "0", "0", "0", "0"};
  EXPECT_EQ(run_out(high_wage + "5\n", kDropped),
            with_answers_shown(high_wage, zeros,
                               holds + std::string(texts::kUnreadAnswers.sjis) + "\r\n"));
  // A full table, or a run that stops at a month beyond the table, says nothing.
  EXPECT_EQ(run_out(kFullYear, {.says_result_holds = true}), run_out(kFullYear, {}));
  std::string beyond = "100000\n100000\n200\n5000000\n";
  for (int k = 0; k < 11; ++k) beyond += "0\n";
  EXPECT_EQ(run_out(beyond, {.says_result_holds = true}), run_out(beyond, {}));
  // With --detail the 内訳 says it in its own block, and only there.
  testkit::MemoryConsole mc(high_wage);
  (void)run_program(mc.console, platform::Encoding::kShiftJis, {.shown = true},
                    {.says_result_holds = true});
  const std::string& out = mc.out.bytes();
  const std::size_t block = out.find(texts::kDetailOpen.sjis);
  ASSERT_NE(block, std::string::npos);
  const std::size_t said = out.find(holds);
  EXPECT_NE(said, std::string::npos);
  EXPECT_GT(said, block);
  EXPECT_EQ(out.find(holds, said + 1), std::string::npos);
}

}  // namespace
}  // namespace tbk
