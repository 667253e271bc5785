#include "estimator/month_estimate.h"

#include "takehome/tedori.h"

namespace tbk {

namespace {

// Band n runs from Y(n) up to Y(n+1), so the table's 31 day counts make 30
// bands.
constexpr std::int32_t kBands = kTableDays - 1;

}  // namespace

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
    // Every band is tested, even after one has held the transfer.
    for (std::int32_t n = 1; n <= kBands; ++n) {
      v.N = n;
      run.statement("IF (D(K) >= Y(N) AND D(K) < Y(N+1))");
      const std::int32_t upper = run.use(v.Y, n + 1);
      const bool below_upper = run.use(v.D, k) < upper;
      const std::int32_t lower = run.use(v.Y, n);
      const bool from_lower = run.use(v.D, k) >= lower;
      if (!(below_upper && from_lower)) continue;

      run.statement("P = days counted for fare C");
      const std::int32_t P = days_counted(run.use(v.C), n);

      run.statement("X = (B * A) * P - (C * 2) * P");
      const std::int32_t F = mul(mul(run.use(v.C), 2), P);
      const std::int32_t b = run.use(v.B);
      const std::int32_t a = run.use(v.A);
      const std::int32_t G = mul(mul(b, a), P);
      v.X.set(sub(G, F));

      run.statement("Z(K) = X");
      v.Z(k).set(run.use(v.X));
    }
    v.N = kBands + 1;
  }
  v.K = kMonths + 1;
}

}  // namespace tbk
