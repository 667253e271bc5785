// End-to-end tests of the built program: the whole dialogue through pipes
// and files, failed writes and reads, the 128-byte output buffer, and the
// dialogue at a pseudo-terminal with Ctrl-C, ^Z and ^D.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "console/texts.h"
#include "testkit/iconv.h"
#include "testkit/process.h"

namespace tbk::testkit {
namespace {

using namespace std::chrono_literals;

constexpr const char* kProgram = TORUBANIKU_BINARY;

// The 12-byte field of a whole number, built here rather than by the
// program's own formatter.
std::string field(std::int32_t n) {
  const std::string digits = std::to_string(n);
  return std::string(12 - digits.size(), ' ') + digits;
}

std::string line(std::initializer_list<std::string_view> items) {
  std::string bytes;
  for (std::string_view item : items) bytes += item;
  return bytes + "\r\n";
}

// What the program shows before each of its fifteen reads, A, B, C and
// D(1) to D(12): the title and note before the wage prompt, the three notes
// before the first month prompt.
std::vector<std::string> shown_before_reads() {
  using namespace texts;
  std::vector<std::string> shown = {
      line({kTitle.sjis, kTitleNote.sjis}) + line({kNoteDigits.sjis, kNoteExample.sjis}) +
          line({kPromptWage.sjis}),
      line({kPromptHours.sjis}),
      line({kPromptFare.sjis}),
  };
  for (std::int32_t k = 1; k <= 12; ++k) {
    std::string month = line({field(k), kMonthTransfer.sjis});
    if (k == 1) {
      month = line({kPromptTransfers.sjis}) + line({kNoteZeroMonth.sjis}) +
              line({kNoteEnter.sjis}) + month;
    }
    shown.push_back(month);
  }
  return shown;
}

// The dialogue up to and including the prompt of read number `reads`
// (1 is A, 3 is C, 4 is D(1), 15 is D(12)).
std::string dialogue_through(std::size_t reads) {
  const std::vector<std::string> shown = shown_before_reads();
  std::string bytes;
  for (std::size_t i = 0; i < reads; ++i) bytes += shown.at(i);
  return bytes;
}

// The annual report for twelve equal months: the month's net income, the
// total, and the remaining amount or none once the line is passed.
std::string report(std::int32_t month, std::int32_t total, std::optional<std::int32_t> remaining) {
  using namespace texts;
  std::string bytes;
  for (std::int32_t k = 1; k <= 12; ++k) {
    bytes += line({field(k), kMonthNetIncome.sjis, kTwoBlanks.sjis, field(month), kYen.sjis});
  }
  bytes += line({kTotalIs.sjis, field(total), kYenDesu.sjis});
  bytes += remaining ? line({kRemaining.sjis, kNineBlanks.sjis, field(*remaining), kYenDesu.sjis})
                     : line({kExceeded.sjis});
  return bytes + line({kClosingNote.sjis});
}

// Input lines, each ended by a line feed.
std::string lines(std::initializer_list<std::string_view> values) {
  std::string bytes;
  for (std::string_view value : values) (bytes += value) += '\n';
  return bytes;
}

std::string year_of(std::string_view transfer) {
  std::string bytes = lines({"850", "5", "200"});
  for (int k = 1; k <= 12; ++k) bytes += lines({transfer});
  return bytes;
}

// The worked example: 850 yen an hour, 5 hours a day, a fare of 200 and
// 100,000 yen every month: 84,700 a month, 1,016,400 in all, 13,600 left.
const std::string kYearInput = year_of("100000");
const std::string kYearOutput = dialogue_through(15) + report(84700, 1016400, 13600);

const std::string kEndOfFile =
    "*ERR* IO-09 " + std::string(texts::kStopReadFailed.sjis) + ": end of file\r\n";

// The two encodings of the output: Shift_JIS by default, UTF-8 with
// --utf-8. The UTF-8 bytes expected are the Shift_JIS ones read as code page
// 932 by the C library.
struct Encoding {
  const char* name;
  bool utf8;

  Arguments arguments() const { return utf8 ? Arguments{"--utf-8"} : Arguments{}; }
  std::string operator()(const std::string& sjis) const {
    return utf8 ? cp932_to_utf8(sjis) : sjis;
  }
};
const Encoding kEncodings[] = {{"ShiftJis", false}, {"Utf8", true}};

// Each table row names itself in test output.
template <typename Case>
void print_name(const Case& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const Encoding& c, std::ostream* os) { print_name(c, os); }

std::string traceback(std::string_view statement) {
  return "  in MAIN PROGRAM at " + std::string(statement) + "\r\n";
}

// ---------------------------------------------------------------------------
// The dialogue through pipes and files: the same bytes, whichever way the
// streams are redirected.

struct DialogueCase {
  const char* name;
  std::string input;
  std::string out;
  int status;
};
void PrintTo(const DialogueCase& c, std::ostream* os) { print_name(c, os); }

const DialogueCase kDialogueCases[] = {
    {"WorkedExample", kYearInput, kYearOutput, 0},
    {"LinePassed", year_of("128059"), dialogue_through(15) + report(111650, 1339800, std::nullopt),
     0},
    // Five transfers: the sixth month's prompt is the last line before the
    // diagnostic.
    {"InputEndsBeforeMonth6",
     lines({"850", "5", "200", "100000", "100000", "100000", "100000", "100000"}),
     dialogue_through(9) + kEndOfFile + traceback("READ D(K)"), 1},
    // From a file or pipe the bytes before 0x1A are the wage; the next read
    // meets the 0x1A.
    {"CtrlZEndsRedirectedInputAfterTheValue",
     "850\x1A"
     "5\n200\n",
     dialogue_through(2) + kEndOfFile + traceback("READ B"), 1},
    // 255 bytes and a carriage return fill the line's 256 bytes: nothing
    // after them is dropped, so the carriage return is still taken off.
    {"WageLineOf255BytesThenCrLf", std::string(252, ' ') + "850\r\n" + kYearInput.substr(4),
     kYearOutput, 0},
    // The fare typed as people write yen: read as a list it would be 1, and
    // twelve transfers of 100,000 would be over the line. It stops instead.
    {"FareTypedWithAThousandsComma",
     lines({"850", "5", "1,200", "100000", "100000", "100000", "100000", "100000", "100000",
            "100000", "100000", "100000", "100000", "100000", "100000"}),
     dialogue_through(3) + "*ERR* IO-07 " + std::string(texts::kStopThousandsSeparator.sjis) +
         "\r\n" + traceback("READ C"),
     1},
};

struct Redirection {
  const char* name;
  Input in;
  Output out;
  Environment environment;
};
void PrintTo(const Redirection& c, std::ostream* os) { print_name(c, os); }

const Redirection kRedirections[] = {
    {"PipeToPipe", Input::kPipe, Output::kPipe, {}},
    {"PipeToFile", Input::kPipe, Output::kFile, {}},
    {"FileToPipe", Input::kFile, Output::kPipe, {}},
    {"FileToFile", Input::kFile, Output::kFile, {}},
    // The close of standard output fails with EINTR after it has closed it
    // (as Linux does): that is no failure, and the run ends as it would.
    {"PipeToPipeCloseInterrupted",
     Input::kPipe,
     Output::kPipe,
     {std::string("LD_PRELOAD=") + TORUBANIKU_CLOSE_INTERRUPTED}},
};

class BinaryDialogue
    : public ::testing::TestWithParam<std::tuple<DialogueCase, Redirection, Encoding>> {};

TEST_P(BinaryDialogue, WritesTheDialogueByteForByte) {
  const auto& [c, streams, encoding] = GetParam();
  const Outcome r =
      run(kProgram, c.input, streams.in, streams.out, encoding.arguments(), streams.environment);
  EXPECT_EQ(r.out, encoding(c.out));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(Redirected, BinaryDialogue,
                         ::testing::Combine(::testing::ValuesIn(kDialogueCases),
                                            ::testing::ValuesIn(kRedirections),
                                            ::testing::ValuesIn(kEncodings)),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param).name) + "_" +
                                  std::get<1>(row.param).name + "_" + std::get<2>(row.param).name;
                         });

