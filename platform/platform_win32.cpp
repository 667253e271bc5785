// Windows implementation of the platform layer. A standard handle is the
// console when GetConsoleMode succeeds on it: there the program reads typed
// characters with ReadConsoleW and shows its records with WriteConsoleW, so
// they read right whatever the console's code page. Any other handle is a
// file or pipe and gets the same raw bytes as on Linux through ReadFile and
// WriteFile. Ctrl-C and Ctrl-Break set the pending interrupt.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_console.h"

namespace tbk::platform {
namespace {

InterruptFlag g_interrupt{false};

BOOL WINAPI on_control(DWORD event) { return win32::on_console_event(event, g_interrupt); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

InputStream& standard_input(Encoding encoding) {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  if (is_console(handle)) {
    static win32::ConsoleInput console(win32::read_console(handle), encoding);
    return console;
  }
  static win32::HandleInput file(handle, encoding);
  return file;
}

// Standard output and standard error, each once.
template <DWORD StdHandle>
OutputStream& standard_output(Encoding encoding) {
  const HANDLE handle = GetStdHandle(StdHandle);
  if (is_console(handle)) {
    static win32::ConsoleOutput console(win32::write_console(handle), encoding, handle);
    return console;
  }
  static win32::HandleOutput file(handle, encoding);
  return file;
}

}  // namespace

Console& process_console(Encoding output) {
  SetConsoleCtrlHandler(on_control, TRUE);
  static Console console{standard_input(output), standard_output<STD_OUTPUT_HANDLE>(output),
                         standard_output<STD_ERROR_HANDLE>(output), g_interrupt};
  return console;
}

}  // namespace tbk::platform
