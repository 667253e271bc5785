/*
 * Carries bytes from the 128-byte buffer, or straight from a record, to the stream through one
 * private write, where a failed or short write clears writable_.
 */
#include "console/output.h"

#include <cstring>

namespace tbk {

Output::Output(platform::OutputStream& stream) : stream_(stream), terminal_(stream.is_terminal()) {}

const char* Output::write(const char* data, std::size_t size) {
  const platform::IoResult result = stream_.write(data, size);
  if (result.failure == nullptr && result.bytes == size) return nullptr;
  writable_ = false;
  return result.failure != nullptr ? result.failure : "disk full";
}

// With 100 bytes held, a 40-byte record gives 28 to fill the buffer, which is written, and leaves
// 12 in it.
const char* Output::put_record_through(std::string_view bytes) {
  if (terminal_) return write(bytes.data(), bytes.size());
  while (!bytes.empty()) {
    const std::size_t room = kBufferSize - used_;
    const std::size_t n = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    if (used_ == kBufferSize) {
      if (const char* failure = flush()) return failure;
    }
  }
  return nullptr;
}

const char* Output::flush() {
  // After a failure the buffered bytes have nowhere to go; the failure itself
  // has been reported.
  if (used_ == 0 || !writable_) return nullptr;
  const std::size_t n = used_;
  // Emptied before the write, so a failed write's bytes are not offered again.
  used_ = 0;
  return write(buffer_, n);
}

const char* Output::put_direct(std::string_view bytes) {
  // Buffered records go first to keep the output in order.
  if (const char* failure = flush()) return failure;
  return write(bytes.data(), bytes.size());
}

const char* Output::close() {
  // Flush beforehand: from here on flush writes nothing.
  writable_ = false;
  return stream_.close();
}

}  // namespace tbk
