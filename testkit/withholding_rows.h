// The withholding table as test data: tests/withholding/withholding_rows.txt, typed
// row by row from the table itself and embedded into the test programs at
// build time. The unit tests hold the program's table against it, and the
// run fuzz target builds its expected take-home pay from it. Nothing here
// comes from the program's own table.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tbk::testkit {

struct TypedRow {
  int row;             // 1 to 107
  std::int32_t below;  // gross pay below this bound (yen)
  std::int32_t withheld;
};

// The text of withholding_rows.txt.
inline constexpr std::string_view kWithholdingRowsText =
#include "takehome/withholding_rows.inc"
    ;

// The rows of the text, in its order. A line that is not three whole
// numbers throws, naming the line, so a typing slip cannot pass unseen.
inline std::vector<TypedRow> typed_withholding_rows(std::string_view text = kWithholdingRowsText) {
  std::vector<TypedRow> rows;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
    std::string plain;  // the line without its thousands separators
    for (const char c : line) {
      if (c != ',') plain += c;
    }
    std::istringstream fields(plain);
    TypedRow row{};
    std::string rest;
    if (!(fields >> row.row >> row.below >> row.withheld) || (fields >> rest)) {
      throw std::runtime_error("withholding_rows.txt line " + std::to_string(number) +
                               ": not three whole numbers: " + line);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tbk::testkit
