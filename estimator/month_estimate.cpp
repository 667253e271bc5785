#include "estimator/month_estimate.h"

namespace tbk {

// At most one day comes off, however many conditions hold: fare 240 with n 14 gives 13, while fare
// 200 with n 18 stays 18.
std::int32_t days_counted(std::int32_t fare, std::int32_t n) {
  const bool one_fewer =
      (fare >= 240 && n >= 14) || (fare >= 180 && n >= 19) || (fare >= 320 && n >= 10);
  return one_fewer ? n - 1 : n;
}

void month_estimate(Run& run, MainVariables& v) {
  // The counters are locals, stored into K and N as the program steps them:
  // the compiler then knows them to be 1 to 12 and 1 to 31 and keeps them in
  // registers, with no subscript test left to make.
  for (std::int32_t k = 1; k <= kMonths; ++k) {
    v.K = k;
    run.statement("IF (D(K) = 0)");
    if (run.use(v.D, k) == 0) {
      run.statement("X = 0");
      v.X.set(0);
      run.statement("Z(K) = 0");
      v.Z(k).set(0);
      continue;
    }
    for (std::int32_t n = 1; n <= kBands; ++n) {
      v.N = n;
      run.statement("IF (D(K) >= Y(N) AND D(K) < Y(N+1))");
      const std::int32_t upper = run.use(v.Y, n + 1);
      const std::int32_t transfer = run.use(v.D, k);
      const std::int32_t lower = run.use(v.Y, n);
      if (!band_holds(transfer, lower, upper)) continue;

      run.statement("P = days counted for fare C");
      const std::int32_t fare = run.use(v.C);

      run.statement("X = (B * A) * P - (C * 2) * P");
      const std::int32_t b = run.use(v.B);
      const std::int32_t a = run.use(v.A);
      v.X.set(month_pay(a, b, fare, n).net);

      run.statement("Z(K) = X");
      v.Z(k).set(run.use(v.X));
    }
    v.N = kBands + 1;
  }
  v.K = kMonths + 1;
}

}  // namespace tbk
