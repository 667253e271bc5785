#include "takehome/withholding.h"

#include <gtest/gtest.h>

namespace tbk {
namespace {

TEST(WithholdingTable, BoundsRiseInTheirThreeSteps) {
  ASSERT_EQ(kWithholdingTable.size(), 107u);
  for (std::size_t i = 0; i < kWithholdingTable.size(); ++i) {
    const std::int32_t step = i < 13 ? 1000 : i < 74 ? 2000 : 3000;
    const std::int32_t first = i < 13 ? 87000 : i < 74 ? 101000 : 224000;
    const std::size_t from = i < 13 ? 0 : i < 74 ? 13 : 74;
    EXPECT_EQ(kWithholdingTable[i].below, first + step * static_cast<std::int32_t>(i - from))
        << "row " << i + 1;
    if (i > 0) {
      EXPECT_GT(kWithholdingTable[i].withheld, kWithholdingTable[i - 1].withheld)
          << "row " << i + 1;
    }
  }
  EXPECT_EQ(kWithholdingTable.back().below, 320000);
}

TEST(WithholdingTable, GrossPayEqualToABoundBelongsToTheNextRow) {
  const struct {
    std::int32_t gross;
    std::int32_t withheld;
  } cases[] = {
      {-2147483647 - 1, 0}, {0, 0},          {86999, 0},      {87000, 130},
      {89250, 290},         {119000, 2730},  {118999, 2570},  {286999, 12250},
      {287000, 12320},      {290000, 12590}, {319999, 14250},
  };
  for (const auto& c : cases) {
    const WithholdingRow* row = withholding_row(c.gross);
    ASSERT_NE(row, nullptr) << c.gross;
    EXPECT_EQ(row->withheld, c.withheld) << c.gross;
  }
  EXPECT_EQ(withholding_row(320000), nullptr);
  EXPECT_EQ(withholding_row(2147483647), nullptr);
}

}  // namespace
}  // namespace tbk
