// The reader in-process, on in-memory input: bytes per second over what a
// read passes over (blank lines, lines of blanks, the dropped tail of long
// lines) and values per second for ordinary answers.
//
// Each iteration reads a fresh copy of its input. The copy is made with the
// timer paused, so what is timed is the reader taking the bytes from the
// input stream (one copy per read, as from the kernel) and working on them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "console/reader.h"
#include "testkit/memory_console.h"

namespace {

using tbk::LineReader;
using tbk::read_whole;
using tbk::ReadOutcome;
using tbk::testkit::MemoryInput;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

std::string repeated(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// A fresh input stream of `bytes` per iteration, made with the timer paused.
class FreshInput {
 public:
  FreshInput(std::string bytes, bool terminal) : bytes_(std::move(bytes)), terminal_(terminal) {}
  MemoryInput& make(benchmark::State& state) {
    state.PauseTiming();
    in_.emplace(bytes_, terminal_);  // the old copy is freed here too, untimed
    state.ResumeTiming();
    return *in_;
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
  bool terminal_;
  std::optional<MemoryInput> in_;
};

// `reads` whole-number reads over `input`, each of which must store 850.
void read_values(benchmark::State& state, std::string input, std::int64_t reads,
                 bool terminal = false) {
  FreshInput fresh(std::move(input), terminal);
  for (auto _ : state) {
    MemoryInput& in = fresh.make(state);
    LineReader lines(in);
    for (std::int64_t i = 0; i < reads; ++i) {
      const ReadOutcome outcome = read_whole(lines);
      if (outcome.kind != ReadOutcome::Kind::kStored || outcome.value != 850) {
        state.SkipWithError("a read did not store 850");
        return;
      }
      benchmark::DoNotOptimize(outcome.value);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fresh.size()));
  state.SetItemsProcessed(state.iterations() * reads);
}

// One read that passes over `size` line feeds (empty lines) to its answer.
void BM_ReadPassesEmptyLines(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  read_values(state, std::string(size, '\n') + "850\n", 1);
}
BENCHMARK(BM_ReadPassesEmptyLines)->Arg(1 * kMiB)->Arg(16 * kMiB);

// One read that passes over 8 MiB of lines of `width` blanks to its answer;
// the lines of more than 256 blanks are cut to 256 and passed over as well.
void BM_ReadPassesBlankLines(benchmark::State& state) {
  const auto width = static_cast<std::size_t>(state.range(0));
  const std::string line = std::string(width, ' ') + '\n';
  read_values(state, repeated(line, 8 * kMiB / line.size()) + "850\n", 1);
}
BENCHMARK(BM_ReadPassesBlankLines)->Arg(1)->Arg(8)->Arg(80)->Arg(255)->Arg(4096);

// One read whose answer follows one line of `size` blanks: the line is cut
// to its first 256 blanks, the rest is dropped, and the line passed over.
void BM_ReadPassesLongBlankLine(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  read_values(state, std::string(size, ' ') + "\n850\n", 1);
}
BENCHMARK(BM_ReadPassesLongBlankLine)->Arg(1 * kMiB)->Arg(16 * kMiB);

// Reads of long lines whose value comes first: the tail after byte 256 is
// read and dropped. 8 MiB in lines of `size` bytes.
void BM_ReadDropsLongLineTail(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string line = "850 " + std::string(size - 5, 'x') + '\n';
  const std::size_t lines = 8 * kMiB / size;
  read_values(state, repeated(line, lines), static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_ReadDropsLongLineTail)->Arg(1 * kKiB)->Arg(64 * kKiB)->Arg(1 * kMiB);

// Ordinary answers, one a line: values per second.
void BM_ReadValues(benchmark::State& state) {
  read_values(state, repeated("850\n", 64 * kKiB), 64 * kKiB);
}
BENCHMARK(BM_ReadValues);

void BM_ReadValuesCrLf(benchmark::State& state) {
  read_values(state, repeated("850\r\n", 64 * kKiB), 64 * kKiB);
}
BENCHMARK(BM_ReadValuesCrLf);

// At a terminal every read of the stream hands out one line.
void BM_ReadValuesTerminal(benchmark::State& state) {
  read_values(state, repeated("850\n", 64 * kKiB), 64 * kKiB, true);
}
BENCHMARK(BM_ReadValuesTerminal);

// The line splitter alone, over lines of `width` bytes plus the line feed.
void BM_LineReaderNext(benchmark::State& state) {
  const auto width = static_cast<std::size_t>(state.range(0));
  const std::string line = std::string(width, '7') + '\n';
  const std::size_t count = 8 * kMiB / line.size();
  FreshInput fresh(repeated(line, count), false);
  for (auto _ : state) {
    MemoryInput& in = fresh.make(state);
    LineReader lines(in);
    std::size_t got = 0;
    while (lines.next() == LineReader::Got::kLine) {
      benchmark::DoNotOptimize(lines.line().size());
      ++got;
    }
    if (got != count) {
      state.SkipWithError("wrong number of lines");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fresh.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_LineReaderNext)->Arg(0)->Arg(3)->Arg(80)->Arg(4096);

// The scan over line feeds alone: `size` line feeds, then another byte.
void BM_PassLineFeeds(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string bytes = std::string(size, '\n') + 'x';
  const char* const from = bytes.data();
  for (auto _ : state) {
    const char* const at = tbk::pass_line_feeds(from, from + bytes.size());
    benchmark::DoNotOptimize(at);
    if (at != from + size) {
      state.SkipWithError("the scan stopped at the wrong byte");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_PassLineFeeds)->Arg(64)->Arg(16 * kKiB);

}  // namespace
