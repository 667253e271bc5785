#include "estimator/options.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/texts.h"
#include "testkit/memory_console.h"
#include "testkit/transcript.h"

namespace tbk {
namespace {

using Action = Options::Action;
using platform::Encoding;

Options parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "torubaniku");
  return parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Options, ArgumentsChooseTheActionAndTheEncoding) {
  const struct {
    std::vector<const char*> arguments;
    Action action;
    Encoding encoding;
    const char* unknown;
  } cases[] = {
      {{}, Action::kRun, Encoding::kShiftJis, ""},
      {{"--utf-8"}, Action::kRun, Encoding::kUtf8, ""},
      {{"--utf-8", "--utf-8"}, Action::kRun, Encoding::kUtf8, ""},
      {{"--help"}, Action::kHelp, Encoding::kShiftJis, ""},
      {{"-h"}, Action::kHelp, Encoding::kShiftJis, ""},
      {{"--version"}, Action::kVersion, Encoding::kShiftJis, ""},
      {{"--utf-8", "--help"}, Action::kHelp, Encoding::kUtf8, ""},
      {{"--help", "--utf-8"}, Action::kHelp, Encoding::kUtf8, ""},
      // The first of help and version wins.
      {{"--help", "--version"}, Action::kHelp, Encoding::kShiftJis, ""},
      {{"--version", "-h"}, Action::kVersion, Encoding::kShiftJis, ""},
      {{"--version", "--utf-8", "--help"}, Action::kVersion, Encoding::kUtf8, ""},
      // An argument not understood wins, wherever it stands; the first is
      // the one named.
      {{"--help", "--bogus"}, Action::kUnknown, Encoding::kShiftJis, "--bogus"},
      {{"--version", "-x", "-y"}, Action::kUnknown, Encoding::kShiftJis, "-x"},
      {{"-x", "--help"}, Action::kUnknown, Encoding::kShiftJis, "-x"},
      // Exact names only: no abbreviation, no other spelling, no value.
      {{"--utf8"}, Action::kUnknown, Encoding::kShiftJis, "--utf8"},
      {{"--UTF-8"}, Action::kUnknown, Encoding::kShiftJis, "--UTF-8"},
      {{"--he"}, Action::kUnknown, Encoding::kShiftJis, "--he"},
      {{"--help=1"}, Action::kUnknown, Encoding::kShiftJis, "--help=1"},
      {{"-hh"}, Action::kUnknown, Encoding::kShiftJis, "-hh"},
      {{"-"}, Action::kUnknown, Encoding::kShiftJis, "-"},
      {{""}, Action::kUnknown, Encoding::kShiftJis, ""},
      {{"850"}, Action::kUnknown, Encoding::kShiftJis, "850"},
      // "--" ends the options; the program takes nothing after them.
      {{"--"}, Action::kRun, Encoding::kShiftJis, ""},
      {{"--utf-8", "--"}, Action::kRun, Encoding::kUtf8, ""},
      {{"--", "--help"}, Action::kUnknown, Encoding::kShiftJis, "--help"},
      {{"--", "--"}, Action::kUnknown, Encoding::kShiftJis, "--"},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const char* a : c.arguments) name += std::string("[") + a + "]";
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, c.action) << name;
    EXPECT_EQ(options.encoding, c.encoding) << name;
    EXPECT_EQ(options.unknown, c.unknown) << name;
  }
}

