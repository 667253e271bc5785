// The Windows layer in-process: what the console shows for the program's
// bytes, typed characters as code page 932 bytes, the console read kept
// waiting across Ctrl-C, Ctrl-Z at the console, the control events, the
// failure texts, and raw bytes to files and pipes.
#include "platform/win32_console.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/texts.h"
#include "estimator/driver.h"
#include "testkit/memory_console.h"
#include "testkit/transcript.h"

namespace tbk::platform::win32 {
namespace {

// UTF-8 to UTF-16 by the system's UTF-8 converter: a reading independent of
// the code page 932 table under test.
std::wstring wide(std::u8string_view utf8) {
  // One UTF-16 unit per UTF-8 byte is room enough: three bytes make one unit and four make two.
  // The length is passed explicitly, so no terminator is counted.
  std::wstring out(utf8.size(), L'\0');
  // MB_ERR_INVALID_CHARS makes malformed UTF-8 return 0 instead of a replacement character, which
  // the check below turns into a failure.
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(utf8.data()),
                          static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()));
  EXPECT_GT(n, 0) << "not UTF-8";
  out.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return out;
}

// Code units as hex, so a failed comparison shows what the console got.
std::string units(std::wstring_view text) {
  std::string s;
  char hex[8];
  for (const wchar_t c : text) {
    std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(c));
    s += hex;
  }
  return s;
}

TEST(Win32ConsoleText, EveryTextShowsAsItsReading) {
  for (const texts::Text* text : texts::kAll) {
    const std::string record = std::string(text->sjis) + "\r\n";
    const std::wstring shown = console_text(record, Encoding::kShiftJis);
    const std::wstring reading = wide(text->reading) + L"\r\n";
    EXPECT_EQ(units(shown), units(reading)) << reinterpret_cast<const char*>(text->reading);
  }
}

