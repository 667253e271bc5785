// Web implementation of the platform layer: the page plays the console. It
// hands over the answers it holds all at once; the run reads them a line at a
// time, as from a terminal, and its output goes into memory for the page to
// show (platform/platform_web.h). Input and output both report a terminal, as
// the page is one: records go out at once, and a line holding 0x1A ends the
// input.
#include "platform/platform_web.h"

#include <algorithm>
#include <cstddef>

namespace tbk::platform::web {
namespace {

InterruptFlag g_interrupt{false};
RunRecord g_record;

class PageInput final : public InputStream {
 public:
  void reset(std::string_view input, long interrupt_line) {
    input_ = input;
    at_ = 0;
    line_start_ = true;
    interrupt_line_ = interrupt_line;
  }

  // At most one line (up to and with its line feed) a call, so that each
  // line is asked for when the run needs it.
  IoResult read(char* buffer, std::size_t capacity) override {
    if (at_ == input_.size()) {
      if (g_record.waiting_at < 0) g_record.waiting_at = static_cast<long>(g_record.output.size());
      return {0, nullptr};
    }
    if (line_start_) {
      if (static_cast<long>(g_record.asked_at.size()) == interrupt_line_) {
        g_interrupt.store(true, std::memory_order_relaxed);
      }
      g_record.asked_at.push_back(g_record.output.size());
    }
    const std::size_t feed = input_.find('\n', at_);
    const std::size_t line_end = feed == std::string_view::npos ? input_.size() : feed + 1;
    const std::size_t n = std::min(capacity, line_end - at_);
    std::copy_n(input_.data() + at_, n, buffer);
    at_ += n;
    line_start_ = at_ == line_end;
    return {n, nullptr};
  }
  bool is_terminal() const override { return true; }

 private:
  std::string_view input_;
  std::size_t at_ = 0;
  bool line_start_ = true;
  long interrupt_line_ = -1;
};

// Keeps every byte: a write in memory never fails.
class PageOutput final : public OutputStream {
 public:
  explicit PageOutput(std::string RunRecord::*target) : target_(target) {}
  IoResult write(const char* data, std::size_t size) override {
    (g_record.*target_).append(data, size);
    return {size, nullptr};
  }
  [[nodiscard]] const char* close() override { return nullptr; }
  bool is_terminal() const override { return true; }

 private:
  std::string RunRecord::*target_;
};

}  // namespace

Console& page_console(std::string_view input, long interrupt_line) {
  static PageInput in;
  static PageOutput out(&RunRecord::output);
  static PageOutput err(&RunRecord::error);
  static Console console{in, out, err, g_interrupt};
  g_record = RunRecord{};
  g_interrupt.store(false, std::memory_order_relaxed);
  in.reset(input, interrupt_line);
  return console;
}

const RunRecord& last_run() { return g_record; }

}  // namespace tbk::platform::web
