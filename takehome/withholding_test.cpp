#include "takehome/withholding.h"

#include <gtest/gtest.h>

#include "testkit/withholding_rows.h"

namespace tbk {
namespace {

// Every row against the table typed by hand in withholding_rows.txt: a
// bound or an amount off by one yen in any row fails here, naming the row.
TEST(WithholdingTable, EveryRowIsTheTypedRow) {
  const std::vector<testkit::TypedRow> typed = testkit::typed_withholding_rows();
  ASSERT_EQ(typed.size(), kWithholdingTable.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const testkit::TypedRow& t = typed[i];
    ASSERT_EQ(t.row, static_cast<int>(i) + 1) << "withholding_rows.txt is out of order";
    EXPECT_EQ(kWithholdingTable[i].below, t.below) << "row " << t.row;
    EXPECT_EQ(kWithholdingTable[i].withheld, t.withheld) << "row " << t.row;
  }
}

// The lookup at both edges of every typed row: one yen below its bound is
// still that row; its bound itself is the next row, or no row after the last.
TEST(WithholdingTable, LookupAtEveryRowsEdgesFollowsTheTypedTable) {
  const std::vector<testkit::TypedRow> typed = testkit::typed_withholding_rows();
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const testkit::TypedRow& t = typed[i];
    const WithholdingRow* below = withholding_row(t.below - 1);
    ASSERT_NE(below, nullptr) << "row " << t.row;
    EXPECT_EQ(below->withheld, t.withheld) << t.below - 1 << " yen, row " << t.row;
    const WithholdingRow* at = withholding_row(t.below);
    if (i + 1 < typed.size()) {
      ASSERT_NE(at, nullptr) << "row " << t.row;
      EXPECT_EQ(at->withheld, typed[i + 1].withheld) << t.below << " yen, row " << t.row + 1;
    } else {
      EXPECT_EQ(at, nullptr) << t.below << " yen is past the table";
    }
  }
}

TEST(WithholdingTable, TypedRowsRejectAMistypedLine) {
  EXPECT_EQ(testkit::typed_withholding_rows("# note\n\n 1  87,000  0\r\n").size(), 1u);
  for (const char* bad : {"1 87,000\n", "1 87,000 0 5\n", "1 87.000 0\n", "x 87,000 0\n"}) {
    EXPECT_THROW(testkit::typed_withholding_rows(bad), std::runtime_error) << bad;
  }
}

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
