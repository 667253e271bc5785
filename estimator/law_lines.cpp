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
//     (「19歳以上23歳未満の方の被扶養者認定における年間収入要件が変わります」);
//     「60歳以上または障害者の場合は、年間収入180万円未満」, every year (from
//     75 one is in the late-elderly scheme and cannot be a dependant);
//     short-time workers: 「2026（令和8）年10月に社会保険の短時間労働者に係る
//     賃金要件が撤廃されました」, and one working 20 hours a week or more joins
//     the employer's insurance at an employer of 51人以上, from 2027-10-01
//     36人以上 (昼間の学生 are outside it)
// Own income tax: 55万 + 48万 = 103万 through 2024, 65万 + 95万 = 160万 in
// 2025, 74万 + 104万 = 178万 in 2026 and 2027 (the reform's temporary
// amounts). The 2026-27 line up to which 特定親族特別控除 is full is worked
// out from two pages: No.1177's 合計所得 85万円以下, plus No.1410's 74万円 of
// 給与所得控除, is 給与収入 159万円 (its end, 197万円 = 123万 + 74万, is the
// one No.1177 states). Resident tax: the 74万円 minimum applies to 住民税 from
// 令和9年度 (大阪府: 「給与所得控除の最低保障額を74万円…（令和9年度分の個人住民
// 税から適用…）」; 仙台市: 「令和8年中の給与収入が119万円以下であれば個人市県民
// 税は非課税」), but its line differs by municipality, so it has none here.
// 2028: the amended law gives its amounts, but they are to be reviewed before
// they apply, so the year is not held (kReviewedLawYear); a year after it is
// not known.
#include <array>

#include "estimator/detail.h"

namespace tbk {

using enum Situation;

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
    case Purpose::kInsuranceElderly:
      return texts::kPurposeInsuranceElderly;
  }
  return {};  // not reached: every purpose is listed above
}

// A switch rather than a table of texts: a table of addresses would be
// relocated each time the program loads.
constexpr texts::Text tag_words(Situation situation) {
  switch (situation) {
    case kNotDependant:
      return texts::kTagNotDependant;
    case kParentYoung:
      return texts::kTagParentYoung;
    case kParentOther:
      return texts::kTagParentOther;
    case kSpouse:
      return texts::kTagSpouse;
    case kElderlyOrDisabled:
      return texts::kTagElderlyOrDisabled;
  }
  return {};  // not reached: every situation is listed above
}

constexpr LawLine at_most(std::int32_t amount, Purpose purpose, Source source, Situations binds) {
  return {amount, LineRule::kAtMost, purpose, false, source, binds};
}
constexpr LawLine insurance(std::int32_t amount, Purpose purpose, Situations binds) {
  return {amount, LineRule::kBelow, purpose, true, Source::kInsurance, binds};
}

// The dependant of 60 or more, or with a disability: every year.
constexpr LawLine kInsuranceElderly =
    insurance(1800000, Purpose::kInsuranceElderly, situations(kElderlyOrDisabled));

// The 20-hour rule's employers: 51人以上 today, 36人以上 from 2027-10-01 (as
// the pages read in December 2026 state it). Held for 2026 and 2027, the
// years whose short-time workers join whatever their pay (the wage condition
// went on 2026-10-01); for the years before, the table holds no figure.
constexpr std::int32_t kEmployerSize = 51;
constexpr std::int32_t kEmployerSizeFrom202710 = 36;

// Through 2024 one 103万円 held for the worker's own tax and for every
// dependant; a spouse over it had 配偶者特別控除.
constexpr LawYear through_2024(std::int32_t year) {
  return {year,
          year - 2018,
          {at_most(1030000, Purpose::kOwnTax, Source::kOwnTax, situations(kNotDependant)),
           at_most(1030000, Purpose::kDependant, Source::kDependant,
                   situations(kParentYoung, kParentOther, kSpouse, kElderlyOrDisabled)),
           insurance(1300000, Purpose::kInsurance, situations(kParentYoung, kParentOther, kSpouse)),
           kInsuranceElderly},
          4};
}

// For one aged 19 to 22 the dependant line (123万円, 136万円) only changes the
// deduction's name to 特定親族特別控除, which is full up to one line and ends
// at another.
constexpr LawYear reform_years(std::int32_t year) {
  return {
      year,
      year - 2018,
      {at_most(1780000, Purpose::kOwnTax, Source::kOwnTax, situations(kNotDependant)),
       at_most(1360000, Purpose::kDependant, Source::kDependant,
               situations(kParentOther, kSpouse, kElderlyOrDisabled)),
       at_most(1590000, Purpose::kRelativeFull, Source::kRelativeWorkedOut,
               situations(kParentYoung)),
       at_most(1970000, Purpose::kRelativeEnd, Source::kRelative, situations(kParentYoung)),
       insurance(1300000, Purpose::kInsurance, situations(kParentOther, kSpouse)),
       insurance(1500000, Purpose::kInsuranceYoung, situations(kParentYoung)), kInsuranceElderly},
      7,
      kEmployerSize,
      year == 2027 ? kEmployerSizeFrom202710 : kEmployerSize,
      true};
}

