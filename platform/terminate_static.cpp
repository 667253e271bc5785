// The handler std::terminate calls, for a program that links the C++ runtime
// statically. The runtime's default handler names the exception's type, so it
// brings its name demangler along (about 120 KB of code); defining the
// runtime's handler variable here keeps that definition, and the demangler,
// out of the link. This handler still writes one line saying why the process
// ends, then aborts as the default one does.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

void write_error(const char* text) {
  // Nothing is left to do about a failed write here: the process is ending.
  if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

[[noreturn]] void terminate_with_a_line() noexcept {
  write_error("torubaniku: terminated: ");
  const char* what = "no exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "an exception of an unknown type";
    }
  }
  write_error(what);
  write_error("\n");
  std::abort();
}

}  // namespace

// The runtime's own name for the handler in force until std::set_terminate.
namespace __cxxabiv1 {  // NOLINT(bugprone-reserved-identifier)
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
std::terminate_handler __terminate_handler = terminate_with_a_line;
}  // namespace __cxxabiv1
