// The lines of each year, 2020 to 2027, on the year's gross pay from wages
// (給与収入). Every figure is as the official pages stated it in December
// 2026, when they were last read:
//   国税庁 タックスアンサー No.1410 給与所得控除 (note 1 of its table: the
//     amounts "令和8年12月1日に施行され、令和8年分及び令和9年分に適用される")
//   No.1199 基礎控除
//   No.1180 扶養控除, No.1191 配偶者控除 (合計所得: 48万円 through 2024,
//     58万円 in 2025, 「令和8年分から適用される金額は『62万円以下』」; as
//     給与収入 103万円, 123万円 and 136万円)
//   No.1177 特定親族特別控除, from 2025 (full up to 150万円 in 2025; it ends
//     at 「給与収入が197万円以下（令和7年分は188万円以下）」)
//   日本年金機構: the health-insurance dependant, less than 130万円 a year,
//     a commuting allowance from the employer included; from 2025-10-01 less
//     than 150万円 for one aged 19 to 22 who is not the spouse
//     (「19歳以上23歳未満の方の被扶養者認定における年間収入要件が変わります」)
// Own income tax: 55万 + 48万 = 103万 through 2024, 65万 + 95万 = 160万 in
// 2025, 74万 + 104万 = 178万 in 2026 and 2027 (the reform's temporary
// amounts). The 2026-27 line up to which 特定親族特別控除 is full is not on
// the pages read, so only its end is given. Resident tax differs by
// municipality and has no line here. A year after 2027 is not known.
#include <array>

#include "estimator/detail.h"

namespace tbk {

namespace {

constexpr texts::Text purpose_words(Purpose purpose) {
  switch (purpose) {
    case Purpose::kOwnTax:
      return texts::kPurposeOwnTax;
    case Purpose::kDependant:
      return texts::kPurposeDependant;
    case Purpose::kRelativeFull:
      return texts::kPurposeRelativeFull;
    case Purpose::kRelativeEnd:
      return texts::kPurposeRelativeEnd;
    case Purpose::kInsurance:
      return texts::kPurposeInsurance;
    case Purpose::kInsuranceYoung:
      return texts::kPurposeInsuranceYoung;
    case Purpose::kInsuranceYoungFromOctober:
      return texts::kPurposeInsuranceYoung2025;
  }
  return {};  // not reached: every purpose is listed above
}

constexpr LawLine at_most(std::int32_t amount, Purpose purpose, Source source) {
  return {amount, LineRule::kAtMost, purpose, false, source};
}
constexpr LawLine insurance(std::int32_t amount, Purpose purpose) {
  return {amount, LineRule::kBelow, purpose, true, Source::kInsurance};
}

constexpr LawYear through_2024(std::int32_t year) {
  return {year,
          year - 2018,
          {at_most(1030000, Purpose::kOwnTax, Source::kOwnTax),
           at_most(1030000, Purpose::kDependant, Source::kDependant),
           insurance(1300000, Purpose::kInsurance)},
          3};
}

constexpr LawYear reform_years(std::int32_t year) {
  return {year,
          year - 2018,
          {at_most(1780000, Purpose::kOwnTax, Source::kOwnTax),
           at_most(1360000, Purpose::kDependant, Source::kDependant),
           at_most(1970000, Purpose::kRelativeEnd, Source::kRelative),
           insurance(1300000, Purpose::kInsurance), insurance(1500000, Purpose::kInsuranceYoung)},
          5};
}

constexpr std::array kLawYears{
    through_2024(2020),
    through_2024(2021),
    through_2024(2022),
    through_2024(2023),
    through_2024(2024),
    LawYear{2025,
            7,
            {at_most(1600000, Purpose::kOwnTax, Source::kOwnTax),
             at_most(1230000, Purpose::kDependant, Source::kDependant),
             at_most(1500000, Purpose::kRelativeFull, Source::kRelative),
             at_most(1880000, Purpose::kRelativeEnd, Source::kRelative),
             insurance(1300000, Purpose::kInsurance),
             insurance(1500000, Purpose::kInsuranceYoungFromOctober)},
            6},
    reform_years(2026),
    reform_years(2027),
};

// One entry a year, in order, from the first year to the latest.
constexpr bool years_in_order() {
  for (std::size_t i = 0; i < kLawYears.size(); ++i) {
    const LawYear& y = kLawYears[i];
    if (y.year != kFirstLawYear + static_cast<std::int32_t>(i) || y.reiwa != y.year - 2018 ||
        y.line_count == 0 || y.line_count > kMaxLawLines) {
      return false;
    }
    // The 内訳 pads each purpose to the width of kDetailPad.
    for (std::size_t j = 0; j < y.line_count; ++j) {
      if (purpose_words(y.lines[j].purpose).sjis.size() > texts::kDetailPad.sjis.size()) {
        return false;
      }
    }
  }
  return kLawYears.back().year == kLatestLawYear;
}
static_assert(years_in_order(), "kLawYears must hold each year from the first to the latest once");

}  // namespace

texts::Text purpose_text(Purpose purpose) { return purpose_words(purpose); }

texts::Text source_text(Source source) {
  switch (source) {
    case Source::kOwnTax:
      return texts::kSourceOwnTax;
    case Source::kDependant:
      return texts::kSourceDependant;
    case Source::kRelative:
      return texts::kSourceRelative;
    case Source::kInsurance:
      return texts::kSourceInsurance;
  }
  return {};  // not reached: every source is listed above
}

// No.1177 states the lines of 特定親族特別控除, which begins in 2025.
texts::Text sources_text(const LawYear& year) {
  if (year.year >= 2025) return texts::kDetailSources2025;
  return texts::kDetailSources2020;
}

const LawYear* law_year(std::int32_t year) {
  if (year < kFirstLawYear || year > kLatestLawYear) return nullptr;
  return &kLawYears[static_cast<std::size_t>(year - kFirstLawYear)];
}

}  // namespace tbk
