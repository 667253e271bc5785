// The transfers a month can take, for the words of a month's UV-05: the
// least and the most yen that the program's take-home table can estimate
// for the wage, the hours and the fare given (program.detail's months,
// found by halving; the table gives one unbroken range, from the take-home
// of one day on, so its most is never below 1.5 times its least: two days'
// take-home is close to twice one day's).
//
//   monthBounds(program, { wage, hours, fare }, month, year) -> { low, high } | null
//     month 1 to 12; null where no transfer at all can be estimated
const CEILING = 2 ** 30;

export function monthBounds(program, { wage, hours, fare }, month, year) {
  const transfers = new Array(12).fill(0);
  const estimated = (value) => {
    transfers[month - 1] = value;
    return program.detail({ wage, hours, fare, transfers }, year).months[month - 1].estimated;
  };
  // The edge between `from`, estimated, and `to`, not.
  const edge = (from, to) => {
    while (Math.abs(to - from) > 1) {
      const mid = Math.floor((from + to) / 2);
      if (estimated(mid)) from = mid;
      else to = mid;
    }
    return from;
  };
  // A transfer inside the range: from 1 yen on to CEILING, each step half
  // as large again, which cannot pass over a range whose most is 1.5 times
  // its least.
  let below = 0;
  let inside = 1;
  while (!estimated(inside)) {
    if (inside === CEILING) return null;
    below = inside;
    inside = Math.min(inside + Math.ceil(inside / 2), CEILING);
  }
  return { low: edge(inside, below), high: edge(inside, CEILING) };
}