// --detail and --year: the year is four ASCII digits, given once, with
// --detail; the first thing wrong is the one told. An argument not
// understood still wins, and a usage error wins over help and version.
TEST(Options, DetailAndYear) {
  const texts::Text* const none = nullptr;
  const texts::Text* const value = &texts::kUsageYearValue;
  const texts::Text* const repeated = &texts::kUsageYearRepeated;
  const texts::Text* const alone = &texts::kUsageYearWithoutDetail;
  const struct {
    std::vector<const char*> arguments;
    Action action;
    bool shown;
    std::int32_t year;
    const texts::Text* usage;
  } cases[] = {
      {{}, Action::kRun, false, 2027, none},
      {{"--detail"}, Action::kRun, true, 2027, none},
      {{"--detail", "--detail"}, Action::kRun, true, 2027, none},
      {{"--detail", "--year", "2026"}, Action::kRun, true, 2026, none},
      {{"--year=2020", "--utf-8", "--detail"}, Action::kRun, true, 2020, none},
      // A year the table does not hold is no usage error: the 内訳 says so.
      {{"--detail", "--year", "2019"}, Action::kRun, true, 2019, none},
      {{"--detail", "--year", "0000"}, Action::kRun, true, 0, none},
      {{"--detail", "--year", "9999"}, Action::kRun, true, 9999, none},
      {{"--detail", "--help"}, Action::kHelp, true, 2027, none},
      {{"--year", "2026"}, Action::kUsage, false, 2026, alone},
      {{"--year=2026", "--help"}, Action::kUsage, false, 2026, alone},
      {{"--detail", "--year"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year="}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", "26"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", "20266"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", "20x6"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", "+202"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", " 2026"}, Action::kUsage, true, -1, value},
      {{"--detail", "--year", "\xEF\xBC\x92\xEF\xBC\x90"}, Action::kUsage, true, -1, value},
      // The option after --year is taken as its value, and is no year.
      {{"--year", "--detail"}, Action::kUsage, false, -1, value},
      {{"--version", "--detail", "--year", "2026", "--year=2025"},
       Action::kUsage,
       true,
       2025,
       repeated},
      // The first thing wrong is told: a bad value before a repeat.
      {{"--detail", "--year", "x", "--year", "2026"}, Action::kUsage, true, 2026, value},
      {{"--year", "x"}, Action::kUsage, false, -1, value},
      {{"--detail", "--year", "x", "--bogus"}, Action::kUnknown, true, -1, none},
      {{"--detail", "--", "--year", "2026"}, Action::kUnknown, true, 2027, none},
      {{"--detail=1"}, Action::kUnknown, false, 2027, none},
      {{"--years", "2026"}, Action::kUnknown, false, 2027, none},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const char* a : c.arguments) name += std::string("[") + a + "]";
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, c.action) << name;
    EXPECT_EQ(options.detail.shown, c.shown) << name;
    if (c.action != Action::kUnknown) {
      EXPECT_EQ(options.detail.year, c.year) << name;
    }
    EXPECT_EQ(options.usage, c.usage != nullptr ? c.usage->sjis : "") << name;
  }
  EXPECT_EQ(parse({"--utf-8", "--year", "x"}).encoding, Encoding::kUtf8);
}

TEST(Options, AnArgumentNotUnderstoodIsShownInPrintableAscii) {
  const struct {
    std::string argument;
    std::string shown;
  } cases[] = {
      {"--bogus", "--bogus"},
      {"-x y'z\\", "-x y'z\\"},
      {"\x1B[2J", "\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7F", "\\x09\\x0d\\x0a\\x7f"},
      {"\xE6\x99\x82", "\\xe6\\x99\\x82"},  // 時 in UTF-8
      {"\x8E\x9E", "\\x8e\\x9e"},           // 時 in Shift_JIS
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unknown_option_line(c.argument),
              "torubaniku: unknown option '" + c.shown + "' (see --help)\n")
        << c.shown;
  }
}

