#include "console/texts.h"

#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

namespace tbk::texts {
namespace {

// The Shift_JIS encoding of a UTF-8 text, by the C library's converter.
std::string to_shift_jis(const char8_t* reading) {
  const std::string utf8(reinterpret_cast<const char*>(reading));
  iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "no Shift_JIS converter";
  std::string in = utf8;
  std::string out(in.size() * 2 + 8, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<std::size_t>(-1)) << "not convertible: " << utf8;
  out.resize(out.size() - dst_left);
  return out;
}

TEST(Texts, EveryTextIsTheShiftJisEncodingOfItsReading) {
  for (const Text* text : kAll) {
    const std::string reading(reinterpret_cast<const char*>(text->reading));
    EXPECT_EQ(std::string(text->sjis), to_shift_jis(text->reading)) << reading;
  }
}

TEST(Texts, EveryTextHasTheLengthTheLayoutExpects) {
  for (const Text* text : kAll) {
    EXPECT_EQ(text->sjis.size(), text->layout_bytes)
        << reinterpret_cast<const char*>(text->reading);
  }
}

TEST(Texts, ListHoldsEveryTextOnce) {
  for (std::size_t i = 0; i < std::size(kAll); ++i) {
    for (std::size_t j = i + 1; j < std::size(kAll); ++j) {
      EXPECT_NE(kAll[i]->sjis, kAll[j]->sjis) << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace tbk::texts
