// In-memory standard streams, so a test can run a whole dialogue in-process:
// bytes in, bytes out, exit status.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tbk::testkit {

// Hands out its bytes in reads of at most `chunk` bytes (a terminal hands out
// one line a read), then the end of the input or a failure.
class MemoryInput final : public platform::InputStream {
 public:
  explicit MemoryInput(std::string bytes, bool terminal = false)
      : bytes_(std::move(bytes)), terminal_(terminal) {}

  std::size_t chunk = 1 << 16;
  const char* failure_at_end = nullptr;  // the platform's text for a failed read at the end
  std::function<void()> on_read;         // called at the start of every read
  std::size_t reads = 0;

  platform::IoResult read(char* buffer, std::size_t capacity) override {
    ++reads;
    if (on_read) on_read();
    if (pos_ == bytes_.size()) return {0, failure_at_end};
    std::size_t n = std::min({capacity, chunk, bytes_.size() - pos_});
    if (terminal_) {
      const std::size_t eol = bytes_.find('\n', pos_);
      if (eol != std::string::npos) n = std::min(n, eol + 1 - pos_);
    }
    bytes_.copy(buffer, n, pos_);
    pos_ += n;
    return {n, nullptr};
  }
  bool is_terminal() const override { return terminal_; }
  std::size_t consumed() const { return pos_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  bool terminal_;
};

// Collects what is written, call by call. It can be made to take only
// `capacity` bytes in all (a full disk) or to fail every write with a text.
class MemoryOutput final : public platform::OutputStream {
 public:
  explicit MemoryOutput(bool terminal = false) : terminal_(terminal) {}

  std::size_t capacity = static_cast<std::size_t>(-1);
  const char* failure = nullptr;        // every write fails with this text
  const char* close_failure = nullptr;  // closing fails with this text
  std::vector<std::string> writes;      // one element per write call
  bool closed = false;
  // A stream that shows characters, as the Windows console does: the
  // writes given in UTF-8 are counted (and kept with the others).
  bool characters = false;
  std::size_t utf8_writes = 0;

  platform::IoResult write(const char* data, std::size_t size) override {
    if (failure != nullptr) return {0, failure};
    const std::size_t n = std::min(size, capacity - bytes_.size());
    writes.emplace_back(data, n);
    bytes_.append(data, n);
    return {n, nullptr};
  }
  [[nodiscard]] const char* close() override {
    closed = true;
    return close_failure;
  }
  bool is_terminal() const override { return terminal_; }
  bool shows_characters() const override { return characters; }
  platform::IoResult write_utf8(const char* data, std::size_t size) override {
    ++utf8_writes;
    return write(data, size);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool terminal_;
};

// A console of in-memory streams with its own interrupt flag.
struct MemoryConsole {
  explicit MemoryConsole(std::string input, bool terminal = false)
      : in(std::move(input), terminal), out(terminal), err(terminal) {}

  MemoryInput in;
  MemoryOutput out;
  MemoryOutput err;
  platform::InterruptFlag interrupt{false};
  platform::Console console{in, out, err, interrupt};
};

}  // namespace tbk::testkit
