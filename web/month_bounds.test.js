// The range of a month's transfer that the program can estimate, against
// the program itself one yen either side.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { monthBounds } from "./month_bounds.js";

const built = await builtProgram();
// The program as monthBounds is given it, holding it to detail's terms:
// twelve months, all but the one tried at 0.
let tried = 0;
const program = {
  detail: (read, year) => {
    assert.deepEqual(read.transfers.map((t, k) => (k === tried - 1 ? 0 : t)), new Array(12).fill(0));
    return built.detail(read, year);
  },
};
const bounds = (basics, month) => {
  tried = month;
  return monthBounds(program, basics, month, 2027);
};

test("a month's bounds are the least and the most the program estimates", () => {
  const transfer = (basics, month, value) => {
    const transfers = new Array(12).fill(0);
    transfers[month - 1] = value;
    return built.detail({ ...basics, transfers }, 2027).months[month - 1].estimated;
  };
  // The README's sample: 4,250 to 128,059 yen in every month.
  assert.deepEqual(bounds({ wage: 850, hours: 5, fare: 200 }, 3), { low: 4250, high: 128059 });
  // 136,000 yen a day: the table holds one day and no more, from 132,010
  // to 260,419 yen, a range no doubling from 1 yen steps into.
  assert.deepEqual(bounds({ wage: 17000, hours: 8, fare: 0 }, 3), { low: 132010, high: 260419 });
  for (const basics of [{ wage: 850, hours: 5, fare: 200 }, { wage: 1100, hours: 8, fare: 0 }, { wage: 10000, hours: 8, fare: 0 },
                        { wage: 1, hours: 1, fare: 0 }, { wage: 5623, hours: 24, fare: 0 }, { wage: 19900, hours: 8, fare: 900 }]) {
    for (const month of [1, 2, 12]) {
      const b = bounds(basics, month);
      const what = `${JSON.stringify(basics)} ${month}`;
      assert.ok(b !== null, what);
      assert.deepEqual([transfer(basics, month, b.low - 1), transfer(basics, month, b.low)], [b.low - 1 === 0, true], what);
      assert.deepEqual([transfer(basics, month, b.high), transfer(basics, month, b.high + 1)], [true, false], what);
    }
  }
  // A wage of 0: no transfer can be estimated.
  assert.equal(bounds({ wage: 0, hours: 5, fare: 0 }, 1), null);
  assert.equal(bounds({ wage: 20000, hours: 8, fare: 0 }, 1), null, "two days' pay past the table");
});

test("any range whose most is 1.5 times its least is found, however narrow", () => {
  // A table that estimates 0 and the transfers from `low` to `high`.
  const table = (low, high) => ({
    detail: ({ transfers }) => ({ months: transfers.map((t) => ({ estimated: t === 0 || (t >= low && t <= high) })) }),
  });
  for (let low = 1; low <= 3000; low++) {
    const high = Math.floor(low * 1.5);
    assert.deepEqual(monthBounds(table(low, high), { wage: 1, hours: 1, fare: 0 }, 5, 2027), { low, high }, `${low}`);
  }
});
