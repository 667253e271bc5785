// Whole-number reads over arbitrary input, one after another until a read
// stops the run, each held against the plain model in read_model.h.
//
// Input: one mode byte, then the bytes of standard input.
//   bit 0     standard input is a terminal
//   bits 1-3  the size of each read of the input stream (chunk table below)
//   bit 4     once its bytes are used up, the input stream reports a failure
//             instead of the end of the input
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/read_model.h"
#include "testkit/memory_console.h"

namespace {

constexpr std::size_t kChunks[8] = {1, 2, 3, 7, 255, 256, 257, 1 << 16};
constexpr const char* kReadFailure = "read failure injected";
// Every read that does not stop consumes at least one line, so a run of
// reads over at most this many bytes ends within this many reads.
constexpr std::size_t kMaxReads = 1 << 16;

// The code of each kind of stop a read can end in, spelled here on its own
// rather than taken from the product's table, which is what is checked;
// nullptr for a kind no read may give.
const char* read_stop_code(tbk::Stop kind) {
  switch (kind) {
    case tbk::Stop::kNotWholeNumber:
    case tbk::Stop::kThousandsSeparator:
    case tbk::Stop::kUtf16Input:
      return "IO-07";
    case tbk::Stop::kOtherKind:
      return "IO-11";
    case tbk::Stop::kOutOfRange:
      return "IO-37";
    case tbk::Stop::kReadFailed:
      return "IO-09";
    default:
      return nullptr;
  }
}

const char* kind_name(tbk::ReadOutcome::Kind kind) {
  switch (kind) {
    case tbk::ReadOutcome::Kind::kStored:
      return "stored";
    case tbk::ReadOutcome::Kind::kUnchanged:
      return "unchanged";
    case tbk::ReadOutcome::Kind::kStop:
      return "stop";
  }
  return "?";
}

std::string describe(const tbk::ReadOutcome& got, const fuzz::ModelOutcome& want,
                     std::size_t read) {
  std::string s = "read " + std::to_string(read) + ": got " + kind_name(got.kind);
  if (got.kind == tbk::ReadOutcome::Kind::kStored) s += " " + std::to_string(got.value);
  if (got.kind == tbk::ReadOutcome::Kind::kStop) {
    const char* code = read_stop_code(got.stop);
    s += code != nullptr ? std::string(" ") + code
                         : " of kind " + std::to_string(static_cast<int>(got.stop));
    if (got.stop == tbk::Stop::kThousandsSeparator) s += " for a thousands comma";
    if (got.stop == tbk::Stop::kUtf16Input) s += " for UTF-16";
  }
  if (got.detail != nullptr) s += std::string(" (") + got.detail + ")";
  s += ", model ";
  switch (want.kind) {
    case fuzz::ModelOutcome::Kind::kStored:
      s += "stored " + std::to_string(want.value);
      break;
    case fuzz::ModelOutcome::Kind::kUnchanged:
      s += "unchanged";
      break;
    case fuzz::ModelOutcome::Kind::kStop:
      s += "stop " + want.code + (want.grouped ? " for a thousands comma" : "") +
           (want.utf16 ? " for UTF-16" : "") + " (" + want.detail + ")";
      break;
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const bool terminal = (mode & 1u) != 0;
  const std::size_t chunk = kChunks[(mode >> 1) & 7u];
  const char* failure_at_end = (mode & 0x10u) != 0 ? kReadFailure : nullptr;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  tbk::testkit::MemoryInput in(input, terminal);
  in.chunk = chunk;
  in.failure_at_end = failure_at_end;
  // The reader holds its read buffer: keep it off the stack.
  auto lines = std::make_unique<tbk::LineReader>(in);
  fuzz::ModelLines model(input, terminal, failure_at_end);

  for (std::size_t read = 1;; ++read) {
    FUZZ_CHECK(read <= kMaxReads, "reads do not come to an end");
    const tbk::ReadOutcome got = tbk::read_whole(*lines);
    const fuzz::ModelOutcome want = fuzz::model_read(model);
    const std::string note = describe(got, want, read);

    switch (got.kind) {
      case tbk::ReadOutcome::Kind::kStored:
        FUZZ_CHECK(want.kind == fuzz::ModelOutcome::Kind::kStored, note);
        FUZZ_CHECK(got.value == want.value, note);
        FUZZ_CHECK(got.detail == nullptr, note);
        {
          // The value is the decimal number its token spells.
          errno = 0;
          char* end = nullptr;
          const long long parsed = std::strtoll(want.token.c_str(), &end, 10);
          FUZZ_CHECK(errno == 0 && end != nullptr && *end == '\0', note + " token " + want.token);
          FUZZ_CHECK(parsed == static_cast<long long>(got.value), note + " token " + want.token);
        }
        break;
      case tbk::ReadOutcome::Kind::kUnchanged:
        FUZZ_CHECK(want.kind == fuzz::ModelOutcome::Kind::kUnchanged, note);
        FUZZ_CHECK(got.detail == nullptr, note);
        break;
      case tbk::ReadOutcome::Kind::kStop: {
        const char* code = read_stop_code(got.stop);
        FUZZ_CHECK(code != nullptr, note);
        FUZZ_CHECK(want.kind == fuzz::ModelOutcome::Kind::kStop && want.code == code, note);
        // An amount written as 1,200 has a stop of its own, with the same code.
        FUZZ_CHECK((got.stop == tbk::Stop::kThousandsSeparator) == want.grouped, note);
        // So has a UTF-16 input, which names its byte order.
        const bool utf16 = got.stop == tbk::Stop::kUtf16Input;
        FUZZ_CHECK(utf16 == want.utf16, note);
        if (utf16) FUZZ_CHECK(got.detail != nullptr && want.detail == got.detail, note);
        const bool io09 = std::strcmp(code, "IO-09") == 0;
        // Only the end or a failure of the input, and UTF-16, carry a text.
        FUZZ_CHECK((io09 || utf16) == (got.detail != nullptr), note);
        if (io09) {
          FUZZ_CHECK(want.detail == got.detail, note);
          FUZZ_CHECK(std::strcmp(got.detail, "end of file") == 0 ||
                         (failure_at_end != nullptr && std::strcmp(got.detail, kReadFailure) == 0),
                     note);
        }
        return 0;
      }
      default:
        FUZZ_CHECK(false, "outcome of no known kind");
    }
  }
}
