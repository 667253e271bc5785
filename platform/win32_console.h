// The pieces of the Windows platform layer: the console's character
// conversions, the console and file streams, the failure texts and the
// console control events. Built only for Windows; platform_win32.cpp puts
// them together for the process, and win32_console_test.cpp drives them with
// fake console reads and writes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tbk::platform::win32 {

// The code page of the bytes the run writes: 932 (Shift_JIS) or CP_UTF8.
UINT code_page_of(Encoding encoding);

// What the console shows for the bytes of one write: the bytes of each line
// before its CR LF are read in the output encoding, and the CR LF itself is
// kept. A byte that is not a whole character (a lead byte without its second
// byte) shows as U+FFFD and never takes the line end with it.
std::wstring console_text(std::string_view bytes, Encoding encoding);

// Characters in the bytes of a code page, with no best-fit: a character the
// code page lacks becomes "?", never a look-alike (a typed "²" is not "2").
std::string to_code_page(std::wstring_view text, UINT code_page);

// A system message without what ends it: blanks, line ends and one final
// period or "。".
std::wstring trim_message(std::wstring_view message);

// The system's text for an error code, in English (US) where the system has
// it, else in the system's language, trimmed, in the output encoding.
std::string failure_text(DWORD error, Encoding encoding);

// UTF-8 as UTF-16, each malformed sequence as U+FFFD (the way back is
// to_code_page with CP_UTF8).
std::wstring from_utf8(std::string_view text);

// The program's arguments from wmain's UTF-16 ones: argv[0] to
// argv[argc - 1] in UTF-8.
std::vector<std::string> utf8_arguments(int argc, const wchar_t* const* argv);

// Why a file named for the answers could not be opened, from the error of
// GetFileAttributesW or CreateFileW.
OpenFailure open_failure_of(DWORD error);

// Console control events: Ctrl-C and Ctrl-Break set the pending interrupt and
// are handled (TRUE); any other event (closing the console, logging off) is
// left to the next handler (FALSE).
BOOL on_console_event(DWORD event, InterruptFlag& interrupt);

// One ReadConsoleW call: whether it succeeded, how many UTF-16 units it
// gave, and GetLastError() after it.
struct ConsoleRead {
  bool ok = false;
  DWORD units = 0;
  DWORD error = 0;
};
using ReadConsoleFn = std::function<ConsoleRead(wchar_t* buffer, DWORD capacity)>;
// One WriteConsoleW call: whether it succeeded and how many units it took.
using WriteConsoleFn = std::function<bool(const wchar_t* text, DWORD units, DWORD* written)>;

ReadConsoleFn read_console(HANDLE console);
WriteConsoleFn write_console(HANDLE console);

// ---- The console's title ----

// The console window's title, named after the program while the run lasts
// (in place of the path of the .exe), and the one it had put back after.
class ConsoleTitle {
 public:
  // Shows `title` (code page 932 bytes); false where there is no console or
  // its title cannot be read or set. An empty title is a title too.
  bool set(std::string_view title);
  // Puts back the title from before set(), once; nothing when set() did not
  // change it.
  void put_back();

 private:
  std::wstring before_;
  bool changed_ = false;
};

// ---- The pause at the end of a run ----

// Whether the end of the run waits for the user before the process exits:
// only when standard input and standard output are both the console and no
// process but this one is attached to it. That is a console made for the
// program alone, as when it is started by a double-click in Explorer, whose
// window would otherwise close the moment the last line is written. A shell's
// console counts the shell too; a count of 0 is a failed count.
bool pauses_at_end(bool input_is_console, bool output_is_console, DWORD console_processes);

// The number of processes attached to this process's console (0 on failure).
DWORD console_process_count();

// Whether a console control event ends the pause: Ctrl-C, Ctrl-Break and
// closing the window do; logging off and shutting down are left to the
// system.
bool ends_pause(DWORD event);

// What one read of the pause gave: whether it worked, and whether the line
// held Ctrl-Z (0x1A), which ends the pause at once.
struct PauseRead {
  bool ok = false;
  bool ctrl_z = false;
};

