// POSIX implementation of the platform layer: read(2), write(2), isatty(3)
// and sigaction(2) on file descriptors 0, 1 and 2, and open(2) for a file
// of answers named on the command line.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace tbk::platform {
namespace {

// At file scope because a signal handler is passed no object to reach it through; the Console
// refers to this same flag.
InterruptFlag g_interrupt{false};

// A lock-free atomic store is one of the few things a signal handler may do. Relaxed order is
// enough, since the flag announces no other data.
extern "C" void on_interrupt(int /*signal*/) { g_interrupt.store(true, std::memory_order_relaxed); }

// Standard input until read_from names another descriptor.
class FdInput final : public InputStream {
 public:
  constexpr FdInput() = default;
  void read_from(int fd) { fd_ = fd; }
  IoResult read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, capacity);
      if (n >= 0) return {static_cast<std::size_t>(n), nullptr};
      if (errno != EINTR) return {0, std::strerror(errno)};
    }
  }
  bool is_terminal() const override { return isatty(fd_) == 1; }

 private:
  int fd_ = STDIN_FILENO;
};

class FdOutput final : public OutputStream {
 public:
  constexpr explicit FdOutput(int fd) : fd_(fd) {}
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
  bool is_terminal() const override { return isatty(fd_) == 1; }

 private:
  int fd_;
};

// The process's streams, made at compile time (constant initialisation:
// their constructors are constexpr) and never destroyed, since nothing of
// them is left to do at exit: no guard, no exit handler, and a terminal test
// only when the layer above asks for one.
FdInput g_in;
FdOutput g_out(STDOUT_FILENO);
FdOutput g_err(STDERR_FILENO);
Console g_console{g_in, g_out, g_err, g_interrupt};

void catch_signals() {
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  // SA_RESTART keeps a read that waits for its line waiting across Ctrl-C.
  interrupt.sa_flags = SA_RESTART;
  sigaction(SIGINT, &interrupt, nullptr);

  // By default SIGPIPE would kill the process; ignored, it lets write(2) fail with EPIPE, which
  // FdOutput::write returns as text.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

OpenFailure failure_of(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return OpenFailure::kNotFound;
    case EACCES:
    case EPERM:
      return OpenFailure::kNoPermission;
    case EISDIR:
      return OpenFailure::kFolder;
    default:
      return OpenFailure::kOther;
  }
}

// The descriptor to read the answers from: the file named, or standard
// input when there is none or it cannot be opened (then `answers` says why).
int input_descriptor(AnswersFile* answers) {
  if (answers == nullptr) return STDIN_FILENO;
  const std::string path(answers->path);
  // A folder would open for reading too (only reading it fails): it is
  // told by opening it as one. (Not fstat(2), which would bring the
  // program one more versioned symbol to look up at every start.)
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int fd = -1;
  int error = EISDIR;
  if (folder >= 0) {
    ::close(folder);
  } else {
    fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
  }
  if (error == 0) return fd;
  answers->failure = failure_of(error);
  if (answers->failure == OpenFailure::kOther) answers->failure_text = std::strerror(error);
  return STDIN_FILENO;
}

}  // namespace

Console& process_console(Encoding /*output*/, const ProcessTexts& /*texts*/, AnswersFile* answers) {
  catch_signals();
  g_in.read_from(input_descriptor(answers));
  return g_console;
}

int finish_process(int status) { return status; }

bool console_of_its_own() { return false; }

std::string argument_text(std::string_view argument, Encoding /*encoding*/) {
  return std::string(argument);
}

}  // namespace tbk::platform
