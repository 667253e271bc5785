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

std::string hex(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

// The characters that Unicode has twice for one Shift_JIS code: the texts
// use code page 932's form (console/make_texts.py refuses the other), which
// the JIS table (the C library's SHIFT_JIS) spells otherwise.
std::string as_jis_table_spells_it(std::string reading) {
  const struct {
    const char8_t* code_page_932;
    const char8_t* jis;
  } forms[] = {{u8"\uFF5E", u8"\u301C"}, {u8"\u2225", u8"\u2016"}, {u8"\uFF0D", u8"\u2212"},
               {u8"\uFFE0", u8"\u00A2"}, {u8"\uFFE1", u8"\u00A3"}, {u8"\uFFE2", u8"\u00AC"}};
  for (const auto& form : forms) {
    const std::string_view from = view(form.code_page_932);
    for (std::size_t at = reading.find(from); at != std::string::npos;
         at = reading.find(from, at)) {
      reading.replace(at, from.size(), view(form.jis));
    }
  }
  return reading;
}

// Whether `sjis` is what both of the C library's converters, CP932 (code
// page 932, what Windows and browsers use) and SHIFT_JIS, make of `reading`,
// and what both read back from it. The two differ on 0x5C and 0x7E, so a
// text may not use them; where Unicode has two forms for one code (0x8160
// as U+FF5E or U+301C), SHIFT_JIS is given its own form of the reading. A
// failure shows the bytes expected (the converter's) and the bytes found.
::testing::AssertionResult both_converters_agree(std::string_view sjis, std::string_view reading) {
  for (const char* charset : {"CP932", "SHIFT_JIS"}) {
    const std::string own = charset == std::string_view("CP932")
                                ? std::string(reading)
                                : as_jis_table_spells_it(std::string(reading));
    const std::optional<std::string> encoded = iconv_convert(charset, "UTF-8", own);
    if (encoded != std::string(sjis)) {
      return ::testing::AssertionFailure()
             << charset << " encodes it otherwise: " << reading << "\n  expected "
             << (encoded ? hex(*encoded) : "(no bytes)") << "\n  found    " << hex(sjis);
    }
    const std::optional<std::string> decoded = iconv_convert("UTF-8", charset, sjis);
    if (decoded != own) {
      return ::testing::AssertionFailure()
             << charset << " reads it back otherwise: " << reading << "\n  bytes " << hex(sjis)
             << "\n  read as " << decoded.value_or("(nothing)");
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

// The check refuses the characters on which the converters differ and the
// JIS table's form of a character Unicode has twice, whatever bytes a text
// would give them; it takes code page 932's form.
TEST(Texts, TheCheckRefusesCharactersTheConvertersDisagreeOn) {
  const struct {
    const char8_t* reading;
    const char* sjis;
  } cases[] = {
      {u8"\\", "\x5C"},         {u8"~", "\x7E"},          {u8"\u00A5", "\x5C"},
      {u8"\u301C", "\x81\x60"}, {u8"\u2016", "\x81\x61"}, {u8"\u2212", "\x81\x7C"},
      {u8"\u2014", "\x81\x5C"}, {u8"\u00A2", "\x81\x91"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(both_converters_agree(c.sjis, view(c.reading))) << view(c.reading);
  }
  EXPECT_TRUE(both_converters_agree("\x83\x5C", view(u8"\u30BD")));  // a 0x5C second byte is fine
  EXPECT_TRUE(both_converters_agree("\x81\x60", view(u8"\uFF5E")));
  EXPECT_TRUE(both_converters_agree("\x81\x7C", view(u8"\uFF0D")));
  EXPECT_FALSE(both_converters_agree("\x81\x61", view(u8"\uFF5E")));  // the wrong bytes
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