// The steps of the pause on a console, each true when it worked: dropping
// the input typed ahead, showing a text, one read of a typed line (which
// Enter ends, as do Ctrl-Z then Enter, and Ctrl-C or Ctrl-Break, which cut
// it short), and the time in milliseconds on a clock that never goes back.
struct PauseSteps {
  std::function<bool()> discard_input;
  std::function<bool(std::wstring_view text)> show;
  std::function<PauseRead()> wait;
  std::function<ULONGLONG()> now_ms;
};

// How long after the pause line a typed line is still taken for one meant
// for the dialogue (the second Enter of an IME's Enter to confirm and Enter
// to send, or a key pressed twice) and dropped: 0.5 s.
inline constexpr ULONGLONG kPauseGraceMs = 500;

// The pause: drops what was typed ahead (a pasted list of answers would end
// the wait at once), shows `line` (code page 932 bytes, without its line
// end: the program's text saying Enter closes the window), and waits for a
// typed line that comes kPauseGraceMs or more after the line was shown;
// the lines before are dropped. A line with Ctrl-Z ends it whenever it
// comes, as does a read that fails (Ctrl-C and Ctrl-Break end the process
// from the control handler). A pause whose line cannot be shown waits for
// nothing; whatever fails, nothing is said about it.
void pause(const PauseSteps& steps, std::string_view line);

// Typed lines from the console, as the code page 932 bytes a code page 932
// console would have given. A read cut short by Ctrl-C or Ctrl-Break
// (ERROR_OPERATION_ABORTED) is read again, so the read keeps waiting for its
// line. The line holding Ctrl-Z (0x1A) is left to the line reader, which
// takes it as the end of the input, as at any terminal.
class ConsoleInput final : public InputStream {
 public:
  static constexpr DWORD kUnits = 1024;  // UTF-16 units asked of one console read

  ConsoleInput(ReadConsoleFn read, Encoding encoding);
  IoResult read(char* buffer, std::size_t capacity) override;
  bool is_terminal() const override { return true; }

 private:
  ReadConsoleFn read_;
  Encoding encoding_;
  std::string pending_;  // converted bytes not yet handed out
  std::size_t at_ = 0;
  wchar_t high_surrogate_ = 0;  // the first half of a pair cut by the read's end
  std::string failure_;
};

// Records to the console: each write's bytes shown as characters
// (console_text), whatever the console's own code page. The console's code
// page is never changed.
class ConsoleOutput final : public OutputStream {
 public:
  ConsoleOutput(WriteConsoleFn write, Encoding encoding, HANDLE handle = nullptr);
  IoResult write(const char* data, std::size_t size) override;
  [[nodiscard]] const char* close() override;
  bool is_terminal() const override { return true; }
  bool shows_characters() const override { return true; }
  // The bytes read as UTF-8 whatever the output encoding.
  IoResult write_utf8(const char* data, std::size_t size) override;

 private:
  IoResult write_in(std::string_view bytes, Encoding encoding);

  WriteConsoleFn write_;
  Encoding encoding_;
  HANDLE handle_;
  std::string failure_;
};

// A file or pipe as standard input: raw bytes through ReadFile. A pipe whose
// writer has closed is the end of the input.
class HandleInput final : public InputStream {
 public:
  HandleInput(HANDLE handle, Encoding encoding) : handle_(handle), encoding_(encoding) {}
  IoResult read(char* buffer, std::size_t capacity) override;
  bool is_terminal() const override { return false; }

 private:
  HANDLE handle_;
  Encoding encoding_;
  std::string failure_;
};

// A file or pipe as standard output or error: raw bytes through WriteFile,
// nothing translated. A pipe whose reader has gone fails the write.
class HandleOutput final : public OutputStream {
 public:
  HandleOutput(HANDLE handle, Encoding encoding) : handle_(handle), encoding_(encoding) {}
  IoResult write(const char* data, std::size_t size) override;
  [[nodiscard]] const char* close() override;
  bool is_terminal() const override { return false; }

 private:
  HANDLE handle_;
  Encoding encoding_;
  std::string failure_;
};

}  // namespace tbk::platform::win32
