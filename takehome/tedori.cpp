#include "takehome/tedori.h"

#include "console/texts.h"

namespace tbk {

namespace {

void fill_table(Run& run, Var& A, Var& B, Array100& Y, std::int32_t& N) {
  Var S('S');  // pay for one working day
  Var M('M');  // gross pay for N working days
  Var L('L');  // amount withheld for M
  Var X('X');  // take-home pay for N working days

  for (N = 1; N <= Array100::kSize; ++N) {
    run.statement("Y(N) = 0");
    Y(N).set(0);
  }

  run.statement("S = B * A");
  const std::int32_t b = run.use(B);  // B first: it is the name reported when both lack a value
  const std::int32_t a = run.use(A);
  S.set(mul(b, a));

  for (N = 1; N <= kTableDays; ++N) {
    run.statement("M = N * S");
    M.set(mul(N, run.use(S)));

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
    Y(N).set(run.use(X));
  }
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
