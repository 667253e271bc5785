// Output records in-process: records per second laid out into a sink, and
// written through the 128-byte output buffer (or record by record, as at a
// terminal) into in-memory standard output.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <benchmark/benchmark.h>

#include "console/output.h"
#include "console/record.h"
#include "console/texts.h"
#include "testkit/memory_console.h"

namespace {

using tbk::lay_out;
using tbk::Output;
using tbk::RecordSink;
using tbk::testkit::MemoryOutput;
namespace texts = tbk::texts;

// Keeps only a count of the bytes it is handed.
class CountingSink final : public RecordSink {
 public:
  void record(std::string_view bytes, bool /*starts_mid_character*/) override {
    benchmark::DoNotOptimize(bytes.data());
    bytes_ += bytes.size();
    ++records_;
  }
  std::size_t bytes() const { return bytes_; }
  std::size_t records() const { return records_; }

 private:
  std::size_t bytes_ = 0;
  std::size_t records_ = 0;
};

// Hands every record to an Output, as a run does.
class OutputSink final : public RecordSink {
 public:
  explicit OutputSink(Output& out) : out_(out) {}
  void record(std::string_view bytes, bool /*starts_mid_character*/) override {
    if (out_.put_record(bytes) != nullptr) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  Output& out_;
  bool failed_ = false;
};

// Takes every byte and keeps none: the cost of the buffer alone.
class DiscardingOutput final : public tbk::platform::OutputStream {
 public:
  tbk::platform::IoResult write(const char* data, std::size_t size) override {
    benchmark::DoNotOptimize(data);
    return {size, nullptr};
  }
  [[nodiscard]] const char* close() override { return nullptr; }
  bool is_terminal() const override { return false; }
};

// The month line of the report, the program's most frequent record.
void month_line(std::int32_t k, std::int32_t z, RecordSink& sink) {
  lay_out({k, texts::kMonthNetIncome, texts::kTwoBlanks, z, texts::kYen}, sink);
}

void BM_LayOutMonthLine(benchmark::State& state) {
  CountingSink sink;
  std::int32_t k = 0;
  for (auto _ : state) {
    month_line(k % 12 + 1, 84700 - k, sink);
    ++k;
  }
  if (sink.bytes() != sink.records() * 40)
    state.SkipWithError("a month line is not 38 bytes and CR LF");
  state.SetItemsProcessed(static_cast<std::int64_t>(sink.records()));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.bytes()));
}
BENCHMARK(BM_LayOutMonthLine);

void BM_LayOutTitleLine(benchmark::State& state) {
  CountingSink sink;
  for (auto _ : state) lay_out({texts::kTitle, texts::kTitleNote}, sink);
  state.SetItemsProcessed(static_cast<std::int64_t>(sink.records()));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.bytes()));
}
BENCHMARK(BM_LayOutTitleLine);

// Items that pass the line limit: the text breaks after byte 256 and the
// number field that would cross it begins the next record.
void BM_LayOutPastLineLimit(benchmark::State& state) {
  CountingSink sink;
  for (auto _ : state) {
    lay_out({texts::kClosingNote, texts::kClosingNote, texts::kClosingNote, texts::kClosingNote,
             texts::kClosingNote, texts::kClosingNote, 1234567, texts::kClosingNote},
            sink);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(sink.records()));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.bytes()));
}
BENCHMARK(BM_LayOutPastLineLimit);

// `kLines` month lines per iteration through Output into a fresh
// MemoryOutput (made and freed with the timer paused), buffered as for a
// file or pipe, or written record by record as at a terminal.
constexpr std::int64_t kLines = 4096;

void BM_PrintMonthLinesToMemory(benchmark::State& state) {
  const bool terminal = state.range(0) != 0;
  std::optional<MemoryOutput> stream;
  std::size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stream.emplace(terminal);
    state.ResumeTiming();
    Output out(*stream);
    OutputSink sink(out);
    for (std::int32_t k = 0; k < kLines; ++k) month_line(k % 12 + 1, 84700 - k, sink);
    if (out.flush() != nullptr || sink.failed()) {
      state.SkipWithError("a write failed");
      return;
    }
    written = stream->bytes().size();
  }
  if (written != static_cast<std::size_t>(kLines) * 40) state.SkipWithError("bytes lost");
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * kLines * 40);
}
BENCHMARK(BM_PrintMonthLinesToMemory)->ArgName("terminal")->Arg(0)->Arg(1);

void BM_PrintMonthLinesBufferOnly(benchmark::State& state) {
  DiscardingOutput stream;
  Output out(stream);
  OutputSink sink(out);
  std::int32_t k = 0;
  for (auto _ : state) {
    month_line(k % 12 + 1, 84700 - k, sink);
    ++k;
  }
  if (sink.failed()) state.SkipWithError("a write failed");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PrintMonthLinesBufferOnly);

}  // namespace
