// Builds the bytes a whole dialogue is expected to write, line by line, from
// the program's texts and the 12-byte number field, so transcript tests state
// the expected screen rather than paste a captured one.
#pragma once

#include <cstdint>
#include <string>

#include "console/record.h"
#include "console/texts.h"

namespace tbk::testkit {

inline std::string field(std::int32_t n) {
  char f[kFieldWidth];
  number_field(n, f);
  return std::string(f, kFieldWidth);
}

inline std::string line(std::string_view bytes) { return std::string(bytes) + "\r\n"; }

// The dialogue up to and including the prompt of month `last_month`.
inline std::string dialogue(int last_month = 12) {
  using namespace texts;
  std::string s = line(std::string(kTitle.sjis) + std::string(kTitleNote.sjis)) +
                  line(std::string(kNoteDigits.sjis) + std::string(kNoteExample.sjis)) +
                  line(kPromptWage.sjis) + line(kPromptHours.sjis) + line(kPromptFare.sjis) +
                  line(kPromptTransfers.sjis) + line(kNoteZeroMonth.sjis) + line(kNoteEnter.sjis);
  for (int k = 1; k <= last_month; ++k) s += line(field(k) + std::string(kMonthTransfer.sjis));
  return s;
}

inline std::string month_line(std::int32_t k, std::int32_t z) {
  using namespace texts;
  return line(field(k) + std::string(kMonthNetIncome.sjis) + "  " + field(z) +
              std::string(kYen.sjis));
}

// The total line, the verdict and the closing note for a year's total `m`.
inline std::string summary(std::int32_t m) {
  using namespace texts;
  std::string s = line(std::string(kTotalIs.sjis) + field(m) + std::string(kYenDesu.sjis));
  if (m < 1030000) {
    s += line(std::string(kRemaining.sjis) + "         " + field(1030000 - m) +
              std::string(kYenDesu.sjis));
  } else {
    s += line(kExceeded.sjis);
  }
  return s + line(kClosingNote.sjis);
}

// Input lines: the wage, the hours, the fare and twelve transfers.
inline std::string answers(const std::string& a, const std::string& b, const std::string& c,
                           const std::string (&d)[12]) {
  std::string s = a + "\n" + b + "\n" + c + "\n";
  for (const std::string& t : d) s += t + "\n";
  return s;
}

inline std::string answers(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& every_month) {
  const std::string d[12] = {every_month, every_month, every_month, every_month,
                             every_month, every_month, every_month, every_month,
                             every_month, every_month, every_month, every_month};
  return answers(a, b, c, d);
}

}  // namespace tbk::testkit
