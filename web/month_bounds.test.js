// The range of a month's transfer that the program can estimate, against
// the program itself one yen either side.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { monthBounds } from "./month_bounds.js";

const program = await builtProgram();

test("a month's bounds are the least and the most the program estimates", () => {
  const transfer = (basics, month, value) => {
    const transfers = new Array(12).fill(0);
    transfers[month - 1] = value;
    return program.detail({ ...basics, transfers }, 2027).months[month - 1].estimated;
  };
  // The README's sample: 4,250 to 128,059 yen in every month.
  assert.deepEqual(monthBounds(program, { wage: 850, hours: 5, fare: 200 }, 3, 2027), { low: 4250, high: 128059 });
  for (const basics of [{ wage: 850, hours: 5, fare: 200 }, { wage: 1100, hours: 8, fare: 0 }, { wage: 10000, hours: 8, fare: 0 },
                        { wage: 1, hours: 1, fare: 0 }]) {
    for (const month of [1, 2, 12]) {
      const b = monthBounds(program, basics, month, 2027);
      const what = `${JSON.stringify(basics)} ${month}`;
      assert.ok(b !== null, what);
      assert.deepEqual([transfer(basics, month, b.low - 1), transfer(basics, month, b.low)], [b.low - 1 === 0, true], what);
      assert.deepEqual([transfer(basics, month, b.high), transfer(basics, month, b.high + 1)], [true, false], what);
    }
  }
  // A wage of 0: no transfer can be estimated.
  assert.equal(monthBounds(program, { wage: 0, hours: 5, fare: 0 }, 1, 2027), null);
});
