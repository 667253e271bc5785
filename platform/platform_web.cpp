// Web implementation of the platform layer: the page plays the console. Its
// script hands over each line the user sends as Shift_JIS bytes, shows every
// record the moment it is written, and sets the pending interrupt when the
// user presses the page's Ctrl-C button. The page is a terminal, so input and
// output both report one: records go out at once, and a line holding 0x1A
// ends the input.
//
// The script side is the module's `tbk` object (web/terminal.js on the
// page, web/test/node_check.js under node): tbk.read(capacity) resolves with
// at most `capacity` bytes of input, tbk.write(stream, bytes) receives the
// bytes of standard output (1) or standard error (2), tbk.close(stream) ends
// a stream.
#include <emscripten.h>

#include <cstddef>

#include "platform/platform.h"

// Waits, without blocking the page, for the bytes of the next line the user
// sends (the run's stack is saved and restored around the wait), copies at
// most `capacity` of them to `buffer` and keeps the rest for the next call.
// Returns the count of bytes copied; none is the end of the input, which the
// page never gives (it has no end-of-input key).
EM_ASYNC_JS(int, tbk_web_read, (char* buffer, int capacity), {
  const bytes = await Module.tbk.read(capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// Hands `size` bytes at `data` to the page, to standard output (`stream` 1)
// or standard error (2). The page takes every byte: a write never fails.
EM_JS(void, tbk_web_write, (int stream, const char* data, int size),
      { Module.tbk.write(stream, HEAPU8.slice(data, data + size)); });

// Tells the page that a stream is closed.
EM_JS(void, tbk_web_close, (int stream), { Module.tbk.close(stream); });

namespace tbk::platform {
namespace {

InterruptFlag g_interrupt{false};

// The page's numbers for the two output streams.
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// One call moves at most this many bytes, so a count always fits an int.
constexpr std::size_t kMaxTransfer = 1 << 30;

int clamp(std::size_t size) { return static_cast<int>(size < kMaxTransfer ? size : kMaxTransfer); }

class PageInput final : public InputStream {
 public:
  IoResult read(char* buffer, std::size_t capacity) override {
    return {static_cast<std::size_t>(tbk_web_read(buffer, clamp(capacity))), nullptr};
  }
  bool is_terminal() const override { return true; }
};

class PageOutput final : public OutputStream {
 public:
  explicit PageOutput(int stream) : stream_(stream) {}
  IoResult write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const int n = clamp(size - done);
      tbk_web_write(stream_, data + done, n);
      done += static_cast<std::size_t>(n);
    }
    return {done, nullptr};
  }
  [[nodiscard]] const char* close() override {
    tbk_web_close(stream_);
    return nullptr;
  }
  bool is_terminal() const override { return true; }

 private:
  int stream_;
};

}  // namespace

// The page names no file: its entry point never passes one.
Console& process_console(Encoding /*output*/, const ProcessTexts& /*texts*/,
                         AnswersFile* /*answers*/) {
  static PageInput in;
  static PageOutput out(kStandardOutput);
  static PageOutput err(kStandardError);
  static Console console{in, out, err, g_interrupt};
  return console;
}

}  // namespace tbk::platform

// The page's Ctrl-C button: sets the pending interrupt, as the console
// interrupt does. Safe to call while the run waits for a line.
extern "C" void tbk_web_interrupt() {
  tbk::platform::g_interrupt.store(true, std::memory_order_relaxed);
}
