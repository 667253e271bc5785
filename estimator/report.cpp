#include "estimator/report.h"

#include <charconv>
#include <string_view>

#include "console/texts.h"

namespace tbk {

void annual_report(Run& run, MainVariables& v, const DetailChoice& detail, bool table_cut) {
  // The counter is a local, stored into K as the program steps it.
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    v.K = k;
    // M is read before Z(K); a month without a value stops the run here,
    // after the lines of the months before it.
    run.statement("M = M + Z(K)");
    const std::int32_t m = run.use(v.M);
    const std::int32_t z = run.use(v.Z, k);
    v.M.set(add(m, z));

    run.statement("PRINT month line");
    run.print_line({k, texts::kMonthNetIncome, texts::kTwoBlanks, v.Z(k).value(), texts::kYen});
  }
  v.K = kMonths + 1;

  run.statement("PRINT total");
  run.print_line({texts::kTotalIs, v.M.value(), texts::kYenDesu});

  run.statement("IF (M < 1030000)");
  if (run.use(v.M) < kAnnualLine) {
    run.statement("PRINT remaining");
    const std::int32_t remaining = sub(kAnnualLine, run.use(v.M));
    run.print_line({texts::kRemaining, texts::kNineBlanks, remaining, texts::kYenDesu});
  } else {
    run.statement("PRINT exceeded");
    run.print_line({texts::kExceeded});
  }

  run.statement("PRINT closing note");
  run.print_line({texts::kClosingNote});

  if (detail.shown) print_detail(run, v, detail.year);

  // After 計算できません every month was within the table (one past it
  // would have stopped the run): at a console of its own, where nobody
  // reads this as a file, one sentence says the result holds. The 内訳
  // says it in its own block.
  if (table_cut && run.own_console().says_result_holds && !detail.shown) {
    run.statement("PRINT result holds");
    run.print_line({texts::kDetailCutShort1});
    run.print_line({texts::kDetailCutShort2});
  }

  run.statement("END");
  run.end_run();
}

}  // namespace tbk

namespace tbk {

namespace {

// A year as its digits, for a text item: the 12-byte field of a number item
// would stand apart from the words around it.
class Digits {
 public:
  explicit Digits(std::int32_t n) : end_(std::to_chars(buffer_, buffer_ + sizeof buffer_, n).ptr) {}
  std::string_view view() const { return {buffer_, static_cast<std::size_t>(end_ - buffer_)}; }

 private:
  char buffer_[12] = {};
  char* end_;
};

}  // namespace

void print_detail(Run& run, const MainVariables& v, std::int32_t year) {
  // After a normal end every value the estimate used is set: A and B by the
  // dialogue (TEDORI has read them), C wherever a band held a transfer.
  DetailAnswers answers{v.A.value(), v.B.value(), v.C.value(), {}};
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    answers.transfers[static_cast<std::size_t>(k - 1)] = v.D(k).value();
  }
  const DetailNumbers d = detail_numbers(answers, year);
  const Digits year_digits(year);

  run.statement("PRINT detail");
  if (d.law != nullptr) {
    const Digits reiwa(d.law->reiwa);
    run.print_line({texts::kDetailOpen.sjis, year_digits.view(), texts::kDetailEra.sjis,
                    reiwa.view(), texts::kDetailClose.sjis});
  } else {
    run.print_line({texts::kDetailOpen.sjis, year_digits.view(), texts::kDetailClose.sjis});
  }
  run.print_line({texts::kDetailHeading.sjis});
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    const DetailMonth& m = d.months[static_cast<std::size_t>(k - 1)];
    run.print_line({k, texts::kDetailMonth.sjis, m.days, texts::kDetailDays.sjis, m.gross,
                    texts::kYen.sjis, m.fares, texts::kYen.sjis, m.net, texts::kYen.sjis});
  }
  const DetailMonth& t = d.total;
  run.print_line({texts::kDetailTotal.sjis, t.days, texts::kDetailDays.sjis, t.gross,
                  texts::kYen.sjis, t.fares, texts::kYen.sjis, t.net, texts::kYen.sjis});
  if (d.within_annual_line) {
    run.print_line({texts::kDetailGrossLeft.sjis, d.annual_line_left, texts::kYen.sjis});
  } else {
    run.print_line({texts::kDetailGrossOver.sjis, d.annual_line_over, texts::kYen.sjis});
  }

  if (d.law == nullptr) {
    run.print_line(
        {texts::kDetailLinesOpen.sjis, year_digits.view(), texts::kDetailYearUnknown.sjis});
    return;
  }
  run.print_line(
      {texts::kDetailLinesOpen.sjis, year_digits.view(), texts::kDetailLinesHeading.sjis});
  bool allowance = false;
  for (std::size_t i = 0; i < d.line_count; ++i) {
    const DetailLine& l = d.lines[i];
    const std::string_view purpose = purpose_text(l.line->purpose).sjis;
    const std::string_view pad =
        texts::kDetailPad.sjis.substr(0, texts::kDetailPad.sjis.size() - purpose.size());
    std::string_view rule = texts::kLineBelow.sjis;
    if (l.line->rule == LineRule::kAtMost) rule = texts::kLineAtMost.sjis;
    if (l.inside) {
      run.print_line({purpose, pad, l.line->amount, rule, texts::kLineInside.sjis, l.room,
                      texts::kLineInsideEnd.sjis});
    } else {
      run.print_line({purpose, pad, l.line->amount, rule, texts::kLineOutside.sjis, l.excess,
                      texts::kLineOutsideEnd.sjis});
    }
    allowance = allowance || l.line->counts_commuting_allowance;
  }
  if (allowance) run.print_line({texts::kDetailAllowanceNote.sjis});
  run.print_line({sources_text(*d.law).sjis});
}

}  // namespace tbk
