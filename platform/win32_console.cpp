/*
 * Carries bytes between the program and Windows: text through the console's UTF-16 calls, raw
 * bytes through files and pipes. What goes to a console passes through console_text and then
 * WriteConsoleW; what is typed comes from ReadConsoleW and passes through to_code_page before the
 * caller sees it. The console calls are handed in as function objects, so the streams and the
 * pause hold the logic and the objects do the system work. Each stream keeps its last failure text
 * in its own failure_, and the pointer it returns is good only until that text is replaced or the
 * stream is gone.
 */
#include "platform/win32_console.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/sjis.h"

namespace tbk::platform::win32 {

namespace {

constexpr UINT kShiftJisCodePage = 932;
constexpr auto kReplacement = static_cast<wchar_t>(sjis::kReplacement);
// UTF-16 units for one WriteConsoleW call: any record and its traceback fit.
constexpr std::size_t kWriteUnits = 4096;
// The most bytes asked of one ReadFile or WriteFile call (a DWORD count).
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

int to_int(std::size_t n) { return static_cast<int>(n); }

// One character of code page 932, or U+FFFD for bytes that are none.
void append_shift_jis_character(std::wstring& out, const char* bytes, int size) {
  wchar_t wide[2];
  // With MB_ERR_INVALID_CHARS a pair that has no character makes the call return 0 instead of
  // giving a default character, so the branch below can write one U+FFFD for it.
  const int n = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes, size, wide, 2);
  if (n <= 0) {
    out += kReplacement;
  } else {
    out.append(wide, static_cast<std::size_t>(n));
  }
}

void append_shift_jis(std::wstring& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (sjis::is_lead_byte(b)) {
      // The length is tested first, so a lead byte at the very end is not paired with a byte
      // beyond the view.
      if (i + 1 < bytes.size() && sjis::is_trail_byte(static_cast<unsigned char>(bytes[i + 1]))) {
        append_shift_jis_character(out, bytes.data() + i, 2);
        i += 2;
      } else {
        out += kReplacement;  // a lead byte alone: its second byte is not here
        // Only the lead byte is used up. In 0x82 0x0A the 0x82 becomes U+FFFD and the 0x0A is then
        // read as a character of its own.
        i += 1;
      }
    } else {
      append_shift_jis_character(out, bytes.data() + i, 1);
      i += 1;
    }
  }
}

// UTF-8 with each malformed or cut sequence as U+FFFD, the system's rule.
void append_utf8(std::wstring& out, std::string_view bytes) {
  // MultiByteToWideChar returns 0 for a length of 0, which would be taken below for a failure and
  // put a U+FFFD on each empty line.
  if (bytes.empty()) return;
  // This first call, without a buffer, only counts the units; the second one writes them behind
  // what `out` already holds.
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), to_int(bytes.size()), nullptr, 0);
  if (n <= 0) {
    out += kReplacement;
    return;
  }
  const std::size_t from = out.size();
  out.resize(from + static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), to_int(bytes.size()), out.data() + from, n);
}

bool ends_with(std::wstring_view text, wchar_t c) { return !text.empty() && text.back() == c; }

}  // namespace

std::wstring from_utf8(std::string_view text) {
  std::wstring out;
  append_utf8(out, text);
  return out;
}

std::vector<std::string> utf8_arguments(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(to_code_page(argv[i], CP_UTF8));
  return arguments;
}

OpenFailure open_failure_of(DWORD error) {
  switch (error) {
    // These all mean that the name leads to no file, whether the file, the folder, the drive or
    // the share is at fault. An error not listed, such as a sharing violation, falls to kOther.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
      return OpenFailure::kNotFound;
    case ERROR_ACCESS_DENIED:
      return OpenFailure::kNoPermission;
    default:
      return OpenFailure::kOther;
  }
}

