// Standard output as the program sees it: on a terminal every record is
// written the moment it is ended; to a file or pipe the bytes go through a
// 128-byte buffer that is written whenever it fills, and on request.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace tbk {

class Output {
 public:
  static constexpr std::size_t kBufferSize = 128;

  // Asks the stream once whether it is a terminal.
  explicit Output(platform::OutputStream& stream);

  // Each returns null on success, or the text of the failure: the platform's,
  // or "disk full" for a write that took fewer bytes than it was given.
  [[nodiscard]] const char* put_record(std::string_view bytes) {
    // Most records fit in the room left without filling it: one copy.
    if (!terminal_ && bytes.size() < kBufferSize - used_) {
      std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return nullptr;
    }
    return put_record_through(bytes);
  }
  [[nodiscard]] const char* flush();
  // Writes past the buffer, straight to the stream (for diagnostic lines).
  [[nodiscard]] const char* put_direct(std::string_view bytes);
  [[nodiscard]] const char* close();

  // False once a write has failed or the stream is closed; nothing more is
  // written after that.
  bool writable() const { return writable_; }

 private:
  [[nodiscard]] const char* write(const char* data, std::size_t size);
  // put_record for a record that fills the buffer, or at a terminal.
  [[nodiscard]] const char* put_record_through(std::string_view bytes);

  platform::OutputStream& stream_;
  bool terminal_;
  bool writable_ = true;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace tbk
