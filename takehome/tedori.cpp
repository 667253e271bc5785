#include "takehome/tedori.h"

#include "console/texts.h"

namespace tbk {

namespace {

void fill_table(Run& run, Var& A, Var& B, Array100& Y, std::int32_t& N) {
  Var S('S');  // pay for one working day
  Var M('M');  // gross pay for N working days
  Var L('L');  // amount withheld for M
  Var X('X');  // take-home pay for N working days

  // The counter is a local, stored into N as the routine steps it: the
  // compiler then knows its range and keeps it in a register.
  for (std::int32_t n = 1; n <= Array100::kSize; ++n) {
    N = n;
    run.statement("Y(N) = 0");
    Y(n).set(0);
  }
  N = Array100::kSize + 1;

  run.statement("S = B * A");
  const std::int32_t b = run.use(B);  // B first: it is the name reported when both lack a value
  const std::int32_t a = run.use(A);
  S.set(mul(b, a));

  for (std::int32_t n = 1; n <= kTableDays; ++n) {
    N = n;
    run.statement("M = N * S");
    M.set(mul(n, run.use(S)));

    run.statement("L = withholding for M");
    const WithholdingRow* row = withholding_row(run.use(M));
    if (row == nullptr) {
      run.statement("PRINT cannot compute");
      run.print_line({texts::kCannotCompute});
      run.statement("RETURN");
      return;
    }
    L.set(row->withheld);

    run.statement("X = M - L");  // L is the row's amount, set just now
    const std::int32_t m = run.use(M);
    X.set(take_home_pay(m, *row));

    run.statement("Y(N) = X");
    Y(n).set(run.use(X));
  }
  N = kTableDays + 1;
  run.statement("RETURN");
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the routine keeps the system's own name
void TEDORI(Run& run, Var& A, Var& B, Array100& Y, std::int32_t& N) {
  run.enter("TEDORI");
  fill_table(run, A, B, Y, N);
  run.leave();
}

}  // namespace tbk