// The old title is read before the new one is set, and is stored only once the change has worked,
// so after a failed first call put_back() does nothing. Call it once before put_back(): a second
// call would store the program's own title as the one to restore.
bool ConsoleTitle::set(std::string_view title) {
  if (title.empty()) return false;
  wchar_t before[1024];
  // GetConsoleTitleW returns 0 both for an empty title and for a failure. Only the error code
  // tells them apart, so one left by an earlier call must be cleared first.
  SetLastError(ERROR_SUCCESS);
  const DWORD n = GetConsoleTitleW(before, static_cast<DWORD>(std::size(before)));
  if (n == 0 && GetLastError() != ERROR_SUCCESS) return false;  // no console
  const std::wstring wanted = console_text(title, Encoding::kShiftJis);
  if (SetConsoleTitleW(wanted.c_str()) == 0) return false;
  before_.assign(before, n);
  changed_ = true;
  return true;
}

void ConsoleTitle::put_back() {
  if (!changed_) return;
  changed_ = false;
  SetConsoleTitleW(before_.c_str());
}

UINT code_page_of(Encoding encoding) {
  return encoding == Encoding::kUtf8 ? CP_UTF8 : kShiftJisCodePage;
}

std::wstring console_text(std::string_view bytes, Encoding encoding) {
  std::wstring out;
  out.reserve(bytes.size() + 2);
  std::size_t from = 0;
  // "A\r\n\r\nB" gives the lines "A", "" and "B", with `from` at 0, 3 and 5. Bytes that end in CR
  // LF leave `from` at the size, which ends the loop without a further line.
  while (from < bytes.size()) {
    const std::size_t crlf = bytes.find("\r\n", from);
    const std::size_t end = crlf == std::string_view::npos ? bytes.size() : crlf;
    const std::string_view line = bytes.substr(from, end - from);
    if (encoding == Encoding::kUtf8) {
      append_utf8(out, line);
    } else {
      append_shift_jis(out, line);
    }
    if (crlf == std::string_view::npos) break;
    out += L"\r\n";
    from = crlf + 2;
  }
  return out;
}

