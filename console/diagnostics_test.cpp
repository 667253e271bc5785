// The words of the diagnostic lines: a plain Japanese message for every kind
// of stop, kept with the program's other texts, and a whole line that fits
// the 256-byte limit in either output encoding.
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/sjis.h"
#include "console/stops.h"
#include "console/texts.h"
#include "console/utf8.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"

namespace tbk {
namespace {

bool is_listed(std::string_view message) {
  for (const texts::Text* text : texts::kAll) {
    if (text->sjis == message) return true;
  }
  return false;
}

TEST(Diagnostics, EveryMessageIsJapaneseAndAmongTheTexts) {
  std::set<std::string_view> messages;
  for (const StopEntry& entry : kStops) {
    const std::string_view code = code_text(entry.code);
    EXPECT_TRUE(is_listed(entry.message)) << code << ": not in texts::kAll";
    // Japanese: Shift_JIS with two-byte characters, most of it.
    const std::string utf8 = testkit::cp932_to_utf8(entry.message);
    std::size_t two_byte = 0;
    for (std::size_t i = 0; i < entry.message.size(); ++i) {
      if (sjis::is_lead_byte(static_cast<unsigned char>(entry.message[i]))) {
        ++two_byte;
        ++i;
      }
    }
    EXPECT_GT(two_byte * 2, entry.message.size() / 2) << code << ": " << utf8;
    EXPECT_TRUE(messages.insert(entry.message).second) << code << ": a message of two kinds";
  }
}

// The longest detail a line carries: the C library's longest failure text,
// "end of file", "disk full" or the element Z(100).
std::size_t longest_detail() {
  std::size_t longest = std::strlen("end of file");
  for (int e = 0; e < 200; ++e) longest = std::max(longest, std::strlen(std::strerror(e)));
  return std::max(longest, std::string("Z(100)").size());
}

TEST(Diagnostics, EveryLineFitsTheLineLimitInBothEncodings) {
  const std::string detail(longest_detail(), 'x');
  for (const StopEntry& entry : kStops) {
    std::string utf8;
    utf8::append(utf8, entry.message);
    for (const std::string& message : {std::string(entry.message), utf8}) {
      const std::string line =
          "*ERR* " + std::string(code_text(entry.code)) + " " + message + ": " + detail;
      EXPECT_LE(line.size(), kRecordLimit) << code_text(entry.code);
    }
  }
}

// The run writes the message in the output encoding and the detail as it
// came: "*ERR* ", the code, the message, ": " and the detail, then the
// traceback.
TEST(Diagnostics, TheMessageIsInTheOutputEncodingAndTheDetailAsItCame) {
  for (const platform::Encoding encoding :
       {platform::Encoding::kShiftJis, platform::Encoding::kUtf8}) {
    testkit::MemoryConsole mc("850\n");
    mc.in.failure_at_end = "\xE6\x99\x82 platform text";  // already in the output encoding
    tbk::Run run(mc.console, encoding);
    Whole a;
    run.statement("READ A");
    run.read(a);
    run.statement("READ B");
    EXPECT_THROW(run.read(a), RunStopped);
    std::string message(texts::kStopReadFailed.sjis);
    if (encoding == platform::Encoding::kUtf8) {
      message = reinterpret_cast<const char*>(texts::kStopReadFailed.reading);
    }
    EXPECT_EQ(mc.out.bytes(),
              "*ERR* IO-09 " + message +
                  ": \xE6\x99\x82 platform text\r\n  in MAIN PROGRAM at READ B\r\n");
  }
}

}  // namespace
}  // namespace tbk
