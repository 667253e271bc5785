// Loaded into the built program with LD_PRELOAD by the end-to-end tests: a
// close(2) of standard output that closes it and then fails with EINTR, as
// Linux reports a signal that arrives during a close, by which time the
// descriptor has been released. Other descriptors close as usual.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

extern "C" int close(int fd) {
  const long result = syscall(SYS_close, fd);
  if (result == 0 && fd == STDOUT_FILENO) {
    errno = EINTR;
    return -1;
  }
  return static_cast<int>(result);
}