// ---------------------------------------------------------------------------
// Failed writes: the diagnostic goes to standard error, the exit status is 1
// and no signal ends the process (SIGPIPE included). The first write is the
// first full buffer, during the wage prompt.

struct BrokenOutputCase {
  const char* name;
  Output out;
  const char* failure;
};
void PrintTo(const BrokenOutputCase& c, std::ostream* os) { print_name(c, os); }

class BinaryBrokenOutput : public ::testing::TestWithParam<BrokenOutputCase> {};

TEST_P(BinaryBrokenOutput, ReportsTheFailedWriteOnStandardError) {
  const Outcome r = run(kProgram, kYearInput, Input::kPipe, GetParam().out);
  EXPECT_EQ(r.err, std::string("*ERR* IO-09 " + std::string(texts::kStopWriteFailed.sjis) + ": ") +
                       GetParam().failure + "\r\n" + traceback("PRINT prompt for A"));
  EXPECT_EQ(r.ending, Ending::exited(1));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, BinaryBrokenOutput,
    ::testing::Values(BrokenOutputCase{"DevFull", Output::kFull, "No space left on device"},
                      BrokenOutputCase{"Closed", Output::kClosed, "Bad file descriptor"},
                      BrokenOutputCase{"ReaderGone", Output::kReaderGone, "Broken pipe"},
                      // The first block's write takes what fits below the
                      // limit; the rest of it, written next, fails.
                      BrokenOutputCase{"FileSizeLimit", Output::kLimitedFile, "File too large"}),
    [](const auto& row) { return std::string(row.param.name); });

// Failed reads: the platform's text, on standard output after the prompt.

struct BrokenInputCase {
  const char* name;
  Input in;
  const char* failure;
};
void PrintTo(const BrokenInputCase& c, std::ostream* os) { print_name(c, os); }

class BinaryBrokenInput : public ::testing::TestWithParam<BrokenInputCase> {};

