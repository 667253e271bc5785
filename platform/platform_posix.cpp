// POSIX implementation of the platform layer: read(2), write(2), isatty(3)
// and sigaction(2) on file descriptors 0, 1 and 2.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace tbk::platform {
namespace {

InterruptFlag g_interrupt{false};

extern "C" void on_interrupt(int /*signal*/) { g_interrupt.store(true, std::memory_order_relaxed); }

class FdInput final : public InputStream {
 public:
  explicit FdInput(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}
  IoResult read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, capacity);
      if (n >= 0) return {static_cast<std::size_t>(n), nullptr};
      if (errno != EINTR) return {0, std::strerror(errno)};
    }
  }
  bool is_terminal() const override { return terminal_; }

 private:
  int fd_;
  bool terminal_;
};

class FdOutput final : public OutputStream {
 public:
  explicit FdOutput(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}
  IoResult write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n == 0) {
        break;  // the device takes no more: a short write
      } else if (errno != EINTR) {
        return {done, std::strerror(errno)};
      }
    }
    return {done, nullptr};
  }
  [[nodiscard]] const char* close() override {
    if (::close(fd_) == 0 || errno == EINTR) return nullptr;
    return std::strerror(errno);
  }
  bool is_terminal() const override { return terminal_; }

 private:
  int fd_;
  bool terminal_;
};

void catch_signals() {
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  // SA_RESTART keeps a read that waits for its line waiting across Ctrl-C.
  interrupt.sa_flags = SA_RESTART;
  sigaction(SIGINT, &interrupt, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

Console& process_console(Encoding /*output*/, const ProcessTexts& /*texts*/) {
  catch_signals();
  static FdInput in(STDIN_FILENO);
  static FdOutput out(STDOUT_FILENO);
  static FdOutput err(STDERR_FILENO);
  static Console console{in, out, err, g_interrupt};
  return console;
}

int finish_process(int status) { return status; }

}  // namespace tbk::platform
