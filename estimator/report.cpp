#include "estimator/report.h"

#include <charconv>
#include <string>
#include <string_view>

#include "console/texts.h"
#include "estimator/line_room.h"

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

  if (detail.shown && detail.print != nullptr) detail.print(run, v, detail.year);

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

// A whole number as its digits, for a text item: the 12-byte field of a
// number item would stand apart from the words around it. Grouped, a comma
// stands every three digits (1,058,250); padded, it is right-aligned in a
// field as wide as a number item's.
class Digits {
 public:
  explicit Digits(std::int32_t n, bool grouped = false) {
    char plain[12] = {};
    const char* end = std::to_chars(plain, plain + sizeof plain, n).ptr;
    const std::string_view digits(plain, static_cast<std::size_t>(end - plain));
    const std::size_t sign = n < 0 ? 1 : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      buffer_[size_++] = digits[i];
      const std::size_t after = digits.size() - 1 - i;
      if (grouped && i >= sign && after > 0 && after % 3 == 0) buffer_[size_++] = ',';
    }
  }
  std::string_view view() const { return {buffer_, size_}; }
  // Right-aligned in a field of `width` bytes (wider when it must be).
  std::string_view padded(std::size_t width = kFieldWidth) {
    if (size_ >= width) return view();
    const std::size_t pad = width - size_;
    for (std::size_t i = size_; i-- > 0;) buffer_[i + pad] = buffer_[i];
    for (std::size_t i = 0; i < pad; ++i) buffer_[i] = ' ';
    size_ = width;
    return view();
  }

 private:
  char buffer_[16] = {};  // "-2,147,483,648" is 14
  std::size_t size_ = 0;
};

// A month's figures, each in a field as wide as the widest grouped number
// ("-2,147,483,648"), so that a figure wrapped round by the program's own
// arithmetic still stands apart from the next.
constexpr std::size_t kMonthFieldWidth = 14;

void print_month(Run& run, std::string_view label, std::string_view unit, const DetailMonth& m) {
  Digits days(m.days, true);
  Digits gross(m.gross, true);
  Digits fares(m.fares, true);
  Digits net(m.net, true);
  run.print_line({label, unit, days.padded(kMonthFieldWidth), texts::kDetailDays.sjis,
                  gross.padded(kMonthFieldWidth), texts::kYen.sjis, fares.padded(kMonthFieldWidth),
                  texts::kYen.sjis, net.padded(kMonthFieldWidth), texts::kYen.sjis});
}

// The first line of a line of the year: its amount in 万円 and its rule, its
// purpose, and the tags of whom it binds.
std::string line_head(const LawLine& line) {
  std::string head(Digits(line.amount / 10000).view());
  head += (line.rule == LineRule::kAtMost ? texts::kLineAtMost.sjis : texts::kLineBelow.sjis);
  head += purpose_text(line.purpose).sjis;
  head += texts::kBlank.sjis;
  head += texts::kLineTagsOpen.sjis;
  bool first = true;
  for (std::size_t s = 0; s < kSituationCount; ++s) {
    const auto situation = static_cast<Situation>(s);
    if (!binds(line.binds, situation)) continue;
    if (!first) head += texts::kLineTagsJoin.sjis;
    head += situation_tag(situation).sjis;
    first = false;
  }
  head += texts::kLineTagsClose.sjis;
  return head;
}

// Under it, how far the gross estimate is from it.
void print_distance(Run& run, const RoomToLine& r) {
  switch (r.standing) {
    case Standing::kInside: {
      Digits left(r.left, true);
      if (r.has_days) {
        Digits days(r.days, true);
        run.print_line({texts::kLineLeft.sjis, left.view(), texts::kLineLeftDays.sjis, days.view(),
                        texts::kDetailDays.sjis});
      } else {
        run.print_line({texts::kLineLeft.sjis, left.view(), texts::kYen.sjis});
      }
      return;
    }
    case Standing::kOnTheLine: {
      const Digits man(r.line->amount / 10000);
      run.print_line({texts::kLineExactly.sjis, man.view(), texts::kLineExactlyEnd.sjis});
      return;
    }
    case Standing::kOver: {
      Digits over(r.over, true);
      run.print_line({texts::kLineIndent.sjis, over.view(), texts::kLineOver.sjis});
      return;
    }
  }
}

// Which line binds whom: the situations with their tags, two to a line.
void print_situations(Run& run) {
  run.print_line({texts::kDetailWhoBinds.sjis});
  for (std::size_t s = 0; s < kSituationCount; s += 2) {
    std::string line(texts::kTwoBlanks.sjis);
    for (std::size_t t = s; t < s + 2 && t < kSituationCount; ++t) {
      const auto situation = static_cast<Situation>(t);
      if (t > s) line += texts::kDetailWhoGap.sjis;
      line += texts::kLineTagsOpen.sjis;
      line += situation_tag(situation).sjis;
      line += texts::kLineTagsClose.sjis;
      line += situation_name(situation).sjis;
    }
    run.print_line({std::string_view(line)});
  }
}

