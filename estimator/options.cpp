#include "estimator/options.h"

#include "console/output.h"
#include "console/run.h"
#include "console/texts.h"
#include "console/utf8.h"
#include "estimator/driver.h"

#ifndef TORUBANIKU_VERSION
#error "the build defines TORUBANIKU_VERSION from the project's version"
#endif

namespace tbk {

namespace {

// Appends the Shift_JIS text `sjis` in `encoding`.
void append_in(std::string& out, std::string_view sjis, platform::Encoding encoding) {
  if (encoding == platform::Encoding::kUtf8) {
    utf8::append(out, sjis);
  } else {
    out += sjis;
  }
}

// The year of a --year value: four ASCII digits, else -1.
std::int32_t year_value(std::string_view value) {
  if (value.size() != 4) return -1;
  std::int32_t year = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return -1;
    year = year * 10 + (c - '0');
  }
  return year;
}

// What the --year arguments have given: the year, and the first thing wrong
// with them.
class YearArguments {
 public:
  // Takes the value of the --year at argv[i], --year=YYYY or --year YYYY;
  // the latter moves i on past the value.
  void take(int argc, const char* const* argv, int& i, DetailChoice& detail) {
    const std::string_view argument = argv[i];
    std::string_view value;
    if (argument.size() > kName.size()) {
      value = argument.substr(kName.size() + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    }
    detail.year = year_value(value);
    if (given_) note(texts::kUsageYearRepeated);
    if (detail.year < 0) note(texts::kUsageYearValue);
    given_ = true;
  }
  // The usage error of the whole command line, or nothing.
  std::string_view usage(const DetailChoice& detail) {
    if (given_ && !detail.shown) note(texts::kUsageYearWithoutDetail);
    return usage_;
  }

  static bool names(std::string_view argument) {
    return argument == kName || (argument.starts_with(kName) && argument.size() > kName.size() &&
                                 argument[kName.size()] == '=');
  }

 private:
  static constexpr std::string_view kName = "--year";
  void note(const texts::Text& usage) {
    if (usage_.empty()) usage_ = usage.sjis;
  }
  bool given_ = false;
  std::string_view usage_;
};

// The arguments read one by one into the options.
class ArgumentReader {
 public:
  // The first usage error wins: after it only --utf-8 still counts, for the
  // lines that tell of the error.
  bool in_error() const {
    return options_.action == Options::Action::kUnknown ||
           options_.action == Options::Action::kSecondFile;
  }
  void error(Options::Action action, std::string_view argument) {
    if (in_error()) return;
    options_.action = action;
    options_.unknown = argument;
  }
  // The first of help and version wins.
  void act(Options::Action action) {
    if (action_given_) return;
    action_given_ = true;
    if (options_.action == Options::Action::kRun) options_.action = action;
  }
  // An argument that is not an option: the answers file, or /? or /h (the
  // help as a Windows user asks for it).
  void operand(std::string_view argument) {
    if ((argument == "/?" || argument == "/h") && !options_ended_) {
      act(Options::Action::kHelp);
    } else if (options_.file_named) {
      error(Options::Action::kSecondFile, argument);
    } else {
      options_.file_named = true;
      options_.file = argument;
    }
  }
  // The option at argv[i]; --year YYYY moves i past its value.
  void option(int argc, const char* const* argv, int& i) {
    const std::string_view argument = argv[i];
    if (argument == "--utf-8") {
      options_.encoding = platform::Encoding::kUtf8;
    } else if (argument == "--help" || argument == "-h" || argument == "-?") {
      act(Options::Action::kHelp);
    } else if (argument == "--version") {
      act(Options::Action::kVersion);
    } else if (argument == "--detail") {
      options_.detail.shown = true;
    } else if (YearArguments::names(argument)) {
      year_.take(argc, argv, i, options_.detail);
    } else if (argument == "--") {
      options_ended_ = true;
    } else {
      error(Options::Action::kUnknown, argument);
    }
  }
  bool is_operand(std::string_view argument) const {
    return options_ended_ || argument == "-" || !argument.starts_with('-');
  }
  Options finish() {
    const std::string_view usage = year_.usage(options_.detail);
    if (!usage.empty() && !in_error()) {
      options_.action = Options::Action::kUsage;
      options_.usage = usage;
    }
    return options_;
  }

