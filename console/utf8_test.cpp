#include "console/utf8.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/texts.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"

namespace tbk::utf8 {
namespace {

const std::string kReplacementBytes = "\xEF\xBF\xBD";

std::string converted(std::string_view sjis, bool starts_mid_character = false) {
  std::string out;
  append(out, sjis, starts_mid_character);
  return out;
}

TEST(Utf8, EveryTextBecomesItsReading) {
  for (const texts::Text* text : texts::kAll) {
    const std::string reading(reinterpret_cast<const char*>(text->reading));
    EXPECT_EQ(converted(text->sjis), reading);
    EXPECT_EQ(converted(text->sjis), testkit::cp932_to_utf8(text->sjis)) << reading;
  }
}

TEST(Utf8, TheTableHoldsEachCharacterOfTheTextsOnce) {
  std::string all;
  for (const texts::Text* text : texts::kAll) all += text->sjis;
  std::size_t distinct = 0;
  for (unsigned first = 0x81; first <= 0xFC; ++first) {
    for (unsigned second = 0x40; second <= 0xFC; ++second) {
      const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
      const char32_t code =
          code_point(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
      if (code == sjis::kReplacement) continue;
      ++distinct;
      // Each pair the table knows is a character of some text, and reads as
      // code page 932 reads it.
      const std::string bytes(pair, 2);
      EXPECT_EQ(converted(bytes), testkit::cp932_to_utf8(bytes)) << first << " " << second;
      bool found = false;
      for (const texts::Text* text : texts::kAll) {
        for (std::size_t at = 0; at + 1 < text->sjis.size() && !found; ++at) {
          if (sjis::is_lead_byte(static_cast<unsigned char>(text->sjis[at]))) {
            found = text->sjis.substr(at, 2) == bytes;
            ++at;
          }
        }
      }
      EXPECT_TRUE(found) << first << " " << second;
    }
  }
  EXPECT_EQ(distinct, table_size());
}

TEST(Utf8, BytesNoCharacterOfTheTextsHoldsBecomeTheReplacementCharacter) {
  const std::string yen(texts::kYen.sjis);  // 0x89 0x7E
  const struct {
    const char* name;
    std::string sjis;
    bool starts_mid_character;
    std::string utf8;
  } cases[] = {
      {"ASCII as it is", "a 1\r\n", false, "a 1\r\n"},
      {"first half before the line end", "a\x89\r\n", false, "a" + kReplacementBytes + "\r\n"},
      {"first half at the very end", "\x89", false, kReplacementBytes},
      // 0x7E alone would read as '~': the record says it is a second half.
      {"second half at the start", "\x7E\r\n", true, kReplacementBytes + "\r\n"},
      {"second half then a character", "\x7E" + yen, true,
       kReplacementBytes + reinterpret_cast<const char*>(u8"円")},
      {"the same byte whole", "\x7E", false, "~"},
      {"half-width katakana", "\xB1", false, kReplacementBytes},
      {"a pair no text holds", "\x88\x9F", false, kReplacementBytes + kReplacementBytes},
      {"empty", "", true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(converted(c.sjis, c.starts_mid_character), c.utf8) << c.name;
  }
}

// A record longer than 256 bytes, laid out on the Shift_JIS bytes and then
// written in UTF-8: the two halves of the split character are U+FFFD, the
// rest is whole.
TEST(Utf8, ARunSplitsRecordsOnTheShiftJisBytes) {
  const std::string yen(texts::kYen.sjis);  // 0x89 0x7E: the second byte alone is '~'
  std::string text = "x";
  for (int i = 0; i < 130; ++i) text += yen;  // 261 bytes: byte 256 is a first half
  std::string yens;
  for (int i = 0; i < 127; ++i) yens += reinterpret_cast<const char*>(u8"円");
  const std::string expected = "x" + yens + kReplacementBytes + "\r\n" + kReplacementBytes +
                               reinterpret_cast<const char*>(u8"円円") + "\r\n";
  for (const bool terminal : {true, false}) {
    testkit::MemoryConsole mc("", terminal);
    tbk::Run run(mc.console, platform::Encoding::kUtf8);
    run.print_line({std::string_view(text)});
    run.end_run();
    EXPECT_EQ(mc.out.bytes(), expected);
  }
}

}  // namespace
}  // namespace tbk::utf8
