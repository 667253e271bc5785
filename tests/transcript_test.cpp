// Whole dialogues run in-process: the answers in, the screen out, byte for
// byte, and the exit status.
#include "testkit/transcript.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/texts.h"
#include "estimator/driver.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"

namespace tbk::testkit {
namespace {

// Plays complete dialogues in memory and compares the screen text and exit status with expected
// values. Each test goes through run_with, which saves the input when asked, runs it once per
// encoding with run_in, checks that the two runs agree and hands back the Shift_JIS one. Expected
// output is therefore written once, in Shift_JIS, as a piece of the dialogue followed by month
// lines and a summary, or by a stop diagnostic. The order of run_with calls inside a test matters,
// because it numbers the saved input files.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// With TORUBANIKU_WRITE_INPUTS naming a folder, every input run here is also
// written there as a file of exactly its bytes, named after the test and the
// case's number within it (Transcript_Name_1.in), so the same inputs can be
// given to the built program of any platform and the outputs compared.
void write_input(const std::string& input) {
  const char* folder = std::getenv("TORUBANIKU_WRITE_INPUTS");
  if (folder == nullptr) return;
  // The counts outlive a single call and are kept per test name, so a test's first input gets 1.
  // Every call counts, repeats too: the terminal run after the seven cases of
  // WholeYearsEndNormally becomes number 8. A case inserted in the middle renumbers those after
  // it.
  static std::map<std::string, int> cases_in_test;
  // GoogleTest returns null here when no test is running, so this must be called from inside a
  // test body.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "_" + test->name();
  const std::string path =
      std::string(folder) + "/" + name + "_" + std::to_string(++cases_in_test[name]) + ".in";
  // Text mode on Windows would turn each \n into \r\n, and the file would no longer hold exactly
  // the input's bytes.
  std::ofstream file(path, std::ios::binary);
  file.write(input.data(), static_cast<std::streamsize>(input.size()));
  // A failed ASSERT leaves only this function: the test is marked as failed, but run_with still
  // goes on to play the dialogue.
  ASSERT_TRUE(file.good()) << "cannot write " << path;
}

Result run_in(const std::string& input, bool terminal, platform::Encoding encoding) {
  // A fresh console for each run, so the second encoding reads the same input from its first byte
  // again.
  MemoryConsole mc(input, terminal);
  const int status = run_program(mc.console, encoding);
  EXPECT_TRUE(mc.out.closed) << "standard output is closed at every end of the run";
  return {status, mc.out.bytes(), mc.err.bytes()};
}

// The run in Shift_JIS, checked against the same run with --utf-8: that
// writes the same text in UTF-8, byte for byte, with the same end.
Result run_with(const std::string& input, bool terminal = false) {
  write_input(input);
  const Result sjis = run_in(input, terminal, platform::Encoding::kShiftJis);
  const Result utf8 = run_in(input, terminal, platform::Encoding::kUtf8);
  // The expected side is converted from the Shift_JIS run, so a text that differs between the
  // encodings fails here even where a test checks only the returned result.
  EXPECT_EQ(utf8.out, cp932_to_utf8(sjis.out));
  EXPECT_EQ(utf8.err, cp932_to_utf8(sjis.err));
  EXPECT_EQ(utf8.status, sjis.status);
  return sjis;
}

// Lines for months 1 to count, all with the same amount. A count below 12 leaves room for
// different months to be appended by hand.
std::string months(std::int32_t each, int count = 12) {
  std::string s;
  for (int k = 1; k <= count; ++k) s += month_line(k, each);
  return s;
}

// Covers a stop raised directly in the main program, with its single traceback line. A stop inside
// TEDORI has two, so its test spells them out.
std::string stop_line(const std::string& text, const char* statement) {
  return "*ERR* " + text + "\r\n  in MAIN PROGRAM at " + statement + "\r\n";
}

TEST(Transcript, WholeYearsEndNormally) {
  // 4,120 yen a day: band 21 (86,520) and band 20 (82,400) count their days
  // in full with no fare; ten months of 21 days and two of 20 make 1,030,000.
  const std::string at_line[12] = {"86520", "86520", "86520", "86520", "86520", "86520",
                                   "86520", "86520", "86520", "86520", "82400", "82400"};
  // A day's pay of 1 yen and a fare of -171,666 yen (taken as typed): three
  // days in one month come to 3 + 3 x 343,332 = 1,029,999.
  const std::string one_short[12] = {"3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  // At 850 x 5 = 4,250 yen a day and a fare of 200 each way, a counted day leaves 3,850: 84,700 is
  // 22 such days and 111,650 is 29. Where only month 1 differs, the substr drops the first line of
  // twelve zero months and so keeps months 2 to 12.
  const struct {
    const char* name;
    std::string input;
    std::string report;
  } cases[] = {
      {"100,000 a month", answers("850", "5", "200", "100000"), months(84700) + summary(1016400)},
      {"128,059 a month", answers("850", "5", "200", "128059"), months(111650) + summary(1339800)},
      {"no transfers", answers("850", "5", "200", "0"), months(0) + summary(0)},
      {"exactly 1,030,000", answers("4120", "1", "0", at_line),
       months(86520, 10) + month_line(11, 82400) + month_line(12, 82400) + summary(1030000)},
      {"1,029,999", answers("1", "1", "-171666", one_short),
       month_line(1, 1029999) + months(0, 12).substr(month_line(1, 0).size()) + summary(1029999)},
      {"fare without a value is never read without transfers", answers("850", "5", ",", "0"),
       months(0) + summary(0)},
      {"month answered with a comma is a month without a transfer", answers("850", "5", "200", ","),
       months(0) + summary(0)},
  };
  for (const auto& c : cases) {
    const Result r = run_with(c.input);
    EXPECT_EQ(r.status, kExitNormal) << c.name;
    EXPECT_EQ(r.out, dialogue() + c.report) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
  // A terminal must receive the same bytes as a file or pipe, so the first case is repeated with
  // only that flag changed.
  EXPECT_EQ(run_with(answers("850", "5", "200", "100000"), /*terminal=*/true).out,
            dialogue() + months(84700) + summary(1016400));
}

TEST(Transcript, TakeHomeMessageComesAfterTheLastReadAndBeforeTheReport) {
  // 1,500 x 8: the table ends at 26 days. 96,000 lies in band 8.
  const Result r = run_with(answers("1500", "8", "0", "96000"));
  // The message is no stop: the run still reports all months and ends normally. A day pays 12,000
  // with no fare, so 96,000 is 8 days and twelve months make 1,152,000.
  EXPECT_EQ(r.status, kExitNormal);
  EXPECT_EQ(r.out,
            dialogue() + line(texts::kCannotCompute.sjis) + months(96000) + summary(1152000));
}

TEST(Transcript, UndefinedValuesStopTheRunNamingThem) {
  // 42,500 is 10 days of 4,250, less 10 x 400 of fare. 3,000 is below one day's pay, so the third
  // element is left unset; the stop comes when the total is added up, after the lines of months 1
  // and 2 are already out.
  const std::string three_months[12] = {"42500", "100000", "3000", "0", "0", "0",
                                        "0",     "0",      "0",    "0", "0", "0"};
  // Months without a transfer do not use the fare, so the missing value is first noticed in month
  // 4. No month line is expected before the stop, since the days are counted before the report
  // begins.
  const std::string fourth_month[12] = {"0", "0", "0", "100000", "0", "0",
                                        "0", "0", "0", "0",      "0", "0"};
  // Starts with a line end because it completes the diagnostic's own line; the innermost routine
  // comes first. With both values missing the stop names B, the left factor of the product.
  const std::string tedori_stop =
      "\r\n  in TEDORI at S = B * A\r\n  in MAIN PROGRAM at CALL TEDORI(A, B, Y, N)\r\n";
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"a month below one day's take-home pay", answers("850", "5", "200", three_months),
       dialogue() + month_line(1, 42500 - 10 * 400) + month_line(2, 84700) +
           stop_line("UV-05 3" + std::string(texts::kStopUnsetElement.sjis) + ": Z(3)",
                     "M = M + Z(K)")},
      {"hourly wage without a value", answers(",", "5", "200", "100000"),
       dialogue() + "*ERR* UV-05 " + std::string(texts::kStopUnsetVariable.sjis) + ": A" +
           tedori_stop},
      {"hours without a value", answers("850", "/", "200", "100000"),
       dialogue() + "*ERR* UV-05 " + std::string(texts::kStopUnsetVariable.sjis) + ": B" +
           tedori_stop},
      {"neither wage nor hours", answers(",", ",", "200", "100000"),
       dialogue() + "*ERR* UV-05 " + std::string(texts::kStopUnsetVariable.sjis) + ": B" +
           tedori_stop},
      {"fare without a value, first read in month 4", answers("850", "5", ",", fourth_month),
       dialogue() + stop_line("UV-05 " + std::string(texts::kStopUnsetVariable.sjis) + ": C",
                              "P = days counted for fare C")},
  };
  for (const auto& c : cases) {
    const Result r = run_with(c.input);
    EXPECT_EQ(r.status, kExitStopped) << c.name;
    // The diagnostic is expected on standard output, following whatever was already written. A
    // missing value stops the run only where it is used, so the whole dialogue comes first.
    EXPECT_EQ(r.out, c.expected) << c.name;
  }
}

// Each expected screen ends with the prompt of the read that failed. For the first three questions
// the dialogue is cut just before the next prompt; for months, the argument of dialogue counts the
// prompts shown. Five months answered thus give dialogue(6), the sixth prompt being out when the
// input ends.
TEST(Transcript, InputStopsEndTheRunAtTheirRead) {
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"input ends before the last month", "850\n5\n200\n1\n2\n3\n4\n5\n",
       dialogue(6) +
           stop_line("IO-09 " + std::string(texts::kStopReadFailed.sjis) + ": end of file",
                     "READ D(K)")},
      {"no input at all", "",
       dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptHours.sjis))) +
           stop_line("IO-09 " + std::string(texts::kStopReadFailed.sjis) + ": end of file",
                     "READ A")},
      {"a bad hours value", "850\n5.5\n",
       dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptFare.sjis))) +
           stop_line("IO-07 " + std::string(texts::kStopNotWholeNumber.sjis), "READ B")},
      {"a fare out of range", "850\n5\n99999999999\n",
       dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptTransfers.sjis))) +
           stop_line("IO-37 " + std::string(texts::kStopOutOfRange.sjis), "READ C")},
      {"a logical value for a month", "850\n5\n200\nT\n",
       dialogue(1) + stop_line("IO-11 " + std::string(texts::kStopOtherKind.sjis), "READ D(K)")},
      // Amounts typed as people write yen: read as lists they would be 1 yen.
      {"a fare of 1,200", answers("850", "5", "1,200", "100000"),
       dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptTransfers.sjis))) +
           stop_line("IO-07 " + std::string(texts::kStopThousandsSeparator.sjis), "READ C")},
      {"a wage of 1,050", answers("1,050", "5", "200", "100000"),
       dialogue(0).substr(0, dialogue(0).find(std::string(texts::kPromptHours.sjis))) +
           stop_line("IO-07 " + std::string(texts::kStopThousandsSeparator.sjis), "READ A")},
      {"a month of 100,000", answers("850", "5", "200", "100,000"),
       dialogue(1) +
           stop_line("IO-07 " + std::string(texts::kStopThousandsSeparator.sjis), "READ D(K)")},
  };
  for (const auto& c : cases) {
    const Result r = run_with(c.input);
    EXPECT_EQ(r.status, kExitStopped) << c.name;
    EXPECT_EQ(r.out, c.expected) << c.name;
  }
}

// The second number must be dropped, not kept for the next read: carried over, 128,059 would give
// month 2 a line of 111,650 instead of 0.
TEST(Transcript, TwoNumbersOnAMonthLineGiveThatMonthTheFirst) {
  std::string input = "850\n5\n200\n100000 128059\n";
  // Starts at 2 because the line with two numbers already answers month 1.
  for (int k = 2; k <= 12; ++k) input += "0\n";
  const Result r = run_with(input);
  EXPECT_EQ(r.out, dialogue() + month_line(1, 84700) +
                       months(0, 12).substr(month_line(1, 0).size()) + summary(84700));
}

}  // namespace
}  // namespace tbk::testkit
