#include "estimator/options.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/texts.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"
#include "testkit/transcript.h"

namespace tbk {
namespace {

using Action = Options::Action;
using platform::Encoding;

// Puts a program name in front, since parse_options starts at argv[1]. The vector dies on return,
// but Options::unknown views the argument's own characters, here string literals, so it stays
// valid in the result.
Options parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "torubaniku");
  return parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Options, ArgumentsChooseTheActionTheEncodingAndTheFile) {
  const struct {
    std::vector<const char*> arguments;
    Action action;
    Encoding encoding;
    const char* unknown;  // the argument in error
    const char* file;     // the answers file named, or null
  } cases[] = {
      {{}, Action::kRun, Encoding::kShiftJis, "", nullptr},
      {{"--utf-8"}, Action::kRun, Encoding::kUtf8, "", nullptr},
      {{"--utf-8", "--utf-8"}, Action::kRun, Encoding::kUtf8, "", nullptr},
      {{"--help"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      {{"-h"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      {{"/?"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      // As a Windows user may ask for the help.
      {{"/h"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      {{"-?"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      {{"--version"}, Action::kVersion, Encoding::kShiftJis, "", nullptr},
      {{"--utf-8", "--help"}, Action::kHelp, Encoding::kUtf8, "", nullptr},
      {{"--help", "--utf-8"}, Action::kHelp, Encoding::kUtf8, "", nullptr},
      // The first of help and version wins.
      {{"--help", "--version"}, Action::kHelp, Encoding::kShiftJis, "", nullptr},
      {{"--version", "-h"}, Action::kVersion, Encoding::kShiftJis, "", nullptr},
      {{"--version", "/?"}, Action::kVersion, Encoding::kShiftJis, "", nullptr},
      {{"--version", "--utf-8", "--help"}, Action::kVersion, Encoding::kUtf8, "", nullptr},
      // An option not understood wins, wherever it stands; the first is
      // the one named.
      {{"--help", "--bogus"}, Action::kUnknown, Encoding::kShiftJis, "--bogus", nullptr},
      {{"--version", "-x", "-y"}, Action::kUnknown, Encoding::kShiftJis, "-x", nullptr},
      {{"-x", "--help"}, Action::kUnknown, Encoding::kShiftJis, "-x", nullptr},
      {{"a.txt", "-x"}, Action::kUnknown, Encoding::kShiftJis, "-x", "a.txt"},
      // Exact names only: no abbreviation, no other spelling, no value.
      {{"--utf8"}, Action::kUnknown, Encoding::kShiftJis, "--utf8", nullptr},
      {{"--UTF-8"}, Action::kUnknown, Encoding::kShiftJis, "--UTF-8", nullptr},
      {{"--he"}, Action::kUnknown, Encoding::kShiftJis, "--he", nullptr},
      {{"--help=1"}, Action::kUnknown, Encoding::kShiftJis, "--help=1", nullptr},
      {{"-hh"}, Action::kUnknown, Encoding::kShiftJis, "-hh", nullptr},
      // Anything not beginning with "-" is the file, options beside it.
      {{"850"}, Action::kRun, Encoding::kShiftJis, "", "850"},
      {{"a.txt", "--utf-8"}, Action::kRun, Encoding::kUtf8, "", "a.txt"},
      {{"--utf-8", "C:\\a b\\x.txt"}, Action::kRun, Encoding::kUtf8, "", "C:\\a b\\x.txt"},
      {{""}, Action::kRun, Encoding::kShiftJis, "", ""},
      {{"/?x"}, Action::kRun, Encoding::kShiftJis, "", "/?x"},
      {{"/H"}, Action::kRun, Encoding::kShiftJis, "", "/H"},
      {{"/help"}, Action::kRun, Encoding::kShiftJis, "", "/help"},
      {{"-??"}, Action::kUnknown, Encoding::kShiftJis, "-??", nullptr},
      {{"a.txt", "--help"}, Action::kHelp, Encoding::kShiftJis, "", "a.txt"},
      // "-" is standard input, named as a file.
      {{"-"}, Action::kRun, Encoding::kShiftJis, "", "-"},
      // "--" ends the options: the next argument is the file.
      {{"--"}, Action::kRun, Encoding::kShiftJis, "", nullptr},
      {{"--utf-8", "--"}, Action::kRun, Encoding::kUtf8, "", nullptr},
      {{"--", "--help"}, Action::kRun, Encoding::kShiftJis, "", "--help"},
      {{"--", "--"}, Action::kRun, Encoding::kShiftJis, "", "--"},
      {{"--", "/?"}, Action::kRun, Encoding::kShiftJis, "", "/?"},
      {{"--", "/h"}, Action::kRun, Encoding::kShiftJis, "", "/h"},
      {{"--", "-?"}, Action::kRun, Encoding::kShiftJis, "", "-?"},
      {{"--", "-"}, Action::kRun, Encoding::kShiftJis, "", "-"},
      // A second file is a usage error, the first wins over what follows.
      {{"a", "b"}, Action::kSecondFile, Encoding::kShiftJis, "b", "a"},
      {{"-", "b"}, Action::kSecondFile, Encoding::kShiftJis, "b", "-"},
      {{"a", "--", "b"}, Action::kSecondFile, Encoding::kShiftJis, "b", "a"},
      {{"--", "a", "-x"}, Action::kSecondFile, Encoding::kShiftJis, "-x", "a"},
      {{"a", "b", "-x"}, Action::kSecondFile, Encoding::kShiftJis, "b", "a"},
      {{"--help", "a", "b"}, Action::kSecondFile, Encoding::kShiftJis, "b", "a"},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const char* a : c.arguments) name += std::string("[") + a + "]";
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, c.action) << name;
    EXPECT_EQ(options.encoding, c.encoding) << name;
    EXPECT_EQ(options.unknown, c.unknown) << name;
    EXPECT_EQ(options.file_named, c.file != nullptr) << name;
    if (c.file != nullptr) {
      EXPECT_EQ(options.file, c.file) << name;
    }
  }
  EXPECT_TRUE(parse({"a.txt"}).reads_file());
  EXPECT_FALSE(parse({"-"}).reads_file());
  EXPECT_FALSE(parse({}).reads_file());
  EXPECT_FALSE(parse({"a.txt", "--help"}).reads_file());
  EXPECT_TRUE(parse({"--", "-"}).file_named);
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
      // After "--" the next argument is the file, and the one after a second.
      {{"--detail", "--", "--year", "2026"}, Action::kSecondFile, true, 2027, none},
      {{"--detail", "--", "--year"}, Action::kRun, true, 2027, none},
      {{"a.txt", "--detail", "--year", "2026"}, Action::kRun, true, 2026, none},
      {{"a", "b", "--year", "2026"}, Action::kSecondFile, false, 2026, none},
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
    // A std::string, not a C string, because one row holds a NUL byte: "a\0b" has to arrive with
    // all three bytes.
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
    // The quotes and the hint belong to the fixed text; only the argument is escaped. Byte 0x1B
    // gives \x1b from its high half 1 and low half 11. 0x7F is escaped too, as the printable range
    // stops at 0x7E, while a backslash is printable and passes unchanged.
    EXPECT_EQ(unknown_option_line(c.argument),
              "torubaniku: unknown option '" + c.shown + "' (see --help)\n")
        << c.shown;
  }
}

// The lines of `text`, each without its LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
    lines.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  EXPECT_EQ(from, text.size()) << "the last line ends in LF";
  return lines;
}

TEST(Options, HelpIsJapaneseInThirtyRowsThenEnglishInAscii) {
  const std::string japanese(texts::kHelpJapanese.sjis);
  const std::string japanese_utf8(reinterpret_cast<const char*>(texts::kHelpJapanese.reading));
  const std::string english(texts::kHelpEnglish.sjis);
  EXPECT_EQ(help_text(Encoding::kShiftJis), japanese + english);
  EXPECT_EQ(help_text(Encoding::kUtf8), japanese_utf8 + english);
  EXPECT_NE(japanese, japanese_utf8);
  for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
    const std::string help = help_text(encoding);
    EXPECT_EQ(help.find('\r'), std::string::npos) << "lines end in LF alone";
    EXPECT_EQ(help.back(), '\n');
  }
  // A console window of 30 rows and 80 columns shows the Japanese part
  // whole, the blank line after it too: one Shift_JIS byte is one column.
  const std::vector<std::string> rows = lines_of(japanese);
  EXPECT_LE(rows.size(), 30u);
  EXPECT_EQ(rows.back(), "") << "a blank line before the English";
  for (const std::vector<std::string>& part : {rows, lines_of(english)}) {
    for (const std::string& row : part) EXPECT_LE(row.size(), 80u) << row;
  }
  // Both name every option and every way of asking for the help, and say
  // when --utf-8 is wanted.
  for (const char* option :
       {"--utf-8", "--detail", "--year", "-h, --help", "--version", "-?", "/?", "/h"}) {
    EXPECT_NE(english.find(option), std::string::npos) << option;
    EXPECT_NE(japanese.find(option), std::string::npos) << option;
  }
  EXPECT_NE(english.find("UTF-8 terminal"), std::string::npos);
  EXPECT_NE(japanese_utf8.find(reinterpret_cast<const char*>(u8"UTF-8の端末")), std::string::npos);
  // Both say that an amount is typed without a thousands separator.
  EXPECT_NE(english.find("(1200, not 1,200)"), std::string::npos);
  EXPECT_NE(japanese_utf8.find(reinterpret_cast<const char*>(u8"(1,200ではなく1200)")),
            std::string::npos);
  // Both say that the lines that come first for many are a dependant's and
  // social insurance's, not only one's own income tax, and lead to --detail.
  for (const char8_t* words : {u8"扶養の線", u8"社会保険の線", u8"178万円", u8"136万円",
                               u8"130万円", u8"150万円", u8"180万円", u8"人によって違う"}) {
    EXPECT_NE(japanese_utf8.find(reinterpret_cast<const char*>(words)), std::string::npos)
        << reinterpret_cast<const char*>(words);
  }
  for (const char* words : {"dependant", "social insurance", "1,780,000", "1,360,000", "1,300,000",
                            "1,500,000", "1,800,000", "depends on who you are"}) {
    EXPECT_NE(english.find(words), std::string::npos) << words;
  }
}

// Both manual pages name every option of the help, --detail and --year
// among them, in roff's spelling (\-\-detail).
TEST(Options, TheManualPagesNameEveryOption) {
  for (const char* page : {"/man/torubaniku.1", "/man/ja/torubaniku.1"}) {
    std::ifstream file(std::string(TORUBANIKU_SOURCE_DIR) + page);
    ASSERT_TRUE(file) << page;
    const std::string roff{std::istreambuf_iterator<char>(file), {}};
    for (const char* option :
         {"\\-\\-utf\\-8", "\\-\\-detail", "\\-\\-year", "\\-\\-help", "\\-h", "\\-\\-version"}) {
      EXPECT_NE(roff.find(option), std::string::npos) << page << " " << option;
    }
  }
}

std::string utf8(const texts::Text& text) { return reinterpret_cast<const char*>(text.reading); }

// The two lines of each usage error and open failure: the Japanese one
// naming the argument as shown, with what is wrong and where to read more,
// then the English line.
TEST(Options, UsageErrorsGiveAJapaneseThenAnEnglishLine) {
  using platform::OpenFailure;
  const struct {
    std::vector<const char*> arguments;
    OpenFailure failure;
    bool own_console;
    const char* english;
    const char8_t* japanese;
  } cases[] = {
      {{"-x"},
       OpenFailure::kNone,
       false,
       "unknown option '-x' (see --help)",
       u8"「-x」というオプションはありません。使い方は「torubaniku --help」で表示されます。"},
      {{"a", "b"},
       OpenFailure::kNone,
       false,
       "a second answers file 'b' (see --help)",
       u8"「b」は2つ目の答えのファイルです。答えのファイルは1つだけ指定して下さい。"
       u8"使い方は「torubaniku --help」で表示されます。"},
      {{"a"},
       OpenFailure::kNotFound,
       false,
       "cannot open the answers file 'a': no such file",
       u8"「a」という答えのファイルが見つかりません。ファイルの名前と場所を確かめて下さい。"
       u8"使い方は「torubaniku --help」で表示されます。"},
      {{"a"},
       OpenFailure::kFolder,
       true,
       "cannot open the answers file 'a': it is a folder",
       u8"「a」はフォルダです。フォルダではなく、答えのファイルを指定して下さい。"
       u8"使い方は、このプログラムと同じフォルダにある「お読み下さい.txt」にあります。"},
      {{"a"},
       OpenFailure::kNoPermission,
       false,
       "cannot open the answers file 'a': permission denied",
       u8"「a」という答えのファイルを読む許可がありません。使い方は「torubaniku --help」で表示され"
       u8"ます。"},
      {{"a"},
       OpenFailure::kOther,
       true,
       "cannot open the answers file 'a': Device busy",
       u8"「a」という答えのファイルを開けませんでした(Device busy)。"
       u8"使い方は、このプログラムと同じフォルダにある「お読み下さい.txt」にあります。"},
  };
  for (const auto& c : cases) {
    for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
      std::vector<const char*> arguments = c.arguments;
      if (encoding == Encoding::kUtf8) arguments.push_back("--utf-8");
      const Options options = parse(arguments);
      ProcessState state;
      state.answers.failure = c.failure;
      if (c.failure == OpenFailure::kOther) state.answers.failure_text = "Device busy";
      state.shown = "a";
      if (c.arguments.size() > 1) state.shown = "b";
      if (c.arguments[0][0] == '-') state.shown = "-x";
      state.console_of_its_own = c.own_console;
      const std::string japanese =
          std::string("torubaniku: ") + reinterpret_cast<const char*>(c.japanese) + "\n";
      EXPECT_EQ(usage_error_lines(options, state),
                (encoding == Encoding::kUtf8 ? japanese : testkit::utf8_to_cp932(japanese)) +
                    "torubaniku: " + c.english + "\n")
          << c.english;
    }
  }
}

// The argument in both lines as the output shows it: its bytes from 0x80
// on as they are (in the output encoding already), its controls escaped.
// Where standard error shows characters (the Windows console), both lines
// are UTF-8, the system's text of an open failure made UTF-8 too.
TEST(Options, UsageErrorsShowTheArgumentAsTheOutputCan) {
  const std::string path_utf8 = reinterpret_cast<const char*>(u8"C:\\日本語\\答え\x1B.txt");
  // The same lines in each case (in UTF-8; converted to code page 932 unless
  // the case writes UTF-8): only their bytes differ.
  const std::string lines = reinterpret_cast<const char*>(
      u8"torubaniku: 「C:\\日本語\\答え\\x1b.txt」という答えのファイルを開けませんでした"
      u8"(装置が使用中)。使い方は「torubaniku --help」で表示されます。\n"
      u8"torubaniku: cannot open the answers file 'C:\\日本語\\答え\\x1b.txt': "
      u8"装置が使用中\n");
  const struct {
    const char* name;
    Encoding encoding;
    bool err_shows_characters;
    std::string shown;  // what platform::argument_text gave
    std::string failure_text;
    bool utf8;  // the lines written in UTF-8
  } cases[] = {
      {"Shift_JIS to a file", Encoding::kShiftJis, false, testkit::utf8_to_cp932(path_utf8),
       testkit::utf8_to_cp932(reinterpret_cast<const char*>(u8"装置が使用中")), false},
      {"UTF-8 to a file", Encoding::kUtf8, false, path_utf8,
       reinterpret_cast<const char*>(u8"装置が使用中"), true},
      {"Shift_JIS to a console that shows characters", Encoding::kShiftJis, true, path_utf8,
       testkit::utf8_to_cp932(reinterpret_cast<const char*>(u8"装置が使用中")), true},
  };
  for (const auto& c : cases) {
    std::vector<const char*> arguments = {path_utf8.c_str()};
    if (c.encoding == Encoding::kUtf8) arguments.push_back("--utf-8");
    const Options options = parse(arguments);
    ProcessState state;
    state.answers.failure = platform::OpenFailure::kOther;
    state.answers.failure_text = c.failure_text;
    if (c.err_shows_characters) {
      state.answers.failure_text_utf8 = reinterpret_cast<const char*>(u8"装置が使用中");
    }
    state.shown = c.shown;
    state.err_shows_characters = c.err_shows_characters;
    EXPECT_EQ(state.lines_encoding(options), c.utf8 ? Encoding::kUtf8 : Encoding::kShiftJis)
        << c.name;
    EXPECT_EQ(usage_error_lines(options, state), c.utf8 ? lines : testkit::utf8_to_cp932(lines))
        << c.name;
    // The lines go to standard error in UTF-8 only where it shows characters.
    testkit::MemoryConsole mc("");
    mc.err.characters = c.err_shows_characters;
    EXPECT_EQ(run_command_line(options, mc.console, state), kExitUsage) << c.name;
    EXPECT_EQ(mc.err.bytes(), usage_error_lines(options, state)) << c.name;
    EXPECT_EQ(mc.err.utf8_writes, c.err_shows_characters ? 1u : 0u) << c.name;
  }
}

TEST(Options, VersionIsTheProgramNameAndThreeNumbers) {
  // regex_match has to cover the whole string, so a suffix after the third number or a missing LF
  // fails. The number comes from the build, hence a pattern and no fixed version.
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
      {{"/h"}, help, "", kExitNormal},
      {{"-?"}, help, "", kExitNormal},
      {{"--help", "-\x07"},
       "",
       "torubaniku" + std::string(texts::kQuoteOpen.sjis) + "-\\x07" +
           std::string(texts::kJaUnknownOption.sjis) + std::string(texts::kJaSeeHelp.sjis) +
           "\n"
           "torubaniku: unknown option '-\\x07' (see --help)\n",
       kExitUsage},
      {{"--utf-8", "-v"},
       "",
       "torubaniku: \xE3\x80\x8C-v\xE3\x80\x8D\xE3\x81\xA8\xE3\x81\x84\xE3\x81\x86" +
           utf8(texts::kJaUnknownOption).substr(12) + utf8(texts::kJaSeeHelp) +
           "\n"
           "torubaniku: unknown option '-v' (see --help)\n",
       kExitUsage},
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
    // The largest std::size_t means no limit in practice. A capacity of 10 is too small for any
    // version, as "torubaniku" and its blank already take 11 bytes.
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
    // --version stands in for --help as well: both go through the same print function, and its
    // line is shorter.
    EXPECT_EQ(run_command_line(parse({"--version"}), mc.console), kExitStopped) << c.name;
    EXPECT_EQ(mc.err.bytes(), c.err) << c.name;
    // Holds after a failed write too, because print closes the stream on both paths and reports
    // the first failure.
    EXPECT_TRUE(mc.out.closed) << c.name;
  }
}

TEST(CommandLine, NoArgumentRunsTheDialogue) {
  for (const Encoding encoding : {Encoding::kShiftJis, Encoding::kUtf8}) {
    testkit::MemoryConsole mc(testkit::answers("850", "5", "200", "100000"));
    // Built by hand to rely on the default action, kRun; only the encoding is set.
    Options options;
    options.encoding = encoding;
    EXPECT_EQ(run_command_line(options, mc.console), kExitNormal);
    const std::string title(encoding == Encoding::kUtf8
                                ? reinterpret_cast<const char*>(texts::kTitle.reading)
                                : texts::kTitle.sjis);
    // Output shorter than the title gives a shorter substr and a failed comparison, not an
    // exception.
    EXPECT_EQ(mc.out.bytes().substr(0, title.size()), title);
    // The run must use the input to its last byte, leaving no answer unread.
    EXPECT_EQ(mc.in.consumed(), testkit::answers("850", "5", "200", "100000").size());
  }
}

}  // namespace
}  // namespace tbk
