// The Shift_JIS facts against the C library's code page 932, an independent
// opinion: every pair it reads as one character is a lead byte and a second
// byte, and no byte it reads as a character by itself is a lead byte.
#include "platform/sjis.h"

#include <string>

#include <gtest/gtest.h>

#include "testkit/iconv.h"

namespace tbk::sjis {
namespace {

// The number of characters that code page 932 reads in `bytes`, or -1 where
// it refuses them.
int characters(const std::string& bytes) {
  const auto utf8 = testkit::iconv_convert("UTF-8", "CP932", bytes);
  if (!utf8) return -1;
  int count = 0;
  for (const char byte : *utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

TEST(Sjis, LeadAndSecondBytesAreThoseOfCodePage932) {
  int pairs = 0;
  for (int first = 0; first < 256; ++first) {
    const auto lead = static_cast<unsigned char>(first);
    const std::string alone(1, static_cast<char>(first));
    if (characters(alone) == 1) {
      EXPECT_FALSE(is_lead_byte(lead)) << first;
    }
    for (int second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      if (characters(pair) != 1) continue;
      EXPECT_TRUE(is_lead_byte(lead)) << first << " " << second;
      EXPECT_TRUE(is_trail_byte(static_cast<unsigned char>(second))) << first << " " << second;
      ++pairs;
    }
  }
  // Not a vacuous pass: the converter is there and knows the JIS X 0208
  // characters at least.
  EXPECT_GT(pairs, 6800);
}

}  // namespace
}  // namespace tbk::sjis
