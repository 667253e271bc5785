// Runs the built program as a child process with chosen standard streams:
// pipes, regular files, broken outputs and inputs, or a pseudo-terminal.
// Every wait has a deadline; a child still running at its deadline is killed,
// so no test can hang on a program that waits for input it will never get.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tbk::testkit {

using Millis = std::chrono::milliseconds;

// Long enough for a start under the sanitizers, short enough for a test.
inline constexpr Millis kDeadline{5000};

// What the child's standard input is.
enum class Input {
  kPipe,       // a pipe the test writes to, closed by finish()
  kFile,       // a regular file holding the input bytes
  kClosed,     // descriptor 0 not open
  kDirectory,  // a directory, open for reading
  // A stream socket the test writes to, closed by finish(). The child's side
  // has a receive timeout (SO_RCVTIMEO, far longer than any test), and with
  // one a signal ends a waiting read with EINTR even under SA_RESTART.
  kSocket,
};

// What the child's standard output is.
enum class Output {
  kPipe,        // a pipe the test reads as the bytes come
  kFile,        // a regular file, read once the child has ended
  kFull,        // /dev/full: every write fails with "no space"
  kClosed,      // descriptor 1 not open
  kReaderGone,  // a pipe whose read end is closed before the child starts
  // A regular file that the child may not make longer than kFileSizeLimit
  // bytes (RLIMIT_FSIZE, with SIGXFSZ ignored): the write that crosses the
  // limit writes what fits, the next one fails with EFBIG.
  kLimitedFile,
};
inline constexpr std::size_t kFileSizeLimit = 64;

// At a pseudo-terminal: standard input and output are the terminal, which is
// also the child's controlling terminal; standard error stays a pipe.
struct AtTerminal {};

// How a child ended.
struct Ending {
  enum class How { kExited, kSignalled, kTimedOut };
  How how = How::kTimedOut;
  int value = 0;  // the exit status, or the signal's number

  static Ending exited(int status) { return {How::kExited, status}; }
  friend bool operator==(const Ending&, const Ending&) = default;
};
std::ostream& operator<<(std::ostream& os, const Ending& ending);

struct Outcome {
  std::string out;  // what reached standard output (nothing for /dev/full or a closed one)
  std::string err;  // what reached standard error
  Ending ending;
};

// The arguments after the program's name.
using Arguments = std::vector<std::string>;
// Variables added to the test's environment for the child, as NAME=value.
using Environment = std::vector<std::string>;

class Child {
 public:
  // Starts `program` with standard input and output as given and standard
  // error a pipe. `input` is the content of an input file, or is queued for
  // an input pipe (more can be sent later); it is ignored otherwise.
  Child(const char* program, Input in, Output out, std::string_view input = {},
        const Arguments& arguments = {}, const Environment& environment = {});
  // Starts `program` at a new pseudo-terminal in canonical mode with the
  // interrupt key (^C) and the end-of-file key (^D), without echo and without
  // output processing, so that what the test reads from it are exactly the
  // bytes the program wrote. The suspend key is disabled, so that ^Z (0x1A)
  // reaches the program as an ordinary byte.
  Child(const char* program, AtTerminal, const Arguments& arguments = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Kills a child that is still running and reaps it.
  ~Child();

  // Queues bytes for standard input; they are written as the child takes them.
  void send(std::string_view bytes);
  // Waits until `bytes` has arrived on standard output after the end of the
  // previous match; false at the deadline or when the output has ended first.
  bool wait_for(std::string_view bytes, Millis deadline = kDeadline);
  // Collects what arrives on standard output (and error) for `time`.
  void collect_for(Millis time);
  // Waits until the child sleeps (in this program: waits for a line of
  // input), seen twice in a row; false at the deadline or if it has ended.
  bool wait_until_sleeping(Millis deadline = kDeadline);
  // Sends the child SIGINT, as a kill(1) from elsewhere would.
  void interrupt();
  // True while the child has not ended.
  bool running();
  // Standard output (the terminal's screen) so far.
  const std::string& out() const { return out_; }

  // Closes an input pipe once its queued bytes are written, collects all
  // output until the child ends, and reports how it ended. A child still
  // running at the deadline is killed and reported as timed out.
  Outcome finish(Millis deadline = kDeadline);

 private:
  using Clock = std::chrono::steady_clock;

  void start(const char* program, const Arguments& arguments, const Environment& environment,
             int in_fd, int out_fd, int slave_fd);
  // Moves bytes to and from the child until `done()` holds, the streams have
  // ended, or the deadline passes; returns done().
  template <typename Done>
  bool pump(Clock::time_point deadline, Done done);
  void write_pending();
  void read_from(int& fd, std::string& into);
  void close_input();
  bool reap(bool wait);
  void kill_and_reap();

  pid_t pid_ = -1;
  bool reaped_ = false;
  Ending ending_;
  bool terminal_ = false;
  int to_child_ = -1;    // input pipe, or the terminal's master side
  int from_child_ = -1;  // output pipe, or the terminal's master side
  int err_ = -1;         // standard error pipe
  int out_file_ = -1;    // output file, read at the end
  bool close_when_sent_ = false;
  bool limit_file_size_ = false;
  std::string pending_;  // bytes queued for standard input
  std::string out_;
  std::string err_bytes_;
  std::size_t matched_ = 0;  // end of the last wait_for match in out_
};

// Runs `program` to its end with `input` on standard input.
Outcome run(const char* program, std::string_view input, Input in = Input::kPipe,
            Output out = Output::kPipe, const Arguments& arguments = {},
            const Environment& environment = {});

}  // namespace tbk::testkit