TEST(Win32ConsoleText, BytesThatAreNoCharacterShowAsReplacementAndKeepTheLineEnd) {
  // 255 letters and a lead byte fill 256 bytes, so the character's second byte falls after the
  // break. The lead byte alone shows as U+FFFD and the orphaned 0x67 as the letter g; the intact
  // pair 0x83 0x8B after it is still read correctly.
  const std::string lead_at_break = std::string(255, 'a') + "\x83";
  // The table fixes two rules. One broken character gives one U+FFFD, even when two bytes of a
  // UTF-8 sequence are there (E6 9C). The byte that broke it off is kept, so a CR, a blank or,
  // after 0x89 read as UTF-8, the ~ of 0x7E stays visible.
  const struct {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::wstring shown;
  } cases[] = {
      {"ASCII", "850\r\n", Encoding::kShiftJis, L"850\r\n"},
      {"nothing", "", Encoding::kShiftJis, L""},
      {"a lead byte alone before the line end", "\x83\r\n", Encoding::kShiftJis, L"\xFFFD\r\n"},
      {"a lead byte before a blank", "\x83 A\r\n", Encoding::kShiftJis, L"\xFFFD A\r\n"},
      {"a lead byte at the end of the write", "A\x83", Encoding::kShiftJis, L"A\xFFFD"},
      {"a record cut at 256 bytes inside a character, and its rest",
       lead_at_break + "\r\n\x67\x83\x8B\r\n", Encoding::kShiftJis,
       std::wstring(255, L'a') + L"\xFFFD\r\ng\x30EB\r\n"},
      {"half-width katakana", "\xB1\xDD\r\n", Encoding::kShiftJis, L"\xFF71\xFF9D\r\n"},
      {"a diagnostic and its traceback in one write", "*ERR* IO-09 x\r\n  in MAIN PROGRAM\r\n",
       Encoding::kShiftJis, L"*ERR* IO-09 x\r\n  in MAIN PROGRAM\r\n"},
      {"a lone CR is a byte of the line", "a\rb\r\n", Encoding::kShiftJis, L"a\rb\r\n"},
      {"UTF-8", "\xE6\x9C\x88\xE5\x86\x86\r\n", Encoding::kUtf8, L"\x6708\x5186\r\n"},
      {"UTF-8 cut before the line end", "a\xE6\x9C\r\nb\r\n", Encoding::kUtf8, L"a\xFFFD\r\nb\r\n"},
      {"Shift_JIS bytes read as UTF-8", "\x89\x7E\r\n", Encoding::kUtf8, L"\xFFFD~\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(units(console_text(c.bytes, c.encoding)), units(c.shown)) << c.name;
  }
}

TEST(Win32TypedText, CharactersBecomeCodePage932BytesWithoutBestFit) {
  // A best-fit conversion would turn superscript two into a plain 2, and the typed line would pass
  // as the number 22. Here a character without a code becomes a question mark: one for a surrogate
  // pair, and one for each surrogate without a partner, as when two stand in the wrong order.
  const struct {
    const char* name;
    std::wstring typed;
    std::string bytes;
  } cases[] = {
      {"a line", L"850\r\n", "850\r\n"},
      {"superscript two is no digit", L"2\x00B2\r\n", "2?\r\n"},
      {"full-width digits", L"\xFF18\xFF15\xFF10", "\x82\x57\x82\x54\x82\x4F"},
      {"Ctrl-Z stays in the line", L"850\x1A\r\n", "850\x1A\r\n"},
      {"a letter code page 932 lacks", L"\x00E9", "?"},
      {"kanji", L"\x6708", "\x8C\x8E"},
      {"a character beyond U+FFFF is one character", L"\xD840\xDC0B!", "?!"},
      {"a surrogate alone", L"\xDC0B\xD840", "??"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_code_page(c.typed, 932), c.bytes) << c.name;
  }
  EXPECT_EQ(to_code_page(L"\x6708", CP_UTF8), "\xE6\x9C\x88");
}

TEST(Win32Failure, MessagesLoseTheirFinalPeriodAndLineEnd) {
  // Trailing blanks and line ends go first, then a single period, ASCII or the ideographic U+3002.
  // Two periods therefore leave one, and the period inside 1.0 stays because it is not at the end.
  const struct {
    std::wstring message;
    std::wstring trimmed;
  } cases[] = {
      {L"Access is denied.\r\n", L"Access is denied"},
      {L"The pipe has been ended.  \r\n", L"The pipe has been ended"},
      {L"\x30A2\x30AF\x30BB\x30B9\x3002\r\n", L"\x30A2\x30AF\x30BB\x30B9"},
      {L"No period\r\n", L"No period"},
      {L"Version 1.0", L"Version 1.0"},
      {L"Two.. ", L"Two."},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(units(trim_message(c.message)), units(c.trimmed)) << units(c.message);
  }
}

TEST(Win32Failure, SystemTextsAreTrimmedInTheOutputEncoding) {
  // The system's wording depends on its language, so only the form is checked: not empty, one
  // line, no period or blank at the end.
  for (const DWORD error : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_BROKEN_PIPE},
                            DWORD{ERROR_NO_DATA}, DWORD{ERROR_DISK_FULL}}) {
    for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
      const std::string text = failure_text(error, encoding);
      ASSERT_FALSE(text.empty()) << error;
      EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
      EXPECT_NE(text.back(), '.') << text;
      EXPECT_NE(text.back(), ' ') << text;
      EXPECT_NE(text.rfind("error ", 0), 0u) << "no system text for " << error;
    }
  }
  // A number for which the system has no message comes back as its decimal value, 0x7FFFFFF0 being
  // 2147483632.
  EXPECT_EQ(failure_text(0x7FFFFFF0, Encoding::kShiftJis), "error 2147483632");
}

// The command line comes as UTF-16 and reaches the program as UTF-8: every
// character whole, one outside the basic plane too; an unpaired surrogate,
// which no path can hold, becomes U+FFFD.
TEST(Win32Arguments, UnicodeArgumentsReachTheProgramAsUtf8) {
  const wchar_t* argv[] = {L"torubaniku.exe", L"C:\\\u65E5\u672C\u8A9E\\\u7B54\u3048.txt",
                           L"\U0001F600",
                           (L"a\xD800"
                            L"b"),
                           L""};
  const std::vector<std::string> arguments = utf8_arguments(5, argv);
  ASSERT_EQ(arguments.size(), 5u);
  EXPECT_EQ(arguments[0], "torubaniku.exe");
  EXPECT_EQ(arguments[1], "C:\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\\xE7\xAD\x94\xE3\x81\x88.txt");
  EXPECT_EQ(arguments[2], "\xF0\x9F\x98\x80");
  EXPECT_EQ(arguments[3], "a\xEF\xBF\xBD"
                          "b");
  EXPECT_EQ(arguments[4], "");
  EXPECT_EQ(from_utf8(arguments[1]), argv[1]);
  EXPECT_EQ(from_utf8(arguments[2]), argv[2]);
}