 private:
  Options options_;
  YearArguments year_;
  bool action_given_ = false;
  bool options_ended_ = false;
};

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  ArgumentReader reader;
  for (int i = 1; i < argc; ++i) {
    if (reader.is_operand(argv[i])) {
      reader.operand(argv[i]);
    } else {
      reader.option(argc, argv, i);
    }
  }
  return reader.finish();
}

std::string help_text(platform::Encoding encoding) {
  std::string text;
  append_in(text, texts::kHelpJapanese.sjis, encoding);
  text += texts::kHelpEnglish.sjis;
  return text;
}

std::string version_line() {
  return std::string(texts::kProgramName.sjis) + " " + TORUBANIKU_VERSION + "\n";
}

namespace {

// Appends `argument`, its bytes below 0x20, 0x7F and, unless `keep_high`,
// those from 0x80 on written as \xNN, so that nothing of it reaches the
// terminal as a control.
void append_shown(std::string& line, std::string_view argument, bool keep_high) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || (keep_high && byte >= 0x80)) {
      line += c;
    } else {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0x0F];
    }
  }
}

// The English line of a usage error or an open failure, without its end:
// `argument` as the Japanese line shows it, its bytes from 0x80 on kept
// unless `keep_high` is false.
std::string english_line(const Options& options, const platform::AnswersFile& answers,
                         std::string_view argument, bool keep_high) {
  std::string line(texts::kProgramName.sjis);
  if (options.action == Options::Action::kUnknown ||
      options.action == Options::Action::kSecondFile) {
    line += options.action == Options::Action::kUnknown ? texts::kUnknownOption.sjis
                                                        : texts::kSecondFile.sjis;
    append_shown(line, argument, keep_high);
    line += texts::kSeeHelp.sjis;
    return line;
  }
  line += texts::kCannotOpen.sjis;
  append_shown(line, argument, keep_high);
  line += texts::kCannotOpenReason.sjis;
  switch (answers.failure) {
    case platform::OpenFailure::kNotFound:
      line += texts::kNoSuchFile.sjis;
      break;
    case platform::OpenFailure::kFolder:
      line += texts::kIsAFolder.sjis;
      break;
    case platform::OpenFailure::kNoPermission:
      line += texts::kPermissionDenied.sjis;
      break;
    case platform::OpenFailure::kNone:
    case platform::OpenFailure::kOther:
      append_shown(line, answers.failure_text, true);
      break;
  }
  return line;
}

// The words of the Japanese line after the argument, as Shift_JIS.
std::string japanese_words(const Options& options, const platform::AnswersFile& answers) {
  if (options.action == Options::Action::kUnknown) return std::string(texts::kJaUnknownOption.sjis);
  if (options.action == Options::Action::kSecondFile) return std::string(texts::kJaSecondFile.sjis);
  switch (answers.failure) {
    case platform::OpenFailure::kNotFound:
      return std::string(texts::kJaNotFound.sjis);
    case platform::OpenFailure::kFolder:
      return std::string(texts::kJaFolder.sjis);
    case platform::OpenFailure::kNoPermission:
      return std::string(texts::kJaNoPermission.sjis);
    case platform::OpenFailure::kNone:
    case platform::OpenFailure::kOther:
      break;
  }
  return std::string(texts::kJaCannotOpen.sjis);
}

}  // namespace

std::string unknown_option_line(std::string_view argument) {
  Options options;
  options.action = Options::Action::kUnknown;
  options.unknown = argument;
  return english_line(options, {}, argument, false) + '\n';
}

