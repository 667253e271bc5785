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

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  bool action_given = false;
  bool options_ended = false;
  YearArguments year;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_ended) {
      options.action = Options::Action::kUnknown;
      options.unknown = argument;
      return options;
    }
    if (argument == "--utf-8") {
      options.encoding = platform::Encoding::kUtf8;
    } else if (argument == "--help" || argument == "-h" || argument == "--version") {
      if (!action_given) {
        action_given = true;
        options.action =
            argument == "--version" ? Options::Action::kVersion : Options::Action::kHelp;
      }
    } else if (argument == "--detail") {
      options.detail.shown = true;
    } else if (YearArguments::names(argument)) {
      year.take(argc, argv, i, options.detail);
    } else if (argument == "--") {
      options_ended = true;
    } else {
      options.action = Options::Action::kUnknown;
      options.unknown = argument;
      return options;
    }
  }
  if (const std::string_view usage = year.usage(options.detail); !usage.empty()) {
    options.action = Options::Action::kUsage;
    options.usage = usage;
  }
  return options;
}

std::string help_text(platform::Encoding encoding) {
  std::string text(texts::kHelpEnglish.sjis);
  if (encoding == platform::Encoding::kUtf8) {
    utf8::append(text, texts::kHelpJapanese.sjis);
  } else {
    text += texts::kHelpJapanese.sjis;
  }
  return text;
}

std::string version_line() {
  return std::string(texts::kProgramName.sjis) + " " + TORUBANIKU_VERSION + "\n";
}

std::string unknown_option_line(std::string_view argument) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line(texts::kProgramName.sjis);
  line += texts::kUnknownOption.sjis;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      line += c;
    } else {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0x0F];
    }
  }
  line += texts::kSeeHelp.sjis;
  line += '\n';
  return line;
}

std::string usage_line(std::string_view usage, platform::Encoding encoding) {
  std::string line(texts::kProgramName.sjis);
  if (encoding == platform::Encoding::kUtf8) {
    utf8::append(line, usage);
  } else {
    line += usage;
  }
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

int run_command_line(const Options& options, platform::Console& console) {
  switch (options.action) {
    case Options::Action::kRun:
      return run_program(console, options.encoding, options.detail);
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
      break;
  }
  const std::string line = unknown_option_line(options.unknown);
  // As above: nowhere is left to report a failure of standard error, and the
  // exit status says that the argument was not understood.
  (void)console.err.write(line.data(), line.size());
  return kExitUsage;
}

}  // namespace tbk