TEST(Win32Arguments, ErrorsOfOpeningAFileHaveTheirReason) {
  const struct {
    DWORD error;
    OpenFailure failure;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, OpenFailure::kNotFound},
      {ERROR_PATH_NOT_FOUND, OpenFailure::kNotFound},
      {ERROR_INVALID_NAME, OpenFailure::kNotFound},
      {ERROR_INVALID_DRIVE, OpenFailure::kNotFound},
      {ERROR_BAD_NETPATH, OpenFailure::kNotFound},
      {ERROR_ACCESS_DENIED, OpenFailure::kNoPermission},
      {ERROR_SHARING_VIOLATION, OpenFailure::kOther},
      {ERROR_NOT_READY, OpenFailure::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(open_failure_of(c.error), c.failure) << c.error;
}

// On a real console (support/drivers/wine_console.sh runs this in wine's console; a
// test run without one skips it): the title is the program's while the run
// lasts, and the one before comes back.
TEST(Win32ConsoleTitle, NamesTheConsoleAndPutsItsTitleBack) {
  wchar_t title[256];
  SetLastError(ERROR_SUCCESS);
  if (GetConsoleTitleW(title, 256) == 0 && GetLastError() != ERROR_SUCCESS) {
    GTEST_SKIP() << "no console";
  }
  ASSERT_NE(SetConsoleTitleW(L"before the run"), 0);
  ConsoleTitle console_title;
  ASSERT_TRUE(console_title.set(texts::kTitle.sjis));
  ASSERT_GT(GetConsoleTitleW(title, 256), 0u);
  EXPECT_EQ(std::wstring(title), wide(texts::kTitle.reading));
  console_title.put_back();
  ASSERT_GT(GetConsoleTitleW(title, 256), 0u);
  EXPECT_EQ(std::wstring(title), L"before the run");
  // Once only: a second put_back leaves a title set since alone.
  ASSERT_NE(SetConsoleTitleW(L"later"), 0);
  console_title.put_back();
  ASSERT_GT(GetConsoleTitleW(title, 256), 0u);
  EXPECT_EQ(std::wstring(title), L"later");
  EXPECT_FALSE(ConsoleTitle().set(""));
}

TEST(Win32ControlEvents, CtrlCAndCtrlBreakSetTheInterruptAndNothingElseDoes) {
  // FALSE tells Windows that the event was not handled, so the next handler or the default action
  // still applies to closing, logging off and shutting down.
  const struct {
    DWORD event;
    BOOL handled;
  } cases[] = {
      {CTRL_C_EVENT, TRUE},       {CTRL_BREAK_EVENT, TRUE},     {CTRL_CLOSE_EVENT, FALSE},
      {CTRL_LOGOFF_EVENT, FALSE}, {CTRL_SHUTDOWN_EVENT, FALSE},
  };
  for (const auto& c : cases) {
    InterruptFlag interrupt{false};
    EXPECT_EQ(on_console_event(c.event, interrupt), c.handled) << c.event;
    EXPECT_EQ(interrupt.load(), c.handled == TRUE) << c.event;
  }
}

// ---- The console read, with a fake ReadConsoleW ----

// Hands out its reads in turn: a typed text, or a result without one. Past
// the script the console has no more input.
struct FakeConsole {
  struct Step {
    std::wstring typed;
    ConsoleRead result;
  };
  std::deque<Step> steps;
  // Called just before a read cut short returns, standing in for the control handler that sets the
  // interrupt while the read is pending.
  std::function<void()> on_abort;
  int reads = 0;

  void type(std::wstring text) {
    steps.push_back({text, {true, static_cast<DWORD>(text.size()), ERROR_SUCCESS}});
  }
  // ok is a parameter because a read cut short may be reported as success or as failure; the error
  // code is what marks it.
  void abort(bool ok) { steps.push_back({L"", {ok, 0, ERROR_OPERATION_ABORTED}}); }
  void fail(DWORD error) { steps.push_back({L"", {false, 0, error}}); }

  // The returned function keeps a pointer to this object, so the fake must outlive the
  // ConsoleInput built on it.
  ReadConsoleFn fn() {
    return [this](wchar_t* buffer, DWORD capacity) {
      ++reads;
      // Success with no characters and no error means the end of the input, as opposed to the same
      // count with ERROR_OPERATION_ABORTED.
      if (steps.empty()) return ConsoleRead{true, 0, ERROR_SUCCESS};
      Step step = steps.front();
      steps.pop_front();
      EXPECT_LE(step.typed.size(), capacity);
      step.typed.copy(buffer, step.typed.size());
      if (step.result.error == ERROR_OPERATION_ABORTED && on_abort) on_abort();
      return step.result;
    };
  }
};

struct RunResult {
  int status;
  std::string out;
};

RunResult run_at_console(FakeConsole& fake, InterruptFlag& interrupt) {
  // The real console reader and the whole program run here; just the read function and the two
  // outputs are fakes. The caller owns the interrupt flag, so a test can set it in the middle of a
  // read.
  ConsoleInput in(fake.fn(), Encoding::kShiftJis);
  testkit::MemoryOutput out(/*terminal=*/true);
  testkit::MemoryOutput err(/*terminal=*/true);
  Console console{in, out, err, interrupt};
  const int status = run_program(console);
  return {status, out.bytes()};
}

std::string up_to_wage_prompt() {
  const std::string all = testkit::dialogue(0);
  return all.substr(0, all.find(std::string(texts::kPromptHours.sjis)));
}

std::string up_to_hours_prompt() {
  const std::string all = testkit::dialogue(0);
  return all.substr(0, all.find(std::string(texts::kPromptFare.sjis)));
}

// The diagnostic of a stop at a read of the main program.
std::string stop_at(const char* code, const texts::Text& message, const char* detail,
                    const char* read) {
  std::string line = std::string("*ERR* ") + code + " " + std::string(message.sjis);
  // An empty detail leaves out the colon as well; the pointer itself must not be null, since its
  // first character is read.
  if (*detail != '\0') line += std::string(": ") + detail;
  return line + "\r\n  in MAIN PROGRAM at " + read + "\r\n";
}
const std::string kEndAtA = stop_at("IO-09", texts::kStopReadFailed, "end of file", "READ A");
const std::string kNotWholeAtA = stop_at("IO-07", texts::kStopNotWholeNumber, "", "READ A");

TEST(Win32ConsoleInput, ALineHoldingCtrlZIsTheEndOfTheInput) {
  // The last text is split in two because a hex escape takes every hex digit that follows: \x1A50
  // would be a single character.
  for (const std::wstring typed : {L"\x1A\r\n", L"850\x1A\r\n",
                                   L"8\x1A"
                                   L"50\r\n"}) {
    FakeConsole fake;
    fake.type(typed);
    // This line has to stay unread: were the input to go on after Ctrl-Z, 5 would be taken as the
    // wage and READ A would not report the end of file. The digits typed before Ctrl-Z are dropped
    // as well.
    fake.type(L"5\r\n");
    InterruptFlag interrupt{false};
    const RunResult r = run_at_console(fake, interrupt);
    EXPECT_EQ(r.status, kExitStopped) << units(typed);
    EXPECT_EQ(r.out, up_to_wage_prompt() + kEndAtA) << units(typed);
  }
}

TEST(Win32ConsoleInput, AReadCutShortByCtrlCKeepsWaitingAndTheRunStopsAfterIt) {
  // ERROR_OPERATION_ABORTED has to mean keep waiting whether the call claims success or not; taken
  // at face value, success with zero characters would look like the end of the input.
  for (const bool ok : {false, true}) {
    FakeConsole fake;
    InterruptFlag interrupt{false};
    fake.on_abort = [&] { interrupt = true; };
    fake.abort(ok);
    fake.abort(ok);
    fake.type(L"850\r\n");
    fake.type(L"5\r\n");
    const RunResult r = run_at_console(fake, interrupt);
    EXPECT_EQ(r.status, kExitInterrupted);
    EXPECT_EQ(r.out, up_to_wage_prompt() + stop_at("KO-05", texts::kStopInterrupt, "", "READ A"));
    EXPECT_EQ(fake.reads, 3) << "two reads cut short, then the wage; the hours are never read";
  }
}

TEST(Win32ConsoleInput, TypedLinesReachTheReaderAsCodePage932Bytes) {
  const struct {
    const char* name;
    std::wstring typed;
    int status;
    std::string tail;
  } cases[] = {
      {"a plain line", L"850\r\n", kExitStopped,
       up_to_hours_prompt() + stop_at("IO-09", texts::kStopReadFailed, "end of file", "READ B")},
      {"2 and superscript two", L"2\x00B2\r\n", kExitStopped, up_to_wage_prompt() + kNotWholeAtA},
      {"full-width digits", L"\xFF18\xFF15\xFF10\r\n", kExitStopped,
       up_to_wage_prompt() + kNotWholeAtA},
  };
  for (const auto& c : cases) {
    FakeConsole fake;
    fake.type(c.typed);
    InterruptFlag interrupt{false};
    const RunResult r = run_at_console(fake, interrupt);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.tail) << c.name;
  }
}