// The months of 20 hours a week or more, and the employers where that means
// joining their social insurance.
void print_twenty_hours(Run& run, const LineRoom& room) {
  std::string months(texts::kDetailTwentyHours.sjis);
  bool first = true;
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    if ((room.twenty_hour_months >> (k - 1) & 1U) == 0) continue;
    if (!first) months += texts::kLineTagsJoin.sjis;
    months += Digits(k).view();
    first = false;
  }
  months += texts::kDetailMonth.sjis;
  run.print_line({std::string_view(months)});
  const Digits size(room.employer_size);
  if (room.employer_size_from_october != room.employer_size) {
    const Digits october(room.employer_size_from_october);
    run.print_line({texts::kDetailEmployerSize.sjis, size.view(),
                    texts::kDetailEmployerSizeEnd.sjis, texts::kDetailEmployerSizeOctober.sjis,
                    october.view(), texts::kDetailEmployerSizeOctoberEnd.sjis,
                    texts::kDetailTwentyHoursWho.sjis});
  } else {
    run.print_line({texts::kDetailEmployerSize.sjis, size.view(),
                    texts::kDetailEmployerSizeEnd.sjis, texts::kDetailTwentyHoursWho.sjis});
  }
  run.print_line({texts::kDetailTwentyHoursWhat.sjis});
}

void print_lines(Run& run, const LineRoom& room, std::string_view year) {
  if (room.kind == LawYearKind::kToBeReviewed) {
    run.print_line({texts::kDetailLinesOpen.sjis, year, texts::kDetailYearReviewed.sjis});
    run.print_line({texts::kDetailYearReviewedWhy.sjis});
    return;
  }
  if (room.law == nullptr) {
    run.print_line({texts::kDetailLinesOpen.sjis, year, texts::kDetailYearUnknown.sjis});
    return;
  }
  run.print_line({texts::kDetailLinesOpen.sjis, year, texts::kDetailLinesHeading.sjis});
  bool days = false;
  bool allowance = false;
  for (std::size_t i = 0; i < room.line_count; ++i) {
    const RoomToLine& r = room.lines[i];
    const std::string head = line_head(*r.line);
    run.print_line({std::string_view(head)});
    print_distance(run, r);
    days = days || r.has_days;
    allowance = allowance || r.line->counts_commuting_allowance;
  }
  if (days) {
    Digits day_pay(room.day_pay, true);
    run.print_line({texts::kDetailDaysNote.sjis, day_pay.view(), texts::kDetailDaysNoteEnd.sjis});
  }
  if (allowance) {
    run.print_line({texts::kDetailAllowanceNote.sjis});
    run.print_line({texts::kDetailExpectedNote.sjis});
  }
  print_situations(run);
  if (room.twenty_hour_months != 0 && room.employer_size > 0) print_twenty_hours(run, room);
  if (room.resident_tax_minimum) {
    run.print_line({texts::kDetailResidentTax.sjis});
    run.print_line({texts::kDetailResidentTaxNoLine.sjis});
  }
  run.print_line({sources_text(*room.law)});
}

}  // namespace

void print_detail(Run& run, const MainVariables& v, std::int32_t year) {
  // After a normal end every value the estimate used is set: A and B by the
  // dialogue (TEDORI has read them), C wherever a band held a transfer.
  DetailAnswers answers{v.A.value(), v.B.value(), v.C.value(), {}};
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    answers.transfers[static_cast<std::size_t>(k - 1)] = v.D(k).value();
  }
  const DetailNumbers d = detail_numbers(answers, year);
  const LineRoom room = line_room(answers, d);
  const Digits year_digits(year);

  run.statement("PRINT detail");
  if (d.law != nullptr) {
    const Digits reiwa(d.law->reiwa);
    run.print_line({texts::kDetailOpen.sjis, year_digits.view(), texts::kDetailEra.sjis,
                    reiwa.view(), texts::kDetailClose.sjis});
  } else {
    run.print_line({texts::kDetailOpen.sjis, year_digits.view(), texts::kDetailClose.sjis});
  }
  if (room.cut_short_but_complete) {
    run.print_line({texts::kDetailCutShort1.sjis});
    run.print_line({texts::kDetailCutShort2.sjis});
  }
  run.print_line({texts::kDetailHeading.sjis});
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    Digits label(k);
    print_month(run, label.padded(), texts::kDetailMonth.sjis,
                d.months[static_cast<std::size_t>(k - 1)]);
  }
  print_month(run, texts::kDetailTotal.sjis, {}, d.total);

  // The line of the years through 2024, named so in the years after them.
  const bool old_line = year > kLastYearOfAnnualLine;
  if (d.within_annual_line) {
    Digits left(d.annual_line_left, true);
    run.print_line({old_line ? texts::kDetailGrossLeftOldLine.sjis : texts::kDetailGrossLeft.sjis,
                    left.padded(), texts::kYen.sjis});
  } else {
    Digits over(d.annual_line_over, true);
    run.print_line({old_line ? texts::kDetailGrossOverOldLine.sjis : texts::kDetailGrossOver.sjis,
                    over.padded(), texts::kYen.sjis});
  }
  print_lines(run, room, year_digits.view());
}

}  // namespace tbk
