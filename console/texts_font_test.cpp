// The page's font holds only the characters the program can write on the
// page (see web/fonts/make_font.py): those of kPageTexts.
// Every character of each of them must be in its list, so a new text fails
// here until the font is made again.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/texts.h"

namespace tbk::texts {
namespace {

// The code points of the list file: one "U+XXXX" at the start of each line
// that is not a comment.
std::set<char32_t> font_characters() {
  std::set<char32_t> chars;
  std::ifstream list(TORUBANIKU_FONT_CHARACTERS);
  EXPECT_TRUE(list.is_open()) << "cannot open " << TORUBANIKU_FONT_CHARACTERS;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    EXPECT_EQ(line.rfind("U+", 0), 0u) << "not a code point: " << line;
    chars.insert(static_cast<char32_t>(std::stoul(line.substr(2), nullptr, 16)));
  }
  return chars;
}

// The code points of a UTF-8 text; a malformed sequence fails the test.
std::vector<char32_t> code_points(const char8_t* text) {
  std::vector<char32_t> out;
  for (const char8_t* p = text; *p != 0;) {
    const auto lead = static_cast<std::uint8_t>(*p++);
    int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    EXPECT_GE(more, 0) << "malformed UTF-8";
    if (more < 0) return out;
    char32_t cp = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0; --more) {
      const auto next = static_cast<std::uint8_t>(*p);
      EXPECT_EQ(next & 0xC0, 0x80) << "malformed UTF-8";
      if ((next & 0xC0) != 0x80) return out;
      cp = (cp << 6) | (next & 0x3F);
      ++p;
    }
    out.push_back(cp);
  }
  return out;
}

TEST(TextsFont, HoldsEveryCharacterOfEveryTextThePageCanShow) {
  const std::set<char32_t> font = font_characters();
  ASSERT_FALSE(font.empty());
  for (const Text* text : kPageTexts) {
    for (const char32_t cp : code_points(text->reading)) {
      if (cp == U'\r' || cp == U'\n') continue;  // line ends are not drawn
      EXPECT_TRUE(font.contains(cp))
          << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(cp) << " of \""
          << reinterpret_cast<const char*>(text->reading)
          << "\" is not in the page's font: run web/fonts/make_font.py";
    }
  }
}

// Numbers, diagnostics and traceback lines are written in ASCII.
TEST(TextsFont, HoldsPrintableAscii) {
  const std::set<char32_t> font = font_characters();
  for (char32_t cp = 0x20; cp < 0x7F; ++cp) {
    EXPECT_TRUE(font.contains(cp)) << "ASCII " << static_cast<char>(cp);
  }
}

}  // namespace
}  // namespace tbk::texts
