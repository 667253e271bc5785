#include "console/texts.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testkit/iconv.h"

namespace tbk::texts {
namespace {

using testkit::iconv_convert;

std::string_view view(const char8_t* reading) { return reinterpret_cast<const char*>(reading); }

// Whether `sjis` is what both of the C library's converters, SHIFT_JIS and
// CP932 (code page 932, what Windows and browsers use), make of `reading`,
// and what both read back from it. The two differ on a few characters, such
// as 0x5C, 0x7E and the wave dash, so a text may use only characters on
// which they agree.
::testing::AssertionResult both_converters_agree(std::string_view sjis, std::string_view reading) {
  for (const char* charset : {"SHIFT_JIS", "CP932"}) {
    if (iconv_convert(charset, "UTF-8", reading) != std::string(sjis)) {
      return ::testing::AssertionFailure() << charset << " encodes it otherwise: " << reading;
    }
    if (iconv_convert("UTF-8", charset, sjis) != std::string(reading)) {
      return ::testing::AssertionFailure() << charset << " reads it back otherwise: " << reading;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Texts, EveryTextIsTheShiftJisAndTheCodePage932EncodingOfItsReading) {
  for (const char* charset : {"SHIFT_JIS", "CP932"}) {
    EXPECT_TRUE(iconv_convert(charset, "UTF-8", "a")) << "no converter for " << charset;
  }
  for (const Text* text : kAll) EXPECT_TRUE(both_converters_agree(text->sjis, view(text->reading)));
}

// The check refuses the characters on which the converters differ, whatever
// bytes a text would give them.
TEST(Texts, TheCheckRefusesCharactersTheConvertersDisagreeOn) {
  const struct {
    const char8_t* reading;
    const char* sjis;
  } cases[] = {
      {u8"\\", "\x5C"},         {u8"~", "\x7E"},          {u8"\u00A5", "\x5C"},
      {u8"\u301C", "\x81\x60"}, {u8"\uFF5E", "\x81\x60"}, {u8"\u2016", "\x81\x61"},
      {u8"\uFF0D", "\x81\x7C"}, {u8"\u2014", "\x81\x5C"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(both_converters_agree(c.sjis, view(c.reading))) << view(c.reading);
  }
  EXPECT_TRUE(both_converters_agree("\x83\x5C", view(u8"\u30BD")));  // a 0x5C second byte is fine
}

TEST(Texts, EveryTextHasTheLengthTheLayoutExpects) {
  for (const Text* text : kAll) {
    EXPECT_EQ(text->sjis.size(), text->layout_bytes) << view(text->reading);
  }
}

// kAll is what the UTF-8 table and the web page's font are built from, so
// every text declared in texts.h must be in it.
TEST(Texts, ListHoldsEveryTextDeclared) {
  std::ifstream header(TORUBANIKU_SOURCE_DIR "/console/texts.h");
  ASSERT_TRUE(header) << "cannot open texts.h";
  const std::string source{std::istreambuf_iterator<char>(header), {}};
  std::size_t declared = 0;
  for (std::size_t at = source.find("inline constexpr Text "); at != std::string::npos;
       at = source.find("inline constexpr Text ", at + 1)) {
    ++declared;
  }
  EXPECT_EQ(declared, std::size(kAll));
}

TEST(Texts, ListHoldsEveryTextOnce) {
  for (std::size_t i = 0; i < std::size(kAll); ++i) {
    for (std::size_t j = i + 1; j < std::size(kAll); ++j) {
      EXPECT_NE(kAll[i]->sjis, kAll[j]->sjis) << i << " and " << j;
    }
  }
}

// Help and the command line's own words are read at any terminal: plain
// printable ASCII, lines ended by LF only.
TEST(Texts, TheEnglishHelpAndCommandLineWordsArePlainAscii) {
  for (const Text* text : {&kHelpEnglish, &kProgramName, &kUnknownOption, &kSeeHelp, &kCannotWrite,
                           &kCannotClose, &kSecondFile, &kCannotOpen, &kCannotOpenReason,
                           &kNoSuchFile, &kIsAFolder, &kPermissionDenied}) {
    for (const char c : text->sjis) {
      EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << view(text->reading);
    }
  }
}

// The Japanese help speaks as the dialogue does: 記入 for typing an answer,
// エンター, 下さい, half-width parentheses and full-width colons.
TEST(Texts, TheJapaneseHelpUsesTheDialoguesWords) {
  const std::string_view help = view(kHelpJapanese.reading);
  for (const char8_t* word : {u8"記入", u8"エンター", u8"下さい", u8"(", u8"："}) {
    EXPECT_NE(help.find(view(word)), std::string_view::npos) << view(word);
  }
  for (const char8_t* word : {u8"入力", u8"Enter", u8"ください", u8"（", u8"）", u8":"}) {
    EXPECT_EQ(help.find(view(word)), std::string_view::npos) << view(word);
  }
}

}  // namespace
}  // namespace tbk::texts