// Reads until a call returns no bytes, which means either the end or a failure; failure then holds
// what that last call reported, null at a plain end.
std::string read_all(ConsoleInput& in, std::size_t capacity, const char** failure) {
  std::string bytes;
  std::vector<char> buffer(capacity);
  for (;;) {
    const IoResult r = in.read(buffer.data(), capacity);
    *failure = r.failure;
    if (r.bytes == 0) return bytes;
    bytes.append(buffer.data(), r.bytes);
  }
}

TEST(Win32ConsoleInput, NothingTypedIsLostBetweenReads) {
  FakeConsole fake;
  fake.type(L"1\xD840");  // a pair cut by the end of one console read
  fake.type(L"\xDC0B\r\n");
  fake.type(L"\x6708\x6708\r\n");
  ConsoleInput in(fake.fn(), Encoding::kShiftJis);
  const char* failure = nullptr;
  // A capacity of 1 makes each two-byte character leave in two reads, so the unsent byte must be
  // kept. The high surrogate must be kept too, until its partner arrives with the next console
  // read; converted apart, the two halves would give two question marks.
  EXPECT_EQ(read_all(in, 1, &failure), "1?\r\n\x8C\x8E\x8C\x8E\r\n");
  EXPECT_EQ(failure, nullptr);
}

