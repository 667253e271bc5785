// Compiled twice by the test suite: as it is, it must compile; with
// TORUBANIKU_TYPO defined it names a code that does not exist and must not.
// So a mistyped diagnostic code is caught by the compiler.
#include "console/stops.h"

namespace {

#ifdef TORUBANIKU_TYPO
constexpr tbk::Code kMistyped = tbk::Code::kIO08;
#else
constexpr tbk::Code kMistyped = tbk::Code::kIO09;
#endif

static_assert(tbk::code_text(kMistyped).size() == 5);

}  // namespace