TEST(Options, HelpIsEnglishInAsciiThenJapaneseInTheOutputEncoding) {
  const std::string english(texts::kHelpEnglish.sjis);
  const std::string japanese(texts::kHelpJapanese.sjis);
  const std::string japanese_utf8(reinterpret_cast<const char*>(texts::kHelpJapanese.reading));
  EXPECT_EQ(help_text(Encoding::kShiftJis), english + japanese);
  EXPECT_EQ(help_text(Encoding::kUtf8), english + japanese_utf8);
  EXPECT_NE(japanese, japanese_utf8);
  for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
    const std::string help = help_text(encoding);
    EXPECT_EQ(help.find('\r'), std::string::npos) << "lines end in LF alone";
    EXPECT_EQ(help.back(), '\n');
  }
  // Both name every option, and say when --utf-8 is wanted.
  for (const char* option : {"--utf-8", "-h, --help", "--version"}) {
    EXPECT_NE(english.find(option), std::string::npos) << option;
    EXPECT_NE(japanese.find(option), std::string::npos) << option;
  }
  EXPECT_NE(english.find("UTF-8 terminal"), std::string::npos);
  EXPECT_NE(japanese_utf8.find(reinterpret_cast<const char*>(u8"UTF-8の端末")), std::string::npos);
  // Both say that an amount is typed without a thousands separator.
  EXPECT_NE(english.find("(1200, not 1,200)"), std::string::npos);
  EXPECT_NE(japanese_utf8.find(reinterpret_cast<const char*>(u8"(1,200ではなく1200)")),
            std::string::npos);
}

TEST(Options, VersionIsTheProgramNameAndThreeNumbers) {
  EXPECT_TRUE(std::regex_match(version_line(), std::regex("torubaniku [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version_line();
}

// What the command line does on a console: the streams, what was read and
// the exit status.
TEST(CommandLine, HelpVersionAndBadArgumentsReadNothing) {
  const std::string help = help_text(Encoding::kShiftJis);
  const struct {
    std::vector<const char*> arguments;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"--help"}, help, "", kExitNormal},
      {{"--utf-8", "-h"}, help_text(Encoding::kUtf8), "", kExitNormal},
      {{"--version"}, version_line(), "", kExitNormal},
      {{"--help", "\x07"}, "", "torubaniku: unknown option '\\x07' (see --help)\n", kExitUsage},
      {{"--utf-8", "-v"}, "", "torubaniku: unknown option '-v' (see --help)\n", kExitUsage},
  };
  for (const auto& c : cases) {
    testkit::MemoryConsole mc(testkit::answers("850", "5", "200", "100000"));
    EXPECT_EQ(run_command_line(parse(c.arguments), mc.console), c.status) << c.arguments[0];
    EXPECT_EQ(mc.out.bytes(), c.out) << c.arguments[0];
    EXPECT_EQ(mc.err.bytes(), c.err) << c.arguments[0];
    EXPECT_EQ(mc.in.reads, 0u) << c.arguments[0];
  }
}

TEST(CommandLine, AFailedWriteOfTheHelpIsReported) {
  const struct {
    const char* name;
    const char* failure;
    std::size_t capacity;
    const char* close_failure;
    std::string err;
  } cases[] = {
      {"write fails", "Broken pipe", static_cast<std::size_t>(-1), nullptr,
       "torubaniku: cannot write standard output: Broken pipe\n"},
      {"disk full", nullptr, 10, nullptr, "torubaniku: cannot write standard output: disk full\n"},
      {"close fails", nullptr, static_cast<std::size_t>(-1), "Input/output error",
       "torubaniku: cannot close standard output: Input/output error\n"},
  };
  for (const auto& c : cases) {
    testkit::MemoryConsole mc("");
    mc.out.failure = c.failure;
    mc.out.capacity = c.capacity;
    mc.out.close_failure = c.close_failure;
    EXPECT_EQ(run_command_line(parse({"--version"}), mc.console), kExitStopped) << c.name;
    EXPECT_EQ(mc.err.bytes(), c.err) << c.name;
    EXPECT_TRUE(mc.out.closed) << c.name;
  }
}

TEST(CommandLine, NoArgumentRunsTheDialogue) {
  for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
    testkit::MemoryConsole mc(testkit::answers("850", "5", "200", "100000"));
    Options options;
    options.encoding = encoding;
    EXPECT_EQ(run_command_line(options, mc.console), kExitNormal);
    const std::string title(encoding == Encoding::kUtf8
                                ? reinterpret_cast<const char*>(texts::kTitle.reading)
                                : texts::kTitle.sjis);
    EXPECT_EQ(mc.out.bytes().substr(0, title.size()), title);
    EXPECT_EQ(mc.in.consumed(), testkit::answers("850", "5", "200", "100000").size());
  }
}

}  // namespace
}  // namespace tbk