TEST(Win32ConsoleInput, AFailedConsoleReadCarriesTheSystemText) {
  FakeConsole fake;
  fake.type(L"850\r\n");
  fake.fail(ERROR_INVALID_HANDLE);
  ConsoleInput in(fake.fn(), Encoding::kShiftJis);
  const char* failure = nullptr;
  EXPECT_EQ(read_all(in, 64, &failure), "850\r\n");
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(std::string(failure), failure_text(ERROR_INVALID_HANDLE, Encoding::kShiftJis));
}

// ---- The console write, with a fake WriteConsoleW ----

TEST(Win32ConsoleOutput, EachWriteShowsWholeEvenWhenTheConsoleTakesLittleAtATime) {
  std::wstring shown;
  int calls = 0;
  // This console takes at most three characters per call, so the writer must go on from where the
  // last call stopped. Two calls suffice for a record of four to six characters.
  ConsoleOutput out(
      [&](const wchar_t* text, DWORD n, DWORD* written) {
        ++calls;
        *written = n < 3 ? n : 3;
        shown.append(text, *written);
        return true;
      },
      Encoding::kShiftJis);
  const std::string record = std::string(texts::kYenDesu.sjis) + "\r\n";
  const IoResult r = out.write(record.data(), record.size());
  EXPECT_EQ(r.bytes, record.size());
  EXPECT_EQ(r.failure, nullptr);
  EXPECT_EQ(units(shown), units(wide(texts::kYenDesu.reading) + L"\r\n"));
  EXPECT_EQ(calls, 2);
}

