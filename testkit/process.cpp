#include "testkit/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace tbk::testkit {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int checked(int result, const char* what) {
  if (result < 0) fail(what);
  return result;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void set_nonblocking(int fd) {
  const int flags = checked(fcntl(fd, F_GETFL), "fcntl");
  checked(fcntl(fd, F_SETFL, flags | O_NONBLOCK), "fcntl");
}

void set_cloexec(int fd) { checked(fcntl(fd, F_SETFD, FD_CLOEXEC), "fcntl"); }

// An unlinked regular file in the temporary directory.
int temporary_file() {
  std::string name = (std::filesystem::temp_directory_path() / "torubaniku-XXXXXX").string();
  const int fd = checked(mkostemp(name.data(), O_CLOEXEC), "mkostemp");
  ::unlink(name.c_str());
  return fd;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string read_file(int fd) {
  std::string bytes;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("pread");
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// The terminal settings the program meets: line input with ^C, ^D, erase and
// kill; no echo, so the screen holds only what the program wrote; no output
// processing, so its CR LF stay CR LF; no suspend key, so ^Z is a byte.
termios terminal_settings() {
  termios t{};
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_cflag = CS8 | CREAD | CLOCAL;
  t.c_lflag = ICANON | ISIG;
  for (cc_t& c : t.c_cc) c = _POSIX_VDISABLE;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VEOF] = 0x04;
  t.c_cc[VERASE] = 0x7F;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

// A test writes to a child that may have ended: a failed write, not a signal.
void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace

std::ostream& operator<<(std::ostream& os, const Ending& ending) {
  switch (ending.how) {
    case Ending::How::kExited:
      return os << "exited with status " << ending.value;
    case Ending::How::kSignalled:
      return os << "killed by signal " << ending.value;
    case Ending::How::kTimedOut:
      return os << "still running at the deadline (killed)";
  }
  return os;
}

Child::Child(const char* program, Input in, Output out, std::string_view input,
             const Arguments& arguments, const Environment& environment) {
  ignore_broken_pipes();
  int child_in = -1;
  int child_out = -1;
  int fds[2];
  switch (in) {
    case Input::kPipe:
      checked(pipe2(fds, O_CLOEXEC), "pipe2");
      child_in = fds[0];
      to_child_ = fds[1];
      set_nonblocking(to_child_);
      pending_ = input;
      break;
    case Input::kFile:
      child_in = temporary_file();
      write_all(child_in, input);
      checked(static_cast<int>(::lseek(child_in, 0, SEEK_SET)), "lseek");
      break;
    case Input::kClosed:
      break;
    case Input::kDirectory:
      child_in = checked(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open /");
      break;
    case Input::kSocket: {
      checked(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), "socketpair");
      child_in = fds[0];
      to_child_ = fds[1];
      const timeval timeout{600, 0};
      checked(setsockopt(child_in, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout),
              "setsockopt SO_RCVTIMEO");
      set_nonblocking(to_child_);
      pending_ = input;
      break;
    }
  }
  switch (out) {
    case Output::kPipe:
      checked(pipe2(fds, O_CLOEXEC), "pipe2");
      from_child_ = fds[0];
      child_out = fds[1];
      set_nonblocking(from_child_);
      break;
    case Output::kLimitedFile:
      limit_file_size_ = true;
      [[fallthrough]];
    case Output::kFile:
      out_file_ = temporary_file();
      child_out = checked(dup(out_file_), "dup");
      set_cloexec(child_out);
      break;
    case Output::kFull:
      child_out = checked(::open("/dev/full", O_WRONLY | O_CLOEXEC), "open /dev/full");
      break;
    case Output::kClosed:
      break;
    case Output::kReaderGone:
      checked(pipe2(fds, O_CLOEXEC), "pipe2");
      ::close(fds[0]);  // before the child exists: nobody will ever read
      child_out = fds[1];
      break;
  }
  start(program, arguments, environment, child_in, child_out, -1);
  close_fd(child_in);
  close_fd(child_out);
}

Child::Child(const char* program, AtTerminal, const Arguments& arguments) : terminal_(true) {
  ignore_broken_pipes();
  const termios settings = terminal_settings();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  int slave = -1;
  checked(openpty(&master, &slave, nullptr, &settings, &size), "openpty");
  set_cloexec(master);
  set_cloexec(slave);
  set_nonblocking(master);
  to_child_ = from_child_ = master;
  start(program, arguments, {}, slave, slave, slave);
  // The screen ends (reads fail) once the child's copies are the last ones
  // and it has ended.
  ::close(slave);
}

void Child::start(const char* program, const Arguments& arguments, const Environment& environment,
                  int in_fd, int out_fd, int slave_fd) {
  int err_pipe[2];
  checked(pipe2(err_pipe, O_CLOEXEC), "pipe2");
  err_ = err_pipe[0];
  set_nonblocking(err_);
  // Built before the fork: the child may not allocate.
  std::vector<char*> argv = {const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The added variables first: the first of two with one name is the one
  // that counts.
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls from here to the exec. The program starts
    // with the default dispositions and no blocked signals, whatever the test
    // runner's were: an ignored SIGPIPE would otherwise be inherited and
    // hide whether the program ignores it itself.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGPIPE, &dfl, nullptr);
    sigaction(SIGINT, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (limit_file_size_) {
      // A write past the limit then fails with EFBIG instead of ending the
      // process with SIGXFSZ; an ignored signal stays ignored across exec.
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(SIGXFSZ, &ignore, nullptr);
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) < 0) _exit(126);
    }
    if (slave_fd >= 0) {
      // A session of its own with the terminal as its controlling terminal,
      // so that ^C at the terminal interrupts it.
      if (setsid() < 0 || ioctl(slave_fd, TIOCSCTTY, 0) < 0) _exit(126);
    }
    if (in_fd >= 0) {
      dup2(in_fd, STDIN_FILENO);
    } else {
      ::close(STDIN_FILENO);
    }
    if (out_fd >= 0) {
      dup2(out_fd, STDOUT_FILENO);
    } else {
      ::close(STDOUT_FILENO);
    }
    dup2(err_pipe[1], STDERR_FILENO);
    execve(program, argv.data(), envp.data());
    _exit(127);
  }
  ::close(err_pipe[1]);
}

Child::~Child() {
  if (!reaped_ && pid_ > 0) kill_and_reap();
  if (to_child_ != from_child_) close_fd(to_child_);
  close_fd(from_child_);
  close_fd(err_);
  close_fd(out_file_);
}

void Child::send(std::string_view bytes) {
  pending_ += bytes;
  write_pending();
}

void Child::close_input() {
  if (terminal_) return;  // a terminal stays open: the program sees ^D or nothing
  close_fd(to_child_);
  pending_.clear();
}

void Child::write_pending() {
  while (!pending_.empty() && to_child_ >= 0) {
    const ssize_t n = ::write(to_child_, pending_.data(), pending_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n < 0) {
      // The child no longer reads (it has ended): the rest is lost, as it
      // would be for any writer.
      pending_.clear();
      if (!terminal_) close_fd(to_child_);
      return;
    }
    pending_.erase(0, static_cast<std::size_t>(n));
  }
  if (pending_.empty() && close_when_sent_) close_input();
}

void Child::read_from(int& fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    // The end of the stream. A terminal's master side reports it as EIO once
    // the child has closed the terminal.
    if (fd == to_child_) to_child_ = -1;
    close_fd(fd);
    return;
  }
}