std::string_view argument_in_error(const Options& options) {
  return options.action == Options::Action::kRun ? options.file : options.unknown;
}

std::string usage_error_lines(const Options& options, const ProcessState& state) {
  const platform::Encoding encoding = state.lines_encoding(options);
  // Already in the lines' encoding; only controls are escaped.
  const std::string_view argument =
      state.shown ? std::string_view(*state.shown) : argument_in_error(options);
  // The system's text for an open failure, in the lines' encoding.
  platform::AnswersFile answers = state.answers;
  if (encoding != options.encoding) answers.failure_text = state.answers.failure_text_utf8;

  std::string lines(texts::kProgramName.sjis);
  const auto append_text = [&lines, encoding](std::string_view sjis) {
    append_in(lines, sjis, encoding);
  };
  append_text(texts::kQuoteOpen.sjis);
  append_shown(lines, argument, true);
  append_text(japanese_words(options, answers));
  if (options.action == Options::Action::kRun && answers.failure == platform::OpenFailure::kOther) {
    append_shown(lines, answers.failure_text, true);
    append_text(texts::kJaCannotOpenEnd.sjis);
  }
  append_text(state.console_of_its_own ? texts::kJaSeeReadme.sjis : texts::kJaSeeHelp.sjis);
  lines += '\n';
  lines += english_line(options, answers, argument, true);
  lines += '\n';
  return lines;
}

std::string usage_line(std::string_view usage, platform::Encoding encoding) {
  std::string line(texts::kProgramName.sjis);
  append_in(line, usage, encoding);
  line += '\n';
  return line;
}

namespace {

// Writes `bytes` to standard output and closes it. A failure is reported
// on standard error and makes the exit status that of a failed run.
int print(std::string_view bytes, platform::Console& console) {
  Output out(console.out);
  const char* failure = out.put_direct(bytes);
  const texts::Text* what = &texts::kCannotWrite;
  if (failure == nullptr) {
    failure = out.close();
    what = &texts::kCannotClose;
  } else {
    // Closed all the same, to let the stream go; the write's failure is the
    // one reported, and a close after it has nothing to add.
    (void)out.close();
  }
  if (failure == nullptr) return kExitNormal;
  const std::string line =
      std::string(texts::kProgramName.sjis) + std::string(what->sjis) + failure + "\n";
  // Standard error is the last place left to report to: a failure there has
  // nowhere to go, and the exit status still says that printing failed.
  (void)console.err.write(line.data(), line.size());
  return kExitStopped;
}

}  // namespace

int run_command_line(const Options& options, platform::Console& console,
                     const ProcessState& state) {
  switch (options.action) {
    case Options::Action::kRun:
      if (state.answers.failure != platform::OpenFailure::kNone) break;
      return run_program(console, options.encoding, options.detail,
                         {.answers_from_file = state.console_of_its_own && options.reads_file(),
                          .says_result_holds = state.console_of_its_own});
    case Options::Action::kHelp:
      return print(help_text(options.encoding), console);
    case Options::Action::kVersion:
      return print(version_line(), console);
    case Options::Action::kUsage: {
      const std::string line = usage_line(options.usage, options.encoding);
      // As below: nowhere is left to report a failure of standard error.
      (void)console.err.write(line.data(), line.size());
      return kExitUsage;
    }
    case Options::Action::kUnknown:
    case Options::Action::kSecondFile:
      break;
  }
  const std::string line = usage_error_lines(options, state);
  // As above: nowhere is left to report a failure of standard error, and the
  // exit status says that the argument was not understood.
  if (state.lines_encoding(options) == options.encoding) {
    (void)console.err.write(line.data(), line.size());
  } else {
    (void)console.err.write_utf8(line.data(), line.size());
  }
  return kExitUsage;
}

}  // namespace tbk