// A console that takes nothing, at once or after a first part: the write
// ends there and says how little went out, rather than claiming the whole.
TEST(Win32ConsoleOutput, AConsoleThatTakesNothingEndsTheWriteShort) {
  const std::string record = std::string(texts::kYenDesu.sjis) + "\r\n";
  // Once nothing is taken, trying again could go on forever, so the write gives up: after one call
  // when the first takes 0, after two when it takes 3. No failure text is set; the short count
  // alone tells the caller.
  for (const DWORD first : {DWORD{0}, DWORD{3}}) {
    int calls = 0;
    ConsoleOutput out(
        [&](const wchar_t*, DWORD n, DWORD* written) {
          *written = ++calls == 1 && first < n ? first : 0;
          return true;
        },
        Encoding::kShiftJis);
    const IoResult r = out.write(record.data(), record.size());
    EXPECT_LT(r.bytes, record.size()) << "first call took " << first;
    EXPECT_EQ(r.failure, nullptr) << "first call took " << first;
    EXPECT_EQ(calls, first == 0 ? 1 : 2) << "first call took " << first;
  }
}

// A console shows characters: text given in UTF-8 shows whole, also a
// character that code page 932 lacks (a path's "ü" or "😀"), whatever the
// output encoding; files and pipes keep the output encoding's bytes only.
TEST(Win32ConsoleOutput, TextGivenInUtf8ShowsEveryCharacter) {
  for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
    std::wstring shown;
    ConsoleOutput out(
        [&](const wchar_t* text, DWORD n, DWORD* written) {
          shown.append(text, n);
          *written = n;
          return true;
        },
        encoding);
    EXPECT_TRUE(out.shows_characters());
    const std::string line = reinterpret_cast<const char*>(u8"「C:\\ü\\日本語😀」\n");
    const IoResult r = out.write_utf8(line.data(), line.size());
    EXPECT_EQ(r.bytes, line.size());
    EXPECT_EQ(units(shown), units(L"\x300C"
                                  L"C:\\\xFC\\\x65E5\x672C\x8A9E\xD83D\xDE00\x300D\n"));
  }
  HandleOutput file(nullptr, Encoding::kShiftJis);
  EXPECT_FALSE(file.shows_characters());
}

TEST(Win32ConsoleOutput, AFailedConsoleWriteCarriesTheSystemText) {
  ConsoleOutput out(
      [](const wchar_t*, DWORD, DWORD*) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
      },
      Encoding::kUtf8);
  const IoResult r = out.write("850\r\n", 5);
  ASSERT_NE(r.failure, nullptr);
  EXPECT_EQ(std::string(r.failure), failure_text(ERROR_INVALID_HANDLE, Encoding::kUtf8));
}

// ---- Files and pipes ----

struct Pipe {
  // The struct does not close its ends; each test closes them itself or hands the write end to a
  // HandleOutput.
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() { EXPECT_NE(CreatePipe(&read, &write, nullptr, 0), 0); }
};

TEST(Win32Handles, APipeWhoseReaderHasGoneFailsTheWrite) {
  Pipe pipe;
  // With the only read end closed, the first write already fails, and with ERROR_NO_DATA rather
  // than ERROR_BROKEN_PIPE.
  CloseHandle(pipe.read);
  HandleOutput out(pipe.write, Encoding::kShiftJis);
  const IoResult r = out.write("850\r\n", 5);
  EXPECT_EQ(r.bytes, 0u);
  ASSERT_NE(r.failure, nullptr);
  EXPECT_EQ(std::string(r.failure), failure_text(ERROR_NO_DATA, Encoding::kShiftJis));
  EXPECT_EQ(out.close(), nullptr);
}

TEST(Win32Handles, APipeWhoseWriterHasClosedEndsTheInputAfterItsBytes) {
  Pipe pipe;
  DWORD n = 0;
  // Six bytes, the last being Ctrl-Z. In a pipe it must come through as data, whereas in a typed
  // console line it ends the input.
  ASSERT_NE(WriteFile(pipe.write, "850\r\n\x1A", 6, &n, nullptr), 0);
  CloseHandle(pipe.write);
  HandleInput in(pipe.read, Encoding::kShiftJis);
  char buffer[64];
  IoResult r = in.read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, r.bytes), "850\r\n\x1A");
  // Reading from a pipe with no writer left is an error to Windows (ERROR_BROKEN_PIPE), which the
  // reader has to report as a plain end.
  r = in.read(buffer, sizeof buffer);
  EXPECT_EQ(r.bytes, 0u);
  EXPECT_EQ(r.failure, nullptr) << r.failure;
  CloseHandle(pipe.read);
}