template <typename Done>
bool Child::pump(Clock::time_point deadline, Done done) {
  for (;;) {
    write_pending();
    if (done()) return true;
    pollfd fds[3];
    nfds_t count = 0;
    int* owners[3];
    auto watch = [&](int& fd, short events) {
      if (fd < 0 || events == 0) return;
      fds[count] = {fd, events, 0};
      owners[count++] = &fd;
    };
    const short want_out = pending_.empty() ? short{0} : short{POLLOUT};
    if (terminal_) {
      watch(from_child_, static_cast<short>(POLLIN | want_out));
    } else {
      watch(to_child_, want_out);
      watch(from_child_, POLLIN);
    }
    watch(err_, POLLIN);
    if (count == 0) return done();
    const auto left = std::chrono::ceil<Millis>(deadline - Clock::now()).count();
    if (left <= 0) return done();
    const int ready = ::poll(fds, count, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) fail("poll");
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      int& fd = *owners[i];
      if (&fd == &err_) {
        read_from(err_, err_bytes_);
      } else if (&fd == &from_child_) {
        read_from(from_child_, out_);
      }
      // An input pipe that is ready is written at the top of the loop; one
      // whose reader is gone fails there.
    }
  }
}

bool Child::wait_for(std::string_view bytes, Millis deadline) {
  std::size_t found = std::string::npos;
  pump(Clock::now() + deadline, [&] {
    found = out_.find(bytes, matched_);
    return found != std::string::npos;
  });
  if (found == std::string::npos) return false;
  matched_ = found + bytes.size();
  return true;
}

void Child::collect_for(Millis time) {
  pump(Clock::now() + time, [] { return false; });
}

bool Child::wait_until_sleeping(Millis deadline) {
  const auto until = Clock::now() + deadline;
  const std::string stat_path = "/proc/" + std::to_string(pid_) + "/stat";
  int asleep = 0;
  while (Clock::now() < until && running()) {
    // The state follows the command name in parentheses.
    std::FILE* stat = std::fopen(stat_path.c_str(), "r");
    if (stat == nullptr) return false;
    char text[512] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    const std::string_view line(text, n);
    const std::size_t close = line.rfind(')');
    const bool sleeping =
        close != std::string_view::npos && close + 2 < line.size() && line[close + 2] == 'S';
    asleep = sleeping ? asleep + 1 : 0;
    if (asleep == 2) return true;
    collect_for(Millis{10});
  }
  return false;
}

bool Child::reap(bool wait) {
  if (reaped_) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r < 0) fail("waitpid");
  if (r == 0) return false;
  reaped_ = true;
  if (WIFEXITED(status)) {
    ending_ = Ending::exited(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    ending_ = {Ending::How::kSignalled, WTERMSIG(status)};
  }
  return true;
}

void Child::kill_and_reap() {
  ::kill(pid_, SIGKILL);
  reap(true);
}

void Child::interrupt() { ::kill(pid_, SIGINT); }

bool Child::running() { return !reap(false); }

Outcome Child::finish(Millis deadline) {
  const auto until = Clock::now() + deadline;
  close_when_sent_ = true;
  write_pending();
  // Standard error stays open until the child ends, whatever its output is.
  pump(until, [&] { return from_child_ < 0 && err_ < 0; });
  bool ended = reap(false);
  while (!ended && Clock::now() < until) {
    std::this_thread::sleep_for(Millis{2});
    ended = reap(false);
  }
  if (!ended) {
    kill_and_reap();
    ending_ = {};  // timed out
  }
  if (out_file_ >= 0) out_ = read_file(out_file_);
  return {out_, err_bytes_, ending_};
}

Outcome run(const char* program, std::string_view input, Input in, Output out,
            const Arguments& arguments, const Environment& environment) {
  Child child(program, in, out, input, arguments, environment);
  return child.finish();
}

}  // namespace tbk::testkit
