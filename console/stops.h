// Every way a run can stop, in one table: for each kind of stop its name on
// the page, its diagnostic code, its message and the exit status of the
// process. A code is a value of the type Code, so a mistyped code does not
// compile; one code may serve several kinds (IO-09 for reading, writing and
// closing), each with its own message.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/texts.h"

namespace tbk {

// Exit statuses of the process.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitStopped = 1;        // a run stop with an IO or UV code
inline constexpr int kExitInterrupted = 130;  // the keyboard-interrupt stop KO-05
inline constexpr int kExitUsage = 2;          // an argument the program does not understand

// The diagnostic codes: two capital letters naming the class of failure, a
// hyphen, and two digits naming the failure within the class.
enum class Code { kIO07, kIO09, kIO11, kIO37, kUV05, kKO05 };

// The code as the diagnostic line shows it, such as "IO-07".
constexpr std::string_view code_text(Code code) {
  switch (code) {
    case Code::kIO07:
      return "IO-07";
    case Code::kIO09:
      return "IO-09";
    case Code::kIO11:
      return "IO-11";
    case Code::kIO37:
      return "IO-37";
    case Code::kUV05:
      return "UV-05";
    case Code::kKO05:
      return "KO-05";
  }
  return {};  // not reached: every code is listed above
}

// The kinds of stop. The detail text that follows the message is given with
// the stop itself.
enum class Stop {
  kNotWholeNumber,      // a byte or token that cannot form a whole number
  kThousandsSeparator,  // a number written with a comma every three digits, as 1,200
  kUtf16Input,          // the input is UTF-16, as Notepad may save it; detail says which
  kOtherKind,           // a value of another kind given for a whole number
  kOutOfRange,          // a whole number outside -2147483648 to 2147483647
  kReadFailed,          // the end of the input, or a failed read; detail says which
  kWriteFailed,         // a failed or short write of standard output
  kCloseFailed,         // a failure to close standard output
  kUnsetVariable,       // a tested read of a variable that was never set (A, B, C)
  kUnsetElement,        // a tested read of an array element never set (Z(K))
  kInterrupt,           // the keyboard interrupt
};

struct StopEntry {
  Stop kind;
  const char* name;  // the page's name of the kind (web/program.js)
  Code code;
  std::string_view message;  // Shift_JIS, from console/texts.h
  int status;
};

// The table, in the order of Stop.
inline constexpr std::array kStops{
    StopEntry{Stop::kNotWholeNumber, "not-whole-number", Code::kIO07,
              texts::kStopNotWholeNumber.sjis, kExitStopped},
    StopEntry{Stop::kThousandsSeparator, "thousands-separator", Code::kIO07,
              texts::kStopThousandsSeparator.sjis, kExitStopped},
    StopEntry{Stop::kUtf16Input, "utf16-input", Code::kIO07, texts::kStopUtf16Input.sjis,
              kExitStopped},
    StopEntry{Stop::kOtherKind, "other-kind", Code::kIO11, texts::kStopOtherKind.sjis,
              kExitStopped},
    StopEntry{Stop::kOutOfRange, "out-of-range", Code::kIO37, texts::kStopOutOfRange.sjis,
              kExitStopped},
    StopEntry{Stop::kReadFailed, "read-failed", Code::kIO09, texts::kStopReadFailed.sjis,
              kExitStopped},
    StopEntry{Stop::kWriteFailed, "write-failed", Code::kIO09, texts::kStopWriteFailed.sjis,
              kExitStopped},
    StopEntry{Stop::kCloseFailed, "close-failed", Code::kIO09, texts::kStopCloseFailed.sjis,
              kExitStopped},
    StopEntry{Stop::kUnsetVariable, "unset-variable", Code::kUV05, texts::kStopUnsetVariable.sjis,
              kExitStopped},
    StopEntry{Stop::kUnsetElement, "unset-element", Code::kUV05, texts::kStopUnsetElement.sjis,
              kExitStopped},
    StopEntry{Stop::kInterrupt, "interrupt", Code::kKO05, texts::kStopInterrupt.sjis,
              kExitInterrupted},
};

// The entry of one kind of stop.
constexpr const StopEntry& stop_entry(Stop kind) { return kStops[static_cast<std::size_t>(kind)]; }

// The table holds every kind once, at its own place.
constexpr bool stops_in_order() {
  for (std::size_t i = 0; i < kStops.size(); ++i) {
    if (static_cast<std::size_t>(kStops[i].kind) != i) return false;
  }
  return static_cast<std::size_t>(Stop::kInterrupt) + 1 == kStops.size();
}
static_assert(stops_in_order(), "kStops must list every Stop once, in the order of the enum");

// Every kind has a name of its own: the page tells the kinds apart by it.
constexpr bool stop_names_distinct() {
  for (std::size_t i = 0; i < kStops.size(); ++i) {
    if (std::string_view(kStops[i].name).empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (std::string_view(kStops[i].name) == kStops[j].name) return false;
    }
  }
  return true;
}
static_assert(stop_names_distinct(), "each kind of stop needs a name of its own");

}  // namespace tbk
