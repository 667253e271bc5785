// The Windows how-to (お読み下さい.txt, made from
// support/packaging/windows/readme-ja.txt.in) is what a user who double-clicks the
// program reads: Notepad opens it without word wrap, so a line wider than
// 80 columns (40 full-width characters) scrolls sideways, and it must name
// the lines of the latest year the program knows, as the table of lines
// holds them.
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "estimator/detail.h"

namespace tbk {
namespace {

std::string how_to() {
  std::ifstream file(TORUBANIKU_SOURCE_DIR "/support/packaging/windows/readme-ja.txt.in",
                     std::ios::binary);
  EXPECT_TRUE(file) << "cannot read support/packaging/windows/readme-ja.txt.in";
  return {std::istreambuf_iterator<char>(file), {}};
}

// Columns in Notepad with a Japanese font: ASCII and half-width katakana
// (U+FF61 to U+FF9F) take one, every other character two. Counted on the
// UTF-8 lead bytes, the file's UTF-8 mark taking none; the version, filled in by the build, is
// counted as it would be at 10.10.10.
std::size_t columns(std::string line) {
  const std::string version = "@PROJECT_VERSION@";
  if (const std::size_t at = line.find(version); at != std::string::npos) {
    line.replace(at, version.size(), "10.10.10");
  }
  const std::string mark = "\xEF\xBB\xBF";
  if (line.starts_with(mark)) line.erase(0, mark.size());
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      ++width;
    } else if (byte >= 0xC0) {
      const bool half_width_kana = byte == 0xEF && i + 2 < line.size() &&
                                   ((static_cast<unsigned char>(line[i + 1]) == 0xBD &&
                                     static_cast<unsigned char>(line[i + 2]) >= 0xA1) ||
                                    static_cast<unsigned char>(line[i + 1]) == 0xBE);
      width += half_width_kana ? 1 : 2;
    }
  }
  return width;
}

TEST(WindowsHowTo, ColumnsAreCountedAsNotepadShowsThem) {
  EXPECT_EQ(columns("850"), 3U);
  EXPECT_EQ(columns("■ 使い方"), 9U);
  EXPECT_EQ(columns("\xEF\xBB\xBF"
                    "850"),
            3U);  // the UTF-8 mark takes none
  EXPECT_EQ(columns("ｱｲ"), 2U);
}

TEST(WindowsHowTo, EveryLineFitsEightyColumns) {
  std::istringstream text(how_to());
  std::size_t number = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    EXPECT_LE(columns(line), 80U) << "line " << number << ": " << line;
  }
  EXPECT_GT(number, 0U);
}

TEST(WindowsHowTo, NamesTheLinesOfTheLatestYearAndHowToSeeThem) {
  const std::string text = how_to();
  const LawYear* latest = law_year(kLatestLawYear);
  ASSERT_NE(latest, nullptr);
  for (std::size_t i = 0; i < latest->line_count; ++i) {
    const LawLine& l = latest->lines[i];
    const std::string named =
        std::to_string(l.amount / 10000) + "万円" + (l.rule == LineRule::kAtMost ? "以下" : "未満");
    EXPECT_NE(text.find(named), std::string::npos) << named;
  }
  EXPECT_NE(text.find(std::to_string(kLatestLawYear) + "年分"), std::string::npos);
  EXPECT_NE(text.find("torubaniku --detail "), std::string::npos);
}

}  // namespace
}  // namespace tbk
