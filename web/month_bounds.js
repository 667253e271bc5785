// The transfers a month can take, for the words of a month's UV-05: the
// least and the most yen that the program's take-home table can estimate
// for the wage, the hours and the fare given (program.detail's months,
// found by halving; the table gives one unbroken range).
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
  // A transfer inside the range, doubling from 1 yen.
  let inside = 1;
  while (inside < CEILING && !estimated(inside)) inside *= 2;
  if (inside >= CEILING) return null;
  // The edge between `from` (on the `side`) and `to`.
  const edge = (from, to, side) => {
    while (Math.abs(to - from) > 1) {
      const mid = Math.floor((from + to) / 2);
      if (estimated(mid) === side) from = mid;
      else to = mid;
    }
    return from;
  };
  let outside = inside * 2;
  while (outside < CEILING && estimated(outside)) outside *= 2;
  return { low: edge(inside, Math.floor(inside / 2), true), high: edge(inside, outside, true) };
}