TEST(Win32Handles, AFileGetsTheBytesUnchanged) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameA(folder, "tbk", 0, path), 0u);
  // GetTempFileNameA has already created the file, hence CREATE_ALWAYS. The share mode of 0 means
  // that the file cannot be opened again below until out.close() has released this handle.
  const HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Bytes that a conversion could alter: a bare newline that text mode would expand, Ctrl-Z that
  // it could take as the end, a lead byte with no partner and a doubled CR.
  const std::string bytes = "a\nb\r\n\x1A\x83\r\r\n";
  HandleOutput out(file, Encoding::kShiftJis);
  EXPECT_EQ(out.write(bytes.data(), bytes.size()).bytes, bytes.size());
  EXPECT_EQ(out.close(), nullptr);

  const HANDLE back =
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(back, INVALID_HANDLE_VALUE);
  HandleInput in(back, Encoding::kShiftJis);
  char buffer[64];
  const IoResult r = in.read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, r.bytes), bytes);
  EXPECT_EQ(in.read(buffer, sizeof buffer).bytes, 0u);
  // Windows refuses to delete the file while this handle, opened without sharing, is still there.
  CloseHandle(back);
  DeleteFileA(path);
}

TEST(Win32Handles, ReadingAMissingHandleCarriesTheSystemText) {
  HandleInput in(nullptr, Encoding::kShiftJis);  // a process started without standard input
  char buffer[8];
  const IoResult r = in.read(buffer, sizeof buffer);
  EXPECT_EQ(r.bytes, 0u);
  ASSERT_NE(r.failure, nullptr);
  EXPECT_EQ(std::string(r.failure), failure_text(ERROR_INVALID_HANDLE, Encoding::kShiftJis));
}

// ---- The pause at the end of a run ----

TEST(Win32Pause, OnlyAConsoleMadeForTheProgramAloneWaits) {
  // The process count includes the program itself, so 1 means that nobody else uses the console
  // and its window would close with the program. A count of 0 stands for a failed query and must
  // not pause, so the condition is exactly 1, with both input and output at the console.
  const struct {
    const char* name;
    bool input_is_console;
    bool output_is_console;
    DWORD processes;
    bool pauses;
  } cases[] = {
      {"a console of its own, as after a double-click", true, true, 1, true},
      {"a shell's console (cmd, PowerShell)", true, true, 2, false},
      {"a shell's console through cmd /c", true, true, 3, false},
      {"the count failed", true, true, 0, false},
      {"input from a file or pipe", false, true, 1, false},
      {"output to a file or pipe", true, false, 1, false},
      {"both redirected", false, false, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pauses_at_end(c.input_is_console, c.output_is_console, c.processes), c.pauses)
        << c.name;
  }
}

