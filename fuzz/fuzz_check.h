// The fuzz targets' own assertion: a broken invariant prints what was
// expected and ends the process, so libFuzzer records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what, std::string_view note) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  if (!note.empty()) {
    std::string shown;  // control bytes escaped, so the note stays on the screen
    for (const char c : note) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u < 0x7F) {
        shown += c;
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(u));
        shown += hex;
      }
    }
    std::fprintf(stderr, "  %s\n", shown.c_str());
  }
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond, note)                                    \
  do {                                                            \
    if (!(cond)) ::fuzz::fail(__FILE__, __LINE__, #cond, (note)); \
  } while (false)