TEST_P(BinaryBrokenInput, ReportsTheFailedReadAfterThePrompt) {
  const Outcome r = run(kProgram, "", GetParam().in, Output::kPipe);
  EXPECT_EQ(r.out, dialogue_through(1) + "*ERR* IO-09 " + std::string(texts::kStopReadFailed.sjis) +
                       ": " + GetParam().failure + "\r\n" + traceback("READ A"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(1));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BinaryBrokenInput,
    ::testing::Values(BrokenInputCase{"Closed", Input::kClosed, "Bad file descriptor"},
                      BrokenInputCase{"Directory", Input::kDirectory, "Is a directory"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// Output to a pipe goes in whole blocks of 128 bytes while the program runs:
// a read does not flush it; the rest comes at the end.

class BinaryBuffering : public ::testing::TestWithParam<Encoding> {};

TEST_P(BinaryBuffering, PipeOutputArrivesInBlocksOf128Bytes) {
  constexpr std::size_t kBlock = 128;
  const Encoding& encoding = GetParam();
  const std::string year_output = encoding(kYearOutput);
  Child child(kProgram, Input::kPipe, Output::kPipe, {}, encoding.arguments());

  // Title, note and wage prompt are more than one block (147 bytes in
  // Shift_JIS): one block, while the program waits for the wage.
  ASSERT_GT(encoding(dialogue_through(1)).size(), kBlock);
  ASSERT_TRUE(child.wait_for(year_output.substr(0, kBlock))) << child.out().size() << " bytes";
  child.collect_for(300ms);
  EXPECT_EQ(child.out(), year_output.substr(0, kBlock));

  // Wage, hours and fare answered: what is shown up to the first month
  // prompt, in whole blocks only.
  child.send(lines({"850", "5", "200"}));
  const std::size_t blocks = encoding(dialogue_through(4)).size() / kBlock * kBlock;
  ASSERT_GT(blocks, kBlock);
  ASSERT_TRUE(child.wait_for(year_output.substr(kBlock, blocks - kBlock)))
      << child.out().size() << " bytes";
  child.collect_for(300ms);
  EXPECT_EQ(child.out(), year_output.substr(0, blocks));

  child.send(kYearInput.substr(lines({"850", "5", "200"}).size()));
  const Outcome r = child.finish();
  EXPECT_EQ(r.out, year_output);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(0));
}

INSTANTIATE_TEST_SUITE_P(Encodings, BinaryBuffering, ::testing::ValuesIn(kEncodings),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// At a pseudo-terminal. Echo is off, so the screen holds only the program's
// own bytes.

const std::vector<std::string> kYearAnswers = [] {
  std::vector<std::string> answers = {"850\n", "5\n", "200\n"};
  for (int k = 1; k <= 12; ++k) answers.emplace_back("100000\n");
  return answers;
}();

class BinaryTerminal : public ::testing::TestWithParam<Encoding> {};

TEST_P(BinaryTerminal, ShowsEachPromptBeforeWaitingForItsAnswer) {
  const Encoding& encoding = GetParam();
  Child child(kProgram, AtTerminal{}, encoding.arguments());
  const std::vector<std::string> shown = shown_before_reads();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The answer is typed only once its prompt is on the screen: a prompt
    // held back until after the read would never come.
    ASSERT_TRUE(child.wait_for(encoding(shown[i]))) << "prompt of read " << i + 1 << "; screen:\n"
                                                    << child.out();
    EXPECT_EQ(child.out(), encoding(dialogue_through(i + 1)));
    child.send(kYearAnswers[i]);
  }
  const Outcome r = child.finish();
  EXPECT_EQ(r.out, encoding(kYearOutput));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(0));
}

INSTANTIATE_TEST_SUITE_P(Encodings, BinaryTerminal, ::testing::ValuesIn(kEncodings),
                         [](const auto& row) { return std::string(row.param.name); });

// Ctrl-C while the program waits for the wage: nothing happens until a line
// is entered; the read then completes and its outcome decides the
// diagnostic. The hours prompt never appears.
struct InterruptCase {
  const char* name;
  std::string typed;
  std::string diagnostic;
  int status;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { print_name(c, os); }

// Where the read waits: at the terminal, where ^C is typed; or on a socket
// with a receive timeout, where SIGINT comes from elsewhere and ends the
// waiting read with EINTR (SA_RESTART does not restart a read there).
struct Waiting {
  const char* name;
  bool terminal;
};
void PrintTo(const Waiting& c, std::ostream* os) { print_name(c, os); }

class BinaryInterrupt : public ::testing::TestWithParam<std::tuple<InterruptCase, Waiting>> {};

TEST_P(BinaryInterrupt, StopsOnlyOnceTheWaitingReadHasEnded) {
  const auto& [c, waiting] = GetParam();
  std::optional<Child> started;
  if (waiting.terminal) {
    started.emplace(kProgram, AtTerminal{});
  } else {
    started.emplace(kProgram, Input::kSocket, Output::kPipe);
  }
  Child& child = *started;
  // Shown while the read waits: all of it at the terminal, whole blocks of
  // 128 bytes through a pipe.
  const std::string shown =
      waiting.terminal ? dialogue_through(1) : dialogue_through(1).substr(0, 128);
  ASSERT_TRUE(child.wait_for(shown));
  // The interrupt must come while the read waits, not between the prompt
  // and the read.
  ASSERT_TRUE(child.wait_until_sleeping());
  if (waiting.terminal) {
    child.send("\x03");
  } else {
    child.interrupt();
  }
  child.collect_for(300ms);
  EXPECT_EQ(child.out(), shown);
  EXPECT_TRUE(child.running());

  child.send(c.typed);
  const Outcome r = child.finish();
  EXPECT_EQ(r.out, dialogue_through(1) + c.diagnostic + traceback("READ A"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(c.status));
}

const Waiting kWaitings[] = {{"AtTerminal", true}, {"OnSocketWithTimeout", false}};

INSTANTIATE_TEST_SUITE_P(
    Lines, BinaryInterrupt,
    ::testing::Combine(
        ::testing::Values(
            InterruptCase{"ValueEntered", "850\n",
                          "*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) + "\r\n", 130},
            // A blank line is passed over: the read goes on waiting.
            InterruptCase{"BlankLineThenValue", "\n850\n",
                          "*ERR* KO-05 " + std::string(texts::kStopInterrupt.sjis) + "\r\n", 130},
            // The read's own stop wins; the interrupt adds no second diagnostic.
            InterruptCase{"BadLine", "abc\n",
                          "*ERR* IO-07 " + std::string(texts::kStopNotWholeNumber.sjis) + "\r\n",
                          1}),
        ::testing::ValuesIn(kWaitings)),
    [](const auto& row) {
      return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    });

// The end of input typed at the terminal: a line holding ^Z anywhere (the
// bytes before it are not used), or ^D on an empty line.
struct TerminalEndCase {
  const char* name;
  std::size_t answered;  // reads answered from kYearAnswers first
  std::string typed;
  const char* statement;
};
void PrintTo(const TerminalEndCase& c, std::ostream* os) { print_name(c, os); }

class BinaryTerminalEnd : public ::testing::TestWithParam<TerminalEndCase> {};

TEST_P(BinaryTerminalEnd, EndsTheInput) {
  const TerminalEndCase& c = GetParam();
  Child child(kProgram, AtTerminal{});
  const std::vector<std::string> shown = shown_before_reads();
  for (std::size_t i = 0; i < c.answered; ++i) {
    ASSERT_TRUE(child.wait_for(shown[i])) << child.out();
    child.send(kYearAnswers[i]);
  }
  ASSERT_TRUE(child.wait_for(shown[c.answered])) << child.out();
  child.send(c.typed);
  const Outcome r = child.finish();
  EXPECT_EQ(r.out, dialogue_through(c.answered + 1) + kEndOfFile + traceback(c.statement));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(1));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BinaryTerminalEnd,
    ::testing::Values(TerminalEndCase{"CtrlZAlone", 0, "\x1A\n", "READ A"},
                      // The carriage return after it (a byte below 0x1A)
                      // leaves it the end.
                      TerminalEndCase{"CtrlZThenCrLf", 0, "\x1A\r\n", "READ A"},
                      TerminalEndCase{"CtrlZAfterValue", 0, "850\x1A\n", "READ A"},
                      TerminalEndCase{"CtrlZInsideValue", 0,
                                      "85\x1A"
                                      "0\n",
                                      "READ A"},
                      // Past byte 256, in the part of the line that is dropped.
                      TerminalEndCase{"CtrlZPastByte256", 0,
                                      "850" + std::string(253, ' ') + "\x1A\n", "READ A"},
                      TerminalEndCase{"CtrlDAtWagePrompt", 0, "\x04", "READ A"},
                      TerminalEndCase{"CtrlDAtMonthPrompt", 5, "\x04", "READ D(K)"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// The command line: help, version, arguments not understood and files that
// cannot be opened print one thing and run no dialogue, whatever waits on
// standard input.

std::string reading(const texts::Text& text) { return reinterpret_cast<const char*>(text.reading); }
std::string reading_of(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct CommandLineCase {
  const char* name;
  Arguments arguments;
  std::string out;
  std::string err;
  int status;
};
void PrintTo(const CommandLineCase& c, std::ostream* os) { print_name(c, os); }

const std::string kHelpShiftJis =
    std::string(texts::kHelpJapanese.sjis) + std::string(texts::kHelpEnglish.sjis);
const std::string kHelpUtf8 = reading(texts::kHelpJapanese) + reading(texts::kHelpEnglish);
const std::string kVersion = std::string("torubaniku ") + TORUBANIKU_VERSION + "\n";

// The Japanese line, in Shift_JIS: the program's name, the argument in 「」,
// what is wrong, and where the help is.
std::string japanese_line(std::string_view argument, const texts::Text& words) {
  return std::string("torubaniku") + std::string(texts::kQuoteOpen.sjis) + std::string(argument) +
         std::string(words.sjis) + std::string(texts::kJaSeeHelp.sjis) + "\n";
}
// The Japanese line first, then the English one.
std::string unknown_lines(std::string_view shown, std::string_view typed) {
  return japanese_line(typed, texts::kJaUnknownOption) + "torubaniku: unknown option '" +
         std::string(shown) + "' (see --help)\n";
}

const CommandLineCase kCommandLineCases[] = {
    {"Help", {"--help"}, kHelpShiftJis, "", 0},
    {"ShortHelp", {"-h"}, kHelpShiftJis, "", 0},
    {"WindowsHelp", {"/?"}, kHelpShiftJis, "", 0},
    {"WindowsShortHelp", {"/h"}, kHelpShiftJis, "", 0},
    {"QuestionMarkHelp", {"-?"}, kHelpShiftJis, "", 0},
    {"HelpInUtf8", {"--utf-8", "--help"}, kHelpUtf8, "", 0},
    {"Utf8AfterHelp", {"-h", "--utf-8"}, kHelpUtf8, "", 0},
    {"Version", {"--version"}, kVersion, "", 0},
    {"FirstOfHelpAndVersionWins", {"--version", "--help"}, kVersion, "", 0},
    // Help and version win over a file, which is then not opened.
    {"HelpBesideAFile", {"no-such-file", "--help"}, kHelpShiftJis, "", 0},
    {"UnknownOption", {"--bogus"}, "", unknown_lines("--bogus", "--bogus"), 2},
    {"UnknownInUtf8",
     {"--utf-8", "--bogus"},
     "",
     reading_of(u8"torubaniku: 「--bogus」というオプションはありません。"
                u8"使い方は「torubaniku --help」で表示されます。\n") +
         "torubaniku: unknown option '--bogus' (see --help)\n",
     2},
    {"UnknownBesideHelp", {"--help", "-x"}, "", unknown_lines("-x", "-x"), 2},
    {"UnknownBesideAFile", {"no-such-file", "-x"}, "", unknown_lines("-x", "-x"), 2},
    {"ControlBytesAreNotEchoed",
     {"-\x1B]0;x\x07\x1B[2J"},
     "",
     unknown_lines("-\\x1b]0;x\\x07\\x1b[2J", "-\\x1b]0;x\\x07\\x1b[2J"),
     2},
    // Both lines show what is not ASCII as typed.
    {"JapaneseOption",
     {"--\xE6\x99\x82"},
     "",
     unknown_lines("--\xE6\x99\x82", "--\xE6\x99\x82"),
     2},
    {"SecondFile",
     {"a", "--utf-8", "b"},
     "",
     reading_of(u8"torubaniku: 「b」は2つ目の答えのファイルです。答えのファイルは1つだけ指定"
                u8"して下さい。使い方は「torubaniku --help」で表示されます。\n") +
         "torubaniku: a second answers file 'b' (see --help)\n",
     2},
    {"StandardInputCountsAsAFile",
     {"-", "b"},
     "",
     japanese_line("b", texts::kJaSecondFile) +
         "torubaniku: a second answers file 'b' (see --help)\n",
     2},
    {"SecondFileAfterDoubleDash",
     {"a", "--", "-b"},
     "",
     japanese_line("-b", texts::kJaSecondFile) +
         "torubaniku: a second answers file '-b' (see --help)\n",
     2},
    {"MissingFile",
     {"--utf-8", "no-such-file"},
     "",
     reading_of(u8"torubaniku: 「no-such-file」という答えのファイルが見つかりません。ファイル"
                u8"の名前と場所を確かめて下さい。使い方は「torubaniku --help」で表示されます。"
                u8"\n") +
         "torubaniku: cannot open the answers file 'no-such-file': no such file\n",
     2},
    {"MissingFileAfterDoubleDash",
     {"--", "--help"},
     "",
     japanese_line("--help", texts::kJaNotFound) +
         "torubaniku: cannot open the answers file '--help': no such file\n",
     2},
    {"EmptyFileName",
     {""},
     "",
     japanese_line("", texts::kJaNotFound) +
         "torubaniku: cannot open the answers file '': no such file\n",
     2},
    {"Folder",
     {"/"},
     "",
     japanese_line("/", texts::kJaFolder) +
         "torubaniku: cannot open the answers file '/': it is a folder\n",
     2},
    {"NotAFolder",
     {"/dev/null/x"},
     "",
     japanese_line("/dev/null/x", texts::kJaNotFound) +
         "torubaniku: cannot open the answers file '/dev/null/x': no such file\n",
     2},
};

class BinaryCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(BinaryCommandLine, PrintsOneThingAndRunsNoDialogue) {
  const CommandLineCase& c = GetParam();
  for (const Output out : {Output::kPipe, Output::kFile}) {
    const Outcome r = run(kProgram, kYearInput, Input::kPipe, out, c.arguments);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.ending, Ending::exited(c.status));
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, BinaryCommandLine, ::testing::ValuesIn(kCommandLineCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// A file named on the command line is read exactly as standard input
// redirected from it: the same bytes out, the same status, and standard
// input itself is not read.

// A file in the current folder, named by a relative path, removed at the end.
class AnswersFile {
 public:
  explicit AnswersFile(std::string_view bytes)
      : name_("answers-" + std::to_string(getpid()) + ".txt") {
    std::ofstream(name_, std::ios::binary) << bytes;
  }
  AnswersFile(const AnswersFile&) = delete;
  AnswersFile& operator=(const AnswersFile&) = delete;
  ~AnswersFile() { std::remove(name_.c_str()); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

TEST(BinaryAnswersFile, IsReadAsStandardInputRedirectedFromIt) {
  const std::string inputs[] = {
      kYearInput,
      lines({"850", "5"}),                 // ends too early: IO-09
      "850\x1A\n5\n",                      // 0x1A ends a file's input
      "\r\n850\r\n5\r\n200\r\n1,200\r\n",  // CR LF, a thousands comma
      "",
      "\xEF\xBB\xBF" + kYearInput,  // a UTF-8 mark first
  };
  for (const std::string& input : inputs) {
    const AnswersFile file(input);
    for (const Encoding& encoding : kEncodings) {
      const Outcome redirected =
          run(kProgram, input, Input::kFile, Output::kPipe, encoding.arguments());
      // Options before and after the file, and the file after "--".
      Arguments before = encoding.arguments();
      before.push_back(file.name());
      Arguments after{file.name()};
      if (encoding.utf8) after.emplace_back("--utf-8");
      Arguments dashes = encoding.arguments();
      dashes.emplace_back("--");
      dashes.push_back(file.name());
      for (const Arguments& arguments : {before, after, dashes}) {
        // What waits on standard input would stop the run at once.
        const Outcome named = run(kProgram, "x\n", Input::kPipe, Output::kPipe, arguments);
        EXPECT_EQ(named.out, redirected.out) << encoding.name << " " << input;
        EXPECT_EQ(named.err, redirected.err) << encoding.name << " " << input;
        EXPECT_EQ(named.ending, redirected.ending) << encoding.name << " " << input;
      }
    }
  }
  EXPECT_EQ(run(kProgram, kYearInput, Input::kPipe, Output::kPipe, {}).out, kYearOutput);
}

// Answer files as Notepad saves them (tests/inputs/notepad): UTF-8 with or
// without its mark and Shift_JIS give the year; UTF-16 stops at the first
// read, naming its byte order. Named on the command line or redirected, and
// with a line end after the last line or without.
TEST(BinaryAnswersFile, NotepadEncodings) {
  const struct {
    const char* name;
    const char* utf16;  // null: the whole year
  } cases[] = {
      {"utf8", nullptr},        {"utf8_bom", nullptr},    {"ansi", nullptr},
      {"utf16le", "UTF-16 LE"}, {"utf16be", "UTF-16 BE"},
  };
  for (const auto& c : cases) {
    for (const char* end : {"_final", "_no_final"}) {
      const std::string path =
          std::string(TORUBANIKU_SOURCE_DIR "/tests/inputs/notepad/") + c.name + end + ".txt";
      std::ifstream file(path, std::ios::binary);
      ASSERT_TRUE(file) << path;
      const std::string bytes{std::istreambuf_iterator<char>(file), {}};
      const std::string expected = c.utf16 == nullptr
                                       ? kYearOutput
                                       : dialogue_through(1) + "*ERR* IO-07 " +
                                             std::string(texts::kStopUtf16Input.sjis) + ": " +
                                             c.utf16 + "\r\n" + traceback("READ A");
      for (const Outcome& r : {run(kProgram, "", Input::kPipe, Output::kPipe, {path}),
                               run(kProgram, bytes, Input::kFile, Output::kPipe),
                               run(kProgram, bytes, Input::kPipe, Output::kPipe)}) {
        EXPECT_EQ(r.out, expected) << path;
        EXPECT_EQ(r.err, "") << path;
        EXPECT_EQ(r.ending, Ending::exited(c.utf16 == nullptr ? 0 : 1)) << path;
      }
    }
  }
}

TEST(BinaryAnswersFile, DashIsStandardInput) {
  const Outcome r = run(kProgram, kYearInput, Input::kPipe, Output::kPipe, {"-"});
  EXPECT_EQ(r.out, kYearOutput);
  EXPECT_EQ(r.ending, Ending::exited(0));
}

TEST(BinaryAnswersFile, AFileThatMayNotBeReadStopsBeforeTheTitle) {
  const AnswersFile file(kYearInput);
  ASSERT_EQ(chmod(file.name().c_str(), 0), 0);
  // Root may read any file, so as root (as in CI) the program runs as the
  // user nobody, through util-linux's setpriv.
  const char* setpriv = "/usr/bin/setpriv";
  const bool as_root = geteuid() == 0;
  if (as_root && access(setpriv, X_OK) != 0) GTEST_SKIP() << "root, and no " << setpriv;
  const Arguments arguments =
      as_root ? Arguments{"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                          kProgram,        file.name()}
              : Arguments{file.name()};
  const Outcome r =
      run(as_root ? setpriv : kProgram, kYearInput, Input::kPipe, Output::kPipe, arguments);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, japanese_line(file.name(), texts::kJaNoPermission) +
                       "torubaniku: cannot open the answers file '" + file.name() +
                       "': permission denied\n");
  EXPECT_EQ(r.ending, Ending::exited(2));
}

// At a terminal too: the help as it is, its lines ended by LF alone.
TEST(BinaryCommandLine, HelpAtATerminal) {
  for (const Encoding& encoding : kEncodings) {
    Arguments arguments = encoding.arguments();
    arguments.emplace_back("--help");
    Child child(kProgram, AtTerminal{}, arguments);
    const Outcome r = child.finish();
    EXPECT_EQ(r.out, encoding.utf8 ? kHelpUtf8 : kHelpShiftJis) << encoding.name;
    EXPECT_EQ(r.ending, Ending::exited(0)) << encoding.name;
  }
}

// Help that cannot be written is reported, with the exit status of a
// failed run.
TEST(BinaryCommandLine, AFailedWriteOfTheHelpIsReported) {
  const struct {
    Output out;
    const char* failure;
  } cases[] = {{Output::kFull, "No space left on device"},
               {Output::kClosed, "Bad file descriptor"},
               {Output::kReaderGone, "Broken pipe"}};
  for (const auto& c : cases) {
    const Outcome r = run(kProgram, "", Input::kPipe, c.out, {"--help"});
    EXPECT_EQ(r.err, std::string("torubaniku: cannot write standard output: ") + c.failure + "\n");
    EXPECT_EQ(r.ending, Ending::exited(1)) << c.failure;
  }
}

// ---------------------------------------------------------------------------
// The plain input files (tests/inputs): the two messages whose words were
// rewritten, UV-05 for a month and the plain IO-07, are pinned by the new
// bytes of their lines, NAME.stop.out beside NAME.in; every input that ends
// with one of them has its file.

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(BinaryInputs, TheRewrittenMessagesHaveTheirCommittedBytes) {
  const std::filesystem::path folder =
      std::filesystem::path(TORUBANIKU_SOURCE_DIR) / "tests/inputs";
  const std::string month = std::string(texts::kStopUnsetElement.sjis);
  const std::string plain = "*ERR* IO-07 " + std::string(texts::kStopNotWholeNumber.sjis) + "\r\n";
  bool month_pinned = false;
  bool plain_pinned = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path input = entry.path();
    if (input.extension() != ".in") continue;
    const Outcome r = run(kProgram, file_bytes(input), Input::kPipe, Output::kPipe);
    const std::size_t at = r.out.find("*ERR* ");
    const std::string stop =
        at == std::string::npos ? "" : r.out.substr(at, r.out.find("\r\n", at) + 2 - at);
    const bool rewritten = stop == plain || (stop.starts_with("*ERR* UV-05 ") &&
                                             stop.find(month) != std::string::npos);
    std::filesystem::path expected = input;
    expected.replace_extension(".stop.out");
    EXPECT_EQ(rewritten, std::filesystem::exists(expected)) << input.filename();
    if (!rewritten || !std::filesystem::exists(expected)) continue;
    EXPECT_EQ(stop, file_bytes(expected)) << input.filename();
    (stop == plain ? plain_pinned : month_pinned) = true;
  }
  EXPECT_TRUE(month_pinned && plain_pinned) << "each message is pinned by an input";
}

// ---------------------------------------------------------------------------
// --detail: the 内訳 after the report of a run that ends normally, and
// --year with its usage errors.

struct DetailMonthRow {
  std::int32_t days, gross, fares, net;
};

// A whole number with a comma every three digits, right-aligned in a field
// of `width` bytes: 12, a number's, or 15 in the month table, one more than
// "-2,147,483,648".
std::string grouped_field(std::int32_t n, std::size_t width = 12) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > (n < 0 ? 4U : 3U);) {
    at -= 3;
    digits.insert(at, ",");
  }
  return std::string(digits.size() < width ? width - digits.size() : 0, ' ') + digits;
}

std::string detail_month_line(std::string_view first, const DetailMonthRow& m) {
  using namespace texts;
  return line({first, grouped_field(m.days, 15), kDetailDays.sjis, grouped_field(m.gross, 15),
               kYen.sjis, grouped_field(m.fares, 15), kYen.sjis, grouped_field(m.net, 15),
               kYen.sjis});
}

// The 内訳 up to the lines of the year: its first line, the twelve months,
// their totals and the gross total against 1,030,000 yen (以下), named the
// line through 2024 in the years after it.
std::string detail_months(std::string_view year_line, const std::vector<DetailMonthRow>& months,
                          bool after_2024 = true) {
  using namespace texts;
  std::string bytes = std::string(year_line) + line({kDetailHeading.sjis});
  DetailMonthRow total{0, 0, 0, 0};
  for (std::int32_t k = 1; k <= 12; ++k) {
    const DetailMonthRow& m = months.at(static_cast<std::size_t>(k - 1));
    bytes += detail_month_line(
        std::string(k < 10 ? "   " : "  ") + std::to_string(k) + std::string(kDetailMonth.sjis), m);
    total = {total.days + m.days, total.gross + m.gross, total.fares + m.fares, total.net + m.net};
  }
  bytes += detail_month_line(kDetailTotal.sjis, total);
  const Text& left = after_2024 ? kDetailGrossLeftOldLine : kDetailGrossLeft;
  const Text& over = after_2024 ? kDetailGrossOverOldLine : kDetailGrossOver;
  return bytes + (total.gross <= 1030000
                      ? line({left.sjis, grouped_field(1030000 - total.gross), kYen.sjis})
                      : line({over.sjis, grouped_field(total.gross - 1030000), kYen.sjis}));
}

std::string detail_year_line(std::string_view year, std::string_view reiwa) {
  using namespace texts;
  return line({kDetailOpen.sjis, year, kDetailEra.sjis, reiwa, kDetailClose.sjis});
}

// Lines as a user reads them, typed here in UTF-8: in Shift_JIS, each ended
// by CR LF.
std::string shown(std::initializer_list<std::string_view> utf8_lines) {
  std::string bytes;
  for (std::string_view l : utf8_lines) bytes += utf8_to_cp932(l) + "\r\n";
  return bytes;
}

// What follows the lines of a year held: what 約○日 is (at 4,250 yen a day),
// the notes of the social-insurance lines and whom each line binds.
std::string notes_after_lines(std::string_view day_pay = "4,250") {
  return shown({"「約○日」は線までの額を1日分の給料" + std::string(day_pay) +
                    "円(時給×時間)で割った日数です",
                "※社会保険の線は、勤め先から出る通勤手当も含めて見ます(上の額面には含まれません)",
                "※これからの1年の見込みの収入で見ます(2026年4月からは労働契約で決まった賃金で)",
                "どの線があてはまるかは、あなたがどれにあたるかで決まります(年齢は12月31日現在)：",
                "  〔扶養なし〕扶養に入っていない　〔19～22歳〕親などの扶養(19～22歳)",
                "  〔親など〕親などの扶養(ほかの年齢)　〔配偶者〕配偶者の扶養",
                "  〔60～74歳か障害〕60～74歳か障害のある方で家族の扶養"});
}

const std::string kTwentyHours2027 =
    shown({"従業員51人以上(10月からは36人以上)の勤め先で週20時間以上働く人は、",
           "年収にかかわらず勤め先の社会保険に入ります(2026年10月から。昼間の学生は除く)"});
const std::string kResidentTax =
    shown({"住民税も令和9年度分(2026年の収入の分)から給与所得控除の最低額が74万円になります",
           "住民税がかからない線は市区町村によって違うので、ここには載せていません"});
const std::string kSources2020 =
    shown({"2026年12月現在。国税庁タックスアンサーNo.1410,1199,1180,1191、日本年金機構"});
const std::string kSources2025 =
    shown({"2026年12月現在。国税庁タックスアンサーNo.1410,1199,1180,1191,1177、日本年金機構"});

const std::vector<DetailMonthRow> kYearMonths(12, {22, 93500, 8800, 84700});

// The lines of 2026 and 2027 for the worked example's 1,122,000 yen.
const std::string kLinesOf2026 = shown({
    "178万円以下 本人の所得税 〔扶養なし〕",
    "    線まであと658,000円・約154日",
    "136万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕",
    "    線まであと238,000円・約56日",
    "159万円以下 19-22歳の特定親族特別控除(満額の線) 〔19～22歳〕",
    "    線まであと468,000円・約110日",
    "197万円以下 19-22歳の特定親族特別控除(なくなる線) 〔19～22歳〕",
    "    線まであと848,000円・約199日",
    "130万円未満 社会保険の扶養※ 〔親など・配偶者〕",
    "    線まであと177,999円・約41日",
    "150万円未満 19-22歳の社会保険の扶養※ 〔19～22歳〕",
    "    線まであと377,999円・約88日",
    "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕",
    "    線まであと677,999円・約159日",
});

// Every month of the worked example comes to 25 hours a week or more.
const std::string kEveryMonthTwentyHours =
    shown({"週20時間以上になる月(推定)：1・2・3・4・5・6・7・8・9・10・11・12月"});

const DialogueCase kDetailCases[] = {
    // The worked example with the latest year's lines: 22 days a month,
    // 1,122,000 yen gross, over 1,030,000 although the net total is not.
    {"WorkedExample", kYearInput,
     kYearOutput + detail_months(detail_year_line("2027", "9"), kYearMonths) +
         shown({"〈2027年分の線と、額面の推定との差〉"}) + kLinesOf2026 + notes_after_lines() +
         kEveryMonthTwentyHours + kTwentyHours2027 + kResidentTax + kSources2025,
     0},
    // Months without a transfer, bands under and over the fare adjustment
    // (18 days for band 18, 19 for band 20), and 1,030,000 yen not reached.
    // 18 days of 5 hours in February are 22.5 hours a week, 19 in March 21.45.
    {"MonthsOfTheirOwn",
     lines({"850", "5", "200", "0", "80000", "85000", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
     dialogue_through(15) +
         [] {
           using namespace texts;
           std::string bytes;
           const std::int32_t z[12] = {0, 69300, 73150, 0, 0, 0, 0, 0, 0, 0, 0, 0};
           for (std::int32_t k = 1; k <= 12; ++k) {
             bytes += line(
                 {field(k), kMonthNetIncome.sjis, kTwoBlanks.sjis, field(z[k - 1]), kYen.sjis});
           }
           return bytes + line({kTotalIs.sjis, field(142450), kYenDesu.sjis}) +
                  line(
                      {kRemaining.sjis, kNineBlanks.sjis, field(1030000 - 142450), kYenDesu.sjis}) +
                  line({kClosingNote.sjis});
         }() +
         detail_months(detail_year_line("2027", "9"), {{0, 0, 0, 0},
                                                       {18, 76500, 7200, 69300},
                                                       {19, 80750, 7600, 73150},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0},
                                                       {0, 0, 0, 0}}) +
         shown({"〈2027年分の線と、額面の推定との差〉", "178万円以下 本人の所得税 〔扶養なし〕",
                "    線まであと1,622,750円・約381日",
                "136万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕",
                "    線まであと1,202,750円・約283日",
                "159万円以下 19-22歳の特定親族特別控除(満額の線) 〔19～22歳〕",
                "    線まであと1,432,750円・約337日",
                "197万円以下 19-22歳の特定親族特別控除(なくなる線) 〔19～22歳〕",
                "    線まであと1,812,750円・約426日",
                "130万円未満 社会保険の扶養※ 〔親など・配偶者〕",
                "    線まであと1,142,749円・約268日",
                "150万円未満 19-22歳の社会保険の扶養※ 〔19～22歳〕",
                "    線まであと1,342,749円・約315日",
                "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕",
                "    線まであと1,642,749円・約386日"}) +
         notes_after_lines() + shown({"週20時間以上になる月(推定)：2・3月"}) + kTwentyHours2027 +
         kResidentTax + kSources2025,
     0},
    // 10,000 yen for 8 hours: the take-home table ends at three days
    // (計算できません), and a month of one day still has its band, so the
    // 内訳 says the result holds. 8 hours in January are no 20 a week.
    {"CannotCompute",
     lines({"10000", "8", "0", "100000", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
     dialogue_through(15) + line({texts::kCannotCompute.sjis}) +
         [] {
           using namespace texts;
           std::string bytes;
           for (std::int32_t k = 1; k <= 12; ++k) {
             bytes += line({field(k), kMonthNetIncome.sjis, kTwoBlanks.sjis,
                            field(k == 1 ? 80000 : 0), kYen.sjis});
           }
           return bytes + line({kTotalIs.sjis, field(80000), kYenDesu.sjis}) +
                  line({kRemaining.sjis, kNineBlanks.sjis, field(950000), kYenDesu.sjis}) +
                  line({kClosingNote.sjis});
         }() +
         detail_months(detail_year_line("2027", "9") +
                           shown({"1日分の給料が高いので推定できる振込額に上限がありますが、",
                                  "どの月もその範囲内なので、この結果はそのまま使えます"}),
                       [] {
                         std::vector<DetailMonthRow> months(12, {0, 0, 0, 0});
                         months[0] = {1, 80000, 0, 80000};
                         return months;
                       }()) +
         shown({"〈2027年分の線と、額面の推定との差〉", "178万円以下 本人の所得税 〔扶養なし〕",
                "    線まであと1,700,000円・約21日",
                "136万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕",
                "    線まであと1,280,000円・約16日",
                "159万円以下 19-22歳の特定親族特別控除(満額の線) 〔19～22歳〕",
                "    線まであと1,510,000円・約18日",
                "197万円以下 19-22歳の特定親族特別控除(なくなる線) 〔19～22歳〕",
                "    線まであと1,890,000円・約23日",
                "130万円未満 社会保険の扶養※ 〔親など・配偶者〕",
                "    線まであと1,219,999円・約15日",
                "150万円未満 19-22歳の社会保険の扶養※ 〔19～22歳〕",
                "    線まであと1,419,999円・約17日",
                "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕",
                "    線まであと1,719,999円・約21日"}) +
         notes_after_lines("80,000") + kResidentTax + kSources2025,
     0},
    // A run that stops writes what it writes without --detail.
    {"StoppedRunHasNoDetail",
     lines({"850", "5", "200", "100000", "100000", "3000", "100000", "100000", "100000", "100000",
            "100000", "100000", "100000", "100000", "100000"}),
     [] {
       using namespace texts;
       std::string bytes = dialogue_through(15);
       for (std::int32_t k = 1; k <= 2; ++k) {
         bytes += line({field(k), kMonthNetIncome.sjis, kTwoBlanks.sjis, field(84700), kYen.sjis});
       }
       return bytes + "*ERR* UV-05 ";
     }(),
     1},
};

class BinaryDetail : public ::testing::TestWithParam<std::tuple<DialogueCase, Encoding>> {};

TEST_P(BinaryDetail, WritesTheDetailAfterTheReport) {
  const auto& [c, encoding] = GetParam();
  Arguments arguments = encoding.arguments();
  arguments.emplace_back("--detail");
  const Outcome r = run(kProgram, c.input, Input::kPipe, Output::kPipe, arguments);
  if (c.status == 0) {
    EXPECT_EQ(r.out, encoding(c.out));
  } else {
    // The stop's own lines follow; they are the same as without --detail.
    const Outcome plain = run(kProgram, c.input, Input::kPipe, Output::kPipe, encoding.arguments());
    EXPECT_EQ(r.out.substr(0, encoding(c.out).size()), encoding(c.out));
    EXPECT_EQ(r.out, plain.out);
  }
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ending, Ending::exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(Runs, BinaryDetail,
                         ::testing::Combine(::testing::ValuesIn(kDetailCases),
                                            ::testing::ValuesIn(kEncodings)),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param).name) + "_" +
                                  std::get<1>(row.param).name;
                         });

// Every year: the lines of a year held, whom each binds and how far the
// gross estimate is from it; for the year whose amounts are to be reviewed,
// that; one line for a year not known.
TEST(BinaryDetail, TheYearChosen) {
  auto through_2024 = [](std::string_view year) {
    return shown({"〈" + std::string(year) + "年分の線と、額面の推定との差〉",
                  "103万円以下 本人の所得税 〔扶養なし〕", "    92,000円超えています",
                  "103万円以下 扶養・配偶者控除の対象 〔19～22歳・親など・配偶者・60～74歳か障害〕",
                  "    92,000円超えています",
                  "130万円未満 社会保険の扶養※ 〔19～22歳・親など・配偶者〕",
                  "    線まであと177,999円・約41日",
                  "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕",
                  "    線まであと677,999円・約159日"}) +
           notes_after_lines() + kSources2020;
  };
  const struct {
    Arguments arguments;
    std::string year_line;
    bool after_2024;
    std::string lines;
  } cases[] = {
      {{"--year", "2020"}, detail_year_line("2020", "2"), false, through_2024("2020")},
      {{"--year=2024"}, detail_year_line("2024", "6"), false, through_2024("2024")},
      {{"--year", "2025"},
       detail_year_line("2025", "7"),
       true,
       shown({"〈2025年分の線と、額面の推定との差〉", "160万円以下 本人の所得税 〔扶養なし〕",
              "    線まであと478,000円・約112日",
              "123万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕",
              "    線まであと108,000円・約25日",
              "150万円以下 19-22歳の特定親族特別控除(満額の線) 〔19～22歳〕",
              "    線まであと378,000円・約88日",
              "188万円以下 19-22歳の特定親族特別控除(なくなる線) 〔19～22歳〕",
              "    線まであと758,000円・約178日",
              "130万円未満 社会保険の扶養※ 〔19～22歳・親など・配偶者〕",
              "    線まであと177,999円・約41日",
              "150万円未満 19-22歳の社会保険の扶養(10月から)※ 〔19～22歳〕",
              "    線まであと377,999円・約88日",
              "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕",
              "    線まであと677,999円・約159日"}) +
           notes_after_lines() + kSources2025},
      {{"--year", "2026"},
       detail_year_line("2026", "8"),
       true,
       shown({"〈2026年分の線と、額面の推定との差〉"}) + kLinesOf2026 + notes_after_lines() +
           kEveryMonthTwentyHours +
           shown({"従業員51人以上の勤め先で週20時間以上働く人は、",
                  "年収にかかわらず勤め先の社会保険に入ります(2026年10月から。昼間の学生は除く)"}) +
           kResidentTax + kSources2025},
      {{"--year", "2019"},
       shown({"〈内訳(2019年分)〉"}),
       false,
       shown({"〈2019年分の線は、このプログラムにはありません(2020年から2027年まで)〉"})},
      {{"--year", "2028"},
       shown({"〈内訳(2028年分)〉"}),
       true,
       shown({"〈2028年分の線は、このプログラムには載せていません〉",
              "改正後の法律に金額はありますが、見直されることになっているためです"})},
  };
  for (const auto& c : cases) {
    Arguments arguments = c.arguments;
    arguments.emplace_back("--detail");
    const Outcome r = run(kProgram, kYearInput, Input::kPipe, Output::kPipe, arguments);
    EXPECT_EQ(cp932_to_utf8(r.out),
              cp932_to_utf8(kYearOutput + detail_months(c.year_line, kYearMonths, c.after_2024) +
                            c.lines))
        << c.arguments[0];
    EXPECT_EQ(r.ending, Ending::exited(0)) << c.arguments[0];
  }
}

// Every line of the 内訳 is at most 80 columns: a byte is a column in
// Shift_JIS, and a character of two bytes takes two. The worked example, a
// table cut short (計算できません) and one whose gross pay wraps past the
// largest whole number, each in every kind of year.
TEST(BinaryDetail, NoLineIsWiderThan80Columns) {
  const std::string inputs[] = {
      kYearInput,
      file_bytes(std::filesystem::path(TORUBANIKU_SOURCE_DIR) /
                 "tests/inputs/run_cannot_compute.in"),
      file_bytes(std::filesystem::path(TORUBANIKU_SOURCE_DIR) /
                 "tests/inputs/run_wrapped_table_every_odd_band.in"),
  };
  for (const std::string& input : inputs) {
    const Outcome plain = run(kProgram, input, Input::kPipe, Output::kPipe, {});
    for (const char* year : {"2019", "2020", "2025", "2026", "2027", "2028"}) {
      const Outcome r =
          run(kProgram, input, Input::kPipe, Output::kPipe, {"--detail", "--year", year});
      ASSERT_EQ(r.out.substr(0, plain.out.size()), plain.out) << year;
      const std::string detail = r.out.substr(plain.out.size());
      ASSERT_FALSE(detail.empty()) << year;
      for (std::size_t at = 0; at < detail.size();) {
        const std::size_t end = detail.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 80U) << year << ": " << cp932_to_utf8(detail.substr(at, end - at));
        at = end + 2;
      }
    }
  }
}

// Only the day's pay, the wage times the hours, is used: 7.5 hours at 850
// yen, typed as a day's pay of 6375 yen and 1 hour, gives the same bytes as
// 1275 yen for 5 hours, with and without the 内訳, but for the hours a week
// of the 内訳's 20-hour note (none at 1 hour a day; at 5, its three lines).
TEST(BinaryDetail, TheDaysPayAsTheWageWithOneHour) {
  auto year = [](std::string_view wage, std::string_view hours) {
    std::string bytes = lines({wage, hours, "200"});
    for (const char* transfer : {"100000", "0", "120000", "60000", "100000", "125000", "100000",
                                 "100000", "0", "150000", "100000", "100000"}) {
      bytes += lines({transfer});
    }
    return bytes;
  };
  const std::string day_pay = year("6375", "1");
  const std::string wage_and_hours = year("1275", "5");
  for (const Arguments& arguments : {Arguments{}, Arguments{"--detail"}}) {
    const Outcome a = run(kProgram, day_pay, Input::kPipe, Output::kPipe, arguments);
    Outcome b = run(kProgram, wage_and_hours, Input::kPipe, Output::kPipe, arguments);
    const std::size_t note = b.out.find(utf8_to_cp932("週20時間以上になる月"));
    EXPECT_EQ(note == std::string::npos, arguments.empty());
    if (note != std::string::npos) {
      std::size_t end = note;
      for (int line_end = 0; line_end < 3; ++line_end) end = b.out.find("\r\n", end) + 2;
      b.out.erase(note, end - note);
    }
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.ending, b.ending);
  }
}

// The usage errors of --year: one line on standard error, status 2, no run.
TEST(BinaryDetail, UsageErrorsOfTheYear) {
  const std::string program = "torubaniku";
  const struct {
    Arguments arguments;
    const texts::Text& usage;
  } cases[] = {
      {{"--year", "2026"}, texts::kUsageYearWithoutDetail},
      {{"--detail", "--year"}, texts::kUsageYearValue},
      {{"--detail", "--year="}, texts::kUsageYearValue},
      {{"--detail", "--year", "R8"}, texts::kUsageYearValue},
      {{"--detail", "--year", "202"}, texts::kUsageYearValue},
      {{"--detail", "--year", "2026", "--year=2026"}, texts::kUsageYearRepeated},
  };
  for (const auto& c : cases) {
    for (const Encoding& encoding : kEncodings) {
      Arguments arguments = encoding.arguments();
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const Outcome r = run(kProgram, kYearInput, Input::kPipe, Output::kPipe, arguments);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, encoding(program + std::string(c.usage.sjis)) + "\n")
          << c.arguments.back() << " " << encoding.name;
      EXPECT_EQ(r.ending, Ending::exited(2));
    }
  }
}

}  // namespace
}  // namespace tbk::testkit