std::string to_code_page(std::wstring_view text, UINT code_page) {
  if (text.empty()) return {};
  // CP_UTF8 takes no flags but its own; it has every character anyway.
  DWORD flags = 0;
  // Declared outside the branch because `text` is made to view it below, and it must live until
  // both conversion calls are done.
  std::wstring one_unit_each;
  if (code_page != CP_UTF8) {
    flags = WC_NO_BEST_FIT_CHARS;
    // Code page 932 has no character beyond U+FFFF: a surrogate pair is one
    // such character, so one "?", as is a surrogate alone.
    one_unit_each.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const wchar_t c = text[i];
      if (is_high_surrogate(c) || is_low_surrogate(c)) {
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
          ++i;
        }
        one_unit_each += L'?';
      } else {
        one_unit_each += c;
      }
    }
    text = one_unit_each;
  }
  const int n = WideCharToMultiByte(code_page, flags, text.data(), to_int(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  // A failed conversion still gives one "?" for each unit, so the length of the text remains
  // visible.
  if (n <= 0) return std::string(text.size(), '?');
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, flags, text.data(), to_int(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

std::wstring trim_message(std::wstring_view message) {
  const auto is_end = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!message.empty() && is_end(message.back())) message.remove_suffix(1);
  // One stop goes at most: "Wait..." becomes "Wait..". Blanks are cut on both sides of this step,
  // so "Failed .\r\n" loses its line end, then the period, then the blank before it.
  if (ends_with(message, L'.') || ends_with(message, L'\x3002')) message.remove_suffix(1);
  while (!message.empty() && is_end(message.back())) message.remove_suffix(1);
  return std::wstring(message);
}

std::string failure_text(DWORD error, Encoding encoding) {
  // System messages can hold inserts such as %1, and no arguments are passed for them, so they
  // must be left as they are. With ALLOCATE_BUFFER the system allocates the text and stores its
  // address in `message`, which is why the call gets a pointer to that pointer.
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
  const DWORD languages[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)};
  // The languages are tried in order; one that has no message, or only one that trims to nothing,
  // gives way to the next.
  for (const DWORD language : languages) {
    wchar_t* message = nullptr;
    const DWORD n = FormatMessageW(kFlags, nullptr, error, language,
                                   reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (n == 0 || message == nullptr) continue;
    const std::wstring trimmed = trim_message(std::wstring_view(message, n));
    // The buffer belongs to this function; `trimmed` is a copy, so it outlives the release.
    LocalFree(message);
    if (!trimmed.empty()) return to_code_page(trimmed, code_page_of(encoding));
  }
  return "error " + std::to_string(error);
}

BOOL on_console_event(DWORD event, InterruptFlag& interrupt) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The system runs console handlers on a thread of their own. Relaxed order is enough because the
  // store announces nothing but the flag itself.
  interrupt.store(true, std::memory_order_relaxed);
  return TRUE;
}

ReadConsoleFn read_console(HANDLE console) {
  return [console](wchar_t* buffer, DWORD capacity) {
    ConsoleRead r;
    // ReadConsoleW can succeed with 0 units after Ctrl-C and tell so only through the error code.
    // Clearing it keeps an older error from being mistaken for that.
    SetLastError(ERROR_SUCCESS);
    r.ok = ReadConsoleW(console, buffer, capacity, &r.units, nullptr) != 0;
    r.error = GetLastError();
    return r;
  };
}

WriteConsoleFn write_console(HANDLE console) {
  return [console](const wchar_t* text, DWORD units, DWORD* written) {
    return WriteConsoleW(console, text, units, written, nullptr) != 0;
  };
}

// ---- The pause at the end of a run ----

bool pauses_at_end(bool input_is_console, bool output_is_console, DWORD console_processes) {
  return input_is_console && output_is_console && console_processes == 1;
}

DWORD console_process_count() {
  // Room for two is enough to tell one from more: with more processes than
  // room the call returns how many there are.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2);
}

bool ends_pause(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT;
}

void pause(const PauseSteps& steps, std::string_view line) {
  steps.discard_input();  // if it fails, a typed-ahead line may end the wait early: no harm
  const std::wstring shown = console_text(std::string(line) + "\r\n", Encoding::kShiftJis);
  if (!steps.show(shown)) return;
  // Taken after the line is shown, so the time runs from when the user can see it. Shown at 1000
  // ms, a line typed at 1400 is dropped and one at 1500 ends the pause.
  const ULONGLONG shown_at = steps.now_ms();
  for (;;) {
    const PauseRead read = steps.wait();
    if (!read.ok || read.ctrl_z) return;
    // Unsigned: a clock read wrong can only end the pause, never hold it.
    if (steps.now_ms() - shown_at >= kPauseGraceMs) return;
  }
}

// ---- Console input ----

ConsoleInput::ConsoleInput(ReadConsoleFn read, Encoding encoding)
    : read_(std::move(read)), encoding_(encoding) {}

// Converts one console read whole into pending_ and hands it out in pieces: 10 bytes with a
// capacity of 4 go out as 4, 4 and 2, and only the next call asks the console again. The capacity
// must not be 0, since a count of 0 means the end of the input.
IoResult ConsoleInput::read(char* buffer, std::size_t capacity) {
  while (at_ == pending_.size()) {
    // The extra unit is for a surrogate half kept from the read before, which goes in front of the
    // new units.
    wchar_t wide[kUnits + 1];
    std::size_t kept = 0;
    if (high_surrogate_ != 0) wide[kept++] = high_surrogate_;
    const ConsoleRead r = read_(wide + kept, kUnits);
    if (r.error == ERROR_OPERATION_ABORTED && (!r.ok || r.units == 0)) {
      continue;  // Ctrl-C or Ctrl-Break: the line is still to come
    }
    if (!r.ok) {
      failure_ = failure_text(r.error, encoding_);
      return {0, failure_.c_str()};
    }
    if (r.units == 0) return {0, nullptr};  // the console has no more input
    std::size_t units = kept + std::min<std::size_t>(r.units, kUnits);
    // Cleared only after a read that gave units, so the kept half survives a read cut short and
    // tried again.
    high_surrogate_ = 0;
    if (is_high_surrogate(wide[units - 1])) {
      // Converted apart, the two halves would become two "?"; joined with the next read they
      // become one.
      high_surrogate_ = wide[--units];  // its second half comes with the next read
      // Nothing is left to convert yet, and returning 0 bytes would look like the end of the
      // input.
      if (units == 0) continue;
    }
    pending_ = to_code_page(std::wstring_view(wide, units), kShiftJisCodePage);
    at_ = 0;
  }
  const std::size_t n = std::min(capacity, pending_.size() - at_);
  std::memcpy(buffer, pending_.data() + at_, n);
  at_ += n;
  return {n, nullptr};
}

// ---- Console output ----

ConsoleOutput::ConsoleOutput(WriteConsoleFn write, Encoding encoding, HANDLE handle)
    : write_(std::move(write)), encoding_(encoding), handle_(handle) {}

IoResult ConsoleOutput::write(const char* data, std::size_t size) {
  return write_in(std::string_view(data, size), encoding_);
}

IoResult ConsoleOutput::write_utf8(const char* data, std::size_t size) {
  return write_in(std::string_view(data, size), Encoding::kUtf8);
}

// Reports the whole size or 0, unlike HandleOutput::write, because the progress here is counted in
// UTF-16 units and not in the caller's bytes.
IoResult ConsoleOutput::write_in(std::string_view bytes, Encoding encoding) {
  const std::size_t size = bytes.size();
  const std::wstring text = console_text(bytes, encoding);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    // A text of 10,000 units goes out in calls of 4096, 4096 and 1808 when each takes all it is
    // given.
    const DWORD units = static_cast<DWORD>(std::min(text.size() - done, kWriteUnits));
    if (!write_(text.data() + done, units, &written)) {
      // The text is in the stream's own encoding_, even when the bytes came through write_utf8.
      failure_ = failure_text(GetLastError(), encoding_);
      return {0, failure_.c_str()};
    }
    if (written == 0) return {0, nullptr};  // the console took nothing
    done += written;
  }
  return {size, nullptr};
}

