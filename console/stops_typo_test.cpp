// Compiled twice by the test suite with TORUBANIKU_CODE set to the name of a
// code: with kIO09 it must compile, with the mistyped kIO08 it must not. So a
// mistyped diagnostic code is caught by the compiler.
#include "console/stops.h"

namespace {

constexpr tbk::Code kNamed = tbk::Code::TORUBANIKU_CODE;
static_assert(tbk::code_text(kNamed).size() == 5);

}  // namespace