TEST(Win32Pause, CtrlCCtrlBreakAndClosingTheWindowEndTheWait) {
  // Closing the window ends the wait although on_console_event does not treat it as an interrupt;
  // the two functions answer differently for that one event.
  const struct {
    DWORD event;
    bool ends;
  } cases[] = {
      {CTRL_C_EVENT, true},       {CTRL_BREAK_EVENT, true},     {CTRL_CLOSE_EVENT, true},
      {CTRL_LOGOFF_EVENT, false}, {CTRL_SHUTDOWN_EVENT, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ends_pause(c.event), c.ends) << c.event;
}

// The steps of a pause as they happen, each answering as told, on a clock
// of the test's own: each typed line comes at its time after the pause line
// (the reads wait for it), and a read past the last line fails.
struct FakePause {
  struct Line {
    ULONGLONG after_ms;  // after the pause line was shown
    bool ok = true;
    bool ctrl_z = false;
  };
  bool discard_works = true;
  bool show_works = true;
  std::deque<Line> lines;
  ULONGLONG clock = 7'000'000;  // any start: only differences count
  ULONGLONG shown_at = 0;
  std::vector<std::string> steps;
  std::wstring shown;

  PauseSteps fns() {
    return {
        [this] {
          steps.emplace_back("discard");
          return discard_works;
        },
        [this](std::wstring_view text) {
          steps.emplace_back("show");
          shown += text;
          clock += 30;  // showing takes a moment: the time counts from its end
          shown_at = clock;
          return show_works;
        },
        [this] {
          steps.emplace_back("wait");
          if (lines.empty()) return PauseRead{};
          const Line line = lines.front();
          lines.pop_front();
          clock = std::max(clock, shown_at + line.after_ms);
          return PauseRead{.ok = line.ok, .ctrl_z = line.ctrl_z};
        },
        [this] { return clock; },
    };
  }
};

TEST(Win32Pause, DropsTheTypedAheadInputThenShowsOneLineAndWaits) {
  FakePause fake;
  fake.lines = {{2000}};
  pause(fake.fns(), texts::kPauseToClose.sjis);
  EXPECT_EQ(fake.steps, (std::vector<std::string>{"discard", "show", "wait"}));
  EXPECT_EQ(units(fake.shown), units(wide(texts::kPauseToClose.reading) + L"\r\n"));
}

TEST(Win32Pause, OnlyALineTypedHalfASecondOrMoreAfterThePauseLineEndsIt) {
  const struct {
    const char* name;
    std::deque<FakePause::Line> lines;
    std::ptrdiff_t reads;  // the reads the pause took
  } cases[] = {
      {"Enter 2 s after the line", {{2000}, {3000}}, 1},
      {"Enter at 0.5 s exactly", {{500}, {3000}}, 1},
      {"Enter at 0.499 s, then at 2 s", {{499}, {2000}, {3000}}, 2},
      // A line typed ahead that the console did not drop comes at once.
      {"a line typed ahead, then Enter at 2 s", {{0}, {2000}, {3000}}, 2},
      // The second Enter of a double Enter, however soon after the answer.
      {"Enter at 0.05, 0.15 and 0.4 s, then at 2 s", {{50}, {150}, {400}, {2000}, {3000}}, 4},
      {"Ctrl-Z then Enter at 0.1 s ends it at once", {{100, true, true}, {3000}}, 1},
      {"Ctrl-Z then Enter after a dropped line", {{50}, {200, true, true}, {3000}}, 2},
      // Ctrl-C and Ctrl-Break cut the read short; the control handler ends
      // the process, and the pause does not wait again.
      {"a read cut short at 0.1 s", {{100, false}, {3000}}, 1},
      {"no more input", {}, 1},
  };
  for (const auto& c : cases) {
    FakePause fake;
    fake.lines = c.lines;
    pause(fake.fns(), texts::kPauseToClose.sjis);
    EXPECT_EQ(std::count(fake.steps.begin(), fake.steps.end(), "wait"), c.reads) << c.name;
  }
}

TEST(Win32Pause, AFailedStepEndsThePauseSilently) {
  const struct {
    const char* name;
    bool discard_works, show_works, read_works;
    std::vector<std::string> steps;
  } cases[] = {
      // The line cannot be shown: no wait for a key nobody was asked for.
      {"the line is not shown", true, false, true, {"discard", "show"}},
      {"the wait fails", true, true, false, {"discard", "show", "wait"}},
      // Only a line typed ahead might then end the wait early, and it comes
      // at once: dropped all the same.
      {"the typed-ahead input stays", false, true, true, {"discard", "show", "wait", "wait"}},
  };
  for (const auto& c : cases) {
    FakePause fake;
    fake.discard_works = c.discard_works;
    fake.show_works = c.show_works;
    if (c.discard_works) {
      fake.lines = {{2000, c.read_works}};
    } else {
      fake.lines = {{0}, {2000}};
    }
    pause(fake.fns(), texts::kPauseToClose.sjis);
    EXPECT_EQ(fake.steps, c.steps) << c.name;
    // Nothing but the line itself is shown, whatever failed.
    EXPECT_EQ(units(fake.shown), units(wide(texts::kPauseToClose.reading) + L"\r\n")) << c.name;
  }
}

}  // namespace
}  // namespace tbk::platform::win32