constexpr std::array kLawYears{
    through_2024(2020),
    through_2024(2021),
    through_2024(2022),
    through_2024(2023),
    through_2024(2024),
    // 2025: 130万円 binds one aged 19 to 22 until September, 150万円 from
    // October.
    LawYear{
        2025,
        7,
        {at_most(1600000, Purpose::kOwnTax, Source::kOwnTax, situations(kNotDependant)),
         at_most(1230000, Purpose::kDependant, Source::kDependant,
                 situations(kParentOther, kSpouse, kElderlyOrDisabled)),
         at_most(1500000, Purpose::kRelativeFull, Source::kRelative, situations(kParentYoung)),
         at_most(1880000, Purpose::kRelativeEnd, Source::kRelative, situations(kParentYoung)),
         insurance(1300000, Purpose::kInsurance, situations(kParentYoung, kParentOther, kSpouse)),
         insurance(1500000, Purpose::kInsuranceYoungFromOctober, situations(kParentYoung)),
         kInsuranceElderly},
        7},
    reform_years(2026),
    reform_years(2027),
};

// The 内訳 writes a line's amount in whole 万円 (at most three digits), its
// rule, its purpose and its tags on one line of at most 80 columns.
constexpr bool fits_the_detail(const LawLine& line) {
  if (line.amount % 10000 != 0 || line.amount < 10000 || line.amount >= 10000000) return false;
  const std::int32_t man = line.amount / 10000;
  std::size_t width = (man >= 100  ? 3
                       : man >= 10 ? 2
                                   : 1) +
                      texts::kLineAtMost.sjis.size() + purpose_words(line.purpose).sjis.size() +
                      texts::kBlank.sjis.size() + texts::kLineTagsOpen.sjis.size() +
                      texts::kLineTagsClose.sjis.size();
  bool first = true;
  for (std::size_t s = 0; s < kSituationCount; ++s) {
    if (!binds(line.binds, static_cast<Situation>(s))) continue;
    if (!first) width += texts::kLineTagsJoin.sjis.size();
    width += tag_words(static_cast<Situation>(s)).sjis.size();
    first = false;
  }
  return !first && width <= 80;
}

// One entry a year, in order, from the first year to the latest.
constexpr bool years_in_order() {
  for (std::size_t i = 0; i < kLawYears.size(); ++i) {
    const LawYear& y = kLawYears[i];
    if (y.year != kFirstLawYear + static_cast<std::int32_t>(i) || y.reiwa != y.year - 2018 ||
        y.line_count == 0 || y.line_count > kMaxLawLines) {
      return false;
    }
    // Every situation is bound by at least one line of every year.
    Situations bound = 0;
    for (std::size_t j = 0; j < y.line_count; ++j) bound |= y.lines[j].binds;
    if (bound != (1U << kSituationCount) - 1) return false;
    for (std::size_t j = 0; j < y.line_count; ++j) {
      if (!fits_the_detail(y.lines[j])) return false;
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
    case Source::kRelativeWorkedOut:
      return texts::kSourceRelativeWorkedOut;
    case Source::kInsurance:
      return texts::kSourceInsurance;
  }
  return {};  // not reached: every source is listed above
}

texts::Text situation_tag(Situation situation) { return tag_words(situation); }

texts::Text situation_name(Situation situation) {
  switch (situation) {
    case kNotDependant:
      return texts::kSituationNotDependant;
    case kParentYoung:
      return texts::kSituationParentYoung;
    case kParentOther:
      return texts::kSituationParentOther;
    case kSpouse:
      return texts::kSituationSpouse;
    case kElderlyOrDisabled:
      return texts::kSituationElderlyOrDisabled;
  }
  return {};  // not reached: every situation is listed above
}

// No.1177 states the lines of 特定親族特別控除, which begins in 2025.
texts::Text sources_text(const LawYear& year) {
  if (year.year >= 2025) return texts::kDetailSources2025;
  return texts::kDetailSources2020;
}

LawYearKind law_year_kind(std::int32_t year) {
  if (year >= kFirstLawYear && year <= kLatestLawYear) return LawYearKind::kHeld;
  if (year == kReviewedLawYear) return LawYearKind::kToBeReviewed;
  return LawYearKind::kNotHeld;
}

const LawYear* law_year(std::int32_t year) {
  if (year < kFirstLawYear || year > kLatestLawYear) return nullptr;
  return &kLawYears[static_cast<std::size_t>(year - kFirstLawYear)];
}

}  // namespace tbk