const char* ConsoleOutput::close() {
  // A stream made without a handle has nothing to close and counts as closed well.
  if (handle_ == nullptr || CloseHandle(handle_) != 0) return nullptr;
  failure_ = failure_text(GetLastError(), encoding_);
  return failure_.c_str();
}

// ---- Files and pipes ----

IoResult HandleInput::read(char* buffer, std::size_t capacity) {
  DWORD n = 0;
  // Limited before the cast: a capacity of 2^32 would otherwise become a DWORD of 0.
  const DWORD ask = static_cast<DWORD>(std::min(capacity, kMaxTransfer));
  if (ReadFile(handle_, buffer, ask, &n, nullptr) != 0) return {n, nullptr};
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, nullptr};
  failure_ = failure_text(error, encoding_);
  return {0, failure_.c_str()};
}

IoResult HandleOutput::write(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD n = 0;
    const DWORD ask = static_cast<DWORD>(std::min(size - done, kMaxTransfer));
    if (WriteFile(handle_, data + done, ask, &n, nullptr) == 0) {
      failure_ = failure_text(GetLastError(), encoding_);
      // `done` holds the bytes that earlier calls took, so the caller learns how far the data got
      // before the failure.
      return {done, failure_.c_str()};
    }
    // Without this a device that accepts nothing yet reports success would keep the loop running
    // forever.
    if (n == 0) break;  // the device takes no more: a short write
    done += n;
  }
  return {done, nullptr};
}

const char* HandleOutput::close() {
  if (CloseHandle(handle_) != 0) return nullptr;
  failure_ = failure_text(GetLastError(), encoding_);
  return failure_.c_str();
}

}  // namespace tbk::platform::win32
