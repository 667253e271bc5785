// The picture's lines as the result draws them, from the program's 内訳 of
// the README's sample: the line that binds in red, 103万円 in grey after the
// years it was the line, and no line for a year the page does not hold.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { importStaged } from "./test/staged.mjs";

const program = await builtProgram();
const { chartLines } = await importStaged("result_view.js");
const { yourLine } = await importStaged("your_line.js");
const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };

test("the picture draws the answers' year's lines, the binding one red and 103万円 grey after 2024", () => {
  for (const [year, key, binding] of [[2027, "all", 1300000], [2027, "notDependant", 1780000], [2025, "spouse", 1230000]]) {
    const numbers = program.detail(read, year);
    const lines = chartLines(numbers, yourLine(numbers, key).binding);
    assert.deepEqual(lines.filter((l) => l.main).map((l) => l.amount), [binding], `${year} ${key}`);
    assert.deepEqual(lines.filter((l) => l.old).map((l) => [l.amount, l.label]), [[1030000, "2024年分まで"]], `${year}`);
    assert.equal(lines.length, numbers.lines.length + 1, `${year}`);
  }
  // Through 2024, 1,030,000 yen is a line of the year itself, drawn as one.
  const old = program.detail(read, 2024);
  const lines = chartLines(old, yourLine(old, "all").binding);
  assert.equal(lines.some((l) => l.old), false);
  assert.equal(lines.filter((l) => l.main).length, 1);
  assert.ok(lines.some((l) => l.amount === 1030000));
  for (const year of [program.lawYears.first - 1, program.lawYears.latest + 1]) {
    assert.deepEqual(chartLines(program.detail(read, year), -1), [], `${year}`);
  }
});
