// The thin layer between the program and the operating system: standard
// input and output as raw bytes, the terminal test, the console interrupt
// and the process exit. Everything above it works on these interfaces only,
// so tests can run a whole dialogue on in-memory streams.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace tbk::platform {

// What one read or write call did. Never dropped: every failure is reported.
struct [[nodiscard]] IoResult {
  std::size_t bytes = 0;          // bytes moved
  const char* failure = nullptr;  // the platform's text for a failure, or null
};

class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads at most `capacity` bytes, waiting for at least one. No bytes and no
  // failure means the end of the input. A console interrupt does not end the
  // wait.
  [[nodiscard]] virtual IoResult read(char* buffer, std::size_t capacity) = 0;
  virtual bool is_terminal() const = 0;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes all `size` bytes unless the platform refuses. Fewer bytes and no
  // failure means the device took no more (a full disk).
  [[nodiscard]] virtual IoResult write(const char* data, std::size_t size) = 0;
  // Closes the stream; returns the platform's text for a failure, or null.
  [[nodiscard]] virtual const char* close() = 0;
  virtual bool is_terminal() const = 0;
};

// The pending keyboard interrupt: set by the platform when the user presses
// Ctrl-C or Ctrl-Break, never cleared. It is set from a signal handler on
// POSIX and from the console's own thread on Windows, so it must be a
// lock-free atomic: safe in both places.
using InterruptFlag = std::atomic<bool>;
static_assert(InterruptFlag::is_always_lock_free);

// The character set of the bytes the run writes: Shift_JIS (code page 932)
// unless the user asks for UTF-8. A console that shows characters rather
// than bytes (the Windows console) converts from it.
enum class Encoding { kShiftJis, kUtf8 };

// The console of one run.
struct Console {
  InputStream& in;
  OutputStream& out;
  OutputStream& err;
  const InterruptFlag& interrupt;
};

// The program's texts that the platform itself shows, as Shift_JIS bytes
// without a line end. The layers above own every text; the platform is
// handed the few it needs.
struct ProcessTexts {
  // The line of the pause at the end of a run (Windows: Enter closes the
  // window).
  std::string_view pause;
};

// The process's own console: standard input, output and error, with the
// console interrupt caught into a flag and SIGPIPE ignored (a closed pipe is
// then an ordinary failed write). Call once, before the first read or write.
Console& process_console(Encoding output, const ProcessTexts& texts);

// The last step before the process exits with `status`, which it returns
// unchanged. On Windows, at a console made for this program alone (as after
// a double-click), it first waits for Enter, so the window stays open until
// the user has read the last lines; elsewhere it does nothing.
int finish_process(int status);

}  // namespace tbk::platform
