// The thin layer between the program and the operating system: standard
// input and output as raw bytes, the terminal test, the console interrupt
// and the process exit. Everything above it works on these interfaces only,
// so tests can run a whole dialogue on in-memory streams.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace tbk::platform {

// What one read or write call did. Never dropped: every failure is reported.
struct [[nodiscard]] IoResult {
  std::size_t bytes = 0;          // bytes moved
  const char* failure = nullptr;  // the platform's text for a failure, or null
};

// Neither kind of stream is ever destroyed through the interface, so its
// destructor is not virtual: a stream of its own may then be made at compile
// time and left to the end of the process, with nothing to run at exit.
class InputStream {
 public:
  // Reads at most `capacity` bytes, waiting for at least one. No bytes and no
  // failure means the end of the input. A console interrupt does not end the
  // wait.
  [[nodiscard]] virtual IoResult read(char* buffer, std::size_t capacity) = 0;
  virtual bool is_terminal() const = 0;

 protected:
  ~InputStream() = default;
};

class OutputStream {
 public:
  // Writes all `size` bytes unless the platform refuses. Fewer bytes and no
  // failure means the device took no more (a full disk).
  [[nodiscard]] virtual IoResult write(const char* data, std::size_t size) = 0;
  // Closes the stream; returns the platform's text for a failure, or null.
  [[nodiscard]] virtual const char* close() = 0;
  virtual bool is_terminal() const = 0;
  // Whether the stream shows characters rather than keeping bytes (the
  // Windows console): write_utf8 then shows text given in UTF-8, every
  // character of it, also those that the output encoding lacks. Elsewhere
  // write_utf8 is write, and UTF-8 is not to be given to it.
  virtual bool shows_characters() const { return false; }
  [[nodiscard]] virtual IoResult write_utf8(const char* data, std::size_t size) {
    return write(data, size);
  }

 protected:
  ~OutputStream() = default;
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
  // The console window's title while the run lasts (Windows).
  std::string_view title;
};

// Why the file named for the answers could not be opened.
enum class OpenFailure { kNone, kNotFound, kFolder, kNoPermission, kOther };

// A file to read the answers from in place of standard input: its path as
// the entry point handed it over (see program_main), and, once
// process_console has tried it, why it could not be opened.
struct AnswersFile {
  std::string_view path;
  OpenFailure failure = OpenFailure::kNone;
  std::string failure_text;  // kOther: the platform's text, in the output encoding
  // The same in UTF-8, where standard error shows characters (Windows).
  std::string failure_text_utf8;
};

// The process's own console: standard input, output and error, with the
// console interrupt caught into a flag and SIGPIPE ignored (a closed pipe is
// then an ordinary failed write). Call once, before the first read or write.
// With `answers`, the input is that file, read as standard input redirected
// from it would be; when it cannot be opened, answers->failure says why and
// the input is standard input. On Windows the console's title is
// texts.title until finish_process.
Console& process_console(Encoding output, const ProcessTexts& texts,
                         AnswersFile* answers = nullptr);

// Whether the console is one made for this program alone, as after a
// double-click on the program in Windows' Explorer (or a file dropped on
// it); false elsewhere. Valid after process_console.
bool console_of_its_own();

// An argument as the entry point handed it over, in the bytes of
// `encoding`, for showing to the user: on Windows its UTF-8 converted to
// code page 932 for Shift_JIS (a character the code page lacks becomes
// "?"; a console shows it whole through write_utf8); elsewhere unchanged,
// the bytes as typed.
std::string argument_text(std::string_view argument, Encoding encoding);

// The last step before the process exits with `status`, which it returns
// unchanged. On Windows, at a console made for this program alone (as after
// a double-click), it first waits for Enter, so the window stays open until
// the user has read the last lines; elsewhere it does nothing.
int finish_process(int status);

// The program itself, called by the platform's entry point (main, or wmain
// on Windows) with the command line: on Windows read as UTF-16 and handed
// over in UTF-8, elsewhere the bytes as given. Defined above the platform.
int program_main(int argc, const char* const* argv);

}  // namespace tbk::platform
