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

Options parse_options(int argc, const char* const* argv) {
  Options options;
  bool action_given = false;
  bool options_ended = false;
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
    } else if (argument == "--") {
      options_ended = true;
    } else {
      options.action = Options::Action::kUnknown;
      options.unknown = argument;
      return options;
    }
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
      return run_program(console, options.encoding);
    case Options::Action::kHelp:
      return print(help_text(options.encoding), console);
    case Options::Action::kVersion:
      return print(version_line(), console);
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
