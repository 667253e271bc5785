// Windows implementation of the platform layer. A standard handle is the
// console when GetConsoleMode succeeds on it: there the program reads typed
// characters with ReadConsoleW and shows its records with WriteConsoleW, so
// they read right whatever the console's code page. Any other handle is a
// file or pipe and gets the same raw bytes as on Linux through ReadFile and
// WriteFile. Ctrl-C and Ctrl-Break set the pending interrupt. At a console
// made for the program alone the end of the run waits for Enter pressed
// after the result is on screen. A file of
// answers named on the command line is opened with CreateFileW, its path
// read as UTF-16, and read as a redirected standard input would be. The
// console's title names the program while it runs.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/platform.h"
#include "platform/win32_console.h"

namespace tbk::platform {
namespace {

InterruptFlag g_interrupt{false};
// Whether the end of the run waits (decided when the console is set up,
// before the run closes standard output), and the run's exit status while
// it waits (-1 before).
bool g_pauses = false;
std::string_view g_pause_line;  // handed down by process_console
std::atomic<int> g_status_at_pause{-1};
// The console's title: the program's while the run lasts; the one it had
// comes back at the end when the console is shared.
win32::ConsoleTitle g_title;
static_assert(std::atomic<int>::is_always_lock_free);

BOOL WINAPI on_control(DWORD event) {
  // While the pause waits, Ctrl-C, Ctrl-Break and closing the window end
  // the process at once, with the run's own exit status (a console read may
  // go on waiting across Ctrl-C, and a closed window would give the
  // system's status).
  const int status = g_status_at_pause.load();
  if (status >= 0 && win32::ends_pause(event)) ExitProcess(static_cast<UINT>(status));
  return win32::on_console_event(event, g_interrupt);
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// The file of answers, or INVALID_HANDLE_VALUE with `answers` saying why
// it cannot be read (the system's text in `encoding`). A folder is told from
// a file by its attributes, as opening one fails with the error of a file
// one may not read.
HANDLE open_answers(AnswersFile& answers, Encoding encoding) {
  const std::wstring path = win32::from_utf8(answers.path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  DWORD error = 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    answers.failure = OpenFailure::kFolder;
    return INVALID_HANDLE_VALUE;
  } else {
    file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) error = GetLastError();
  }
  if (file != INVALID_HANDLE_VALUE) return file;
  answers.failure = win32::open_failure_of(error);
  if (answers.failure == OpenFailure::kOther) {
    answers.failure_text = win32::failure_text(error, encoding);
    answers.failure_text_utf8 = win32::failure_text(error, Encoding::kUtf8);
  }
  return INVALID_HANDLE_VALUE;
}

InputStream& standard_input(Encoding encoding, AnswersFile* answers) {
  const HANDLE opened =
      answers != nullptr ? open_answers(*answers, encoding) : INVALID_HANDLE_VALUE;
  if (opened != INVALID_HANDLE_VALUE) {
    static win32::HandleInput answers_file(opened, encoding);
    return answers_file;
  }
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

// The pause on the console itself: standard output has been closed by then,
// so the line goes to the console's own screen buffer (CONOUT$).
void pause_at_console() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  const win32::WriteConsoleFn write = win32::write_console(out);
  const win32::ReadConsoleFn read = win32::read_console(in);
  win32::pause({
                   [in] { return FlushConsoleInputBuffer(in) != 0; },
                   [&write](std::wstring_view text) {
                     DWORD written = 0;
                     return write(text.data(), static_cast<DWORD>(text.size()), &written) &&
                            written == text.size();
                   },
                   [&read] {
                     wchar_t line[256];
                     const win32::ConsoleRead r = read(line, 256);
                     const std::wstring_view typed(line, r.ok ? std::min<DWORD>(r.units, 256) : 0);
                     // No units: the console has no more input, nothing to wait for.
                     return win32::PauseRead{.ok = r.ok && r.units > 0,
                                             .ctrl_z = typed.find(L'\x1A') != typed.npos};
                   },
                   [] { return GetTickCount64(); },
               },
               g_pause_line);
  CloseHandle(out);
}

}  // namespace

Console& process_console(Encoding output, const ProcessTexts& texts, AnswersFile* answers) {
  g_pause_line = texts.pause;
  SetConsoleCtrlHandler(on_control, TRUE);
  g_pauses = win32::pauses_at_end(is_console(GetStdHandle(STD_INPUT_HANDLE)),
                                  is_console(GetStdHandle(STD_OUTPUT_HANDLE)),
                                  win32::console_process_count());
  (void)g_title.set(texts.title);  // a console without a title keeps its own
  static Console console{standard_input(output, answers),
                         standard_output<STD_OUTPUT_HANDLE>(output),
                         standard_output<STD_ERROR_HANDLE>(output), g_interrupt};
  return console;
}

bool console_of_its_own() { return g_pauses; }

std::string argument_text(std::string_view argument, Encoding encoding) {
  if (encoding == Encoding::kUtf8) return std::string(argument);
  return win32::to_code_page(win32::from_utf8(argument), win32::code_page_of(Encoding::kShiftJis));
}

int finish_process(int status) {
  // A console that stays after the run gets its own title back; one of the
  // program's own closes with it.
  if (!g_pauses) g_title.put_back();
  if (g_pauses) {
    g_status_at_pause.store(status);
    pause_at_console();
  }
  return status;
}

}  // namespace tbk::platform
