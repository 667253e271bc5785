// Which lines of the program's output are its stop: the diagnostic and the
// line under it saying where. The page marks them apart from the report's
// rows; a report row never starts that way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { isStopLine } from "./program.js";
import { decodeShiftJis } from "./sjis.js";

const program = await builtProgram();
const lines = (answers) => decodeShiftJis(program.run(answers).bytes).split("\r\n");

test("a stop's two lines are stop lines, in each kind of stop", () => {
  for (const answers of [["8.5"], ["850", "5", ","], [...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)], ["850"]]) {
    const stop = lines(answers).filter(isStopLine);
    assert.equal(stop.length, 2, JSON.stringify(answers));
    assert.match(stop[0], /^\*ERR\* [A-Z]{2}-\d{2} /);
    assert.match(stop[1], /^ {2}in MAIN PROGRAM at /);
  }
});

test("no line of a whole report is a stop line, nor text that only looks like one", () => {
  assert.deepEqual(lines(SAMPLE).filter(isStopLine), []);
  for (const text of ["*ERR*", " *ERR* x", "*ERR*x", " in MAIN", "   in MAIN", "in MAIN", ""]) {
    assert.equal(isStopLine(text), false, JSON.stringify(text));
  }
  assert.equal(isStopLine("*ERR* "), true);
  assert.equal(isStopLine("  in "), true);
});

test("the end of the answers belongs to the read that waits: after the last answer, or at a blank one", () => {
  // answers, the read the stop belongs to, its line
  for (const [answers, read, line] of [[["850", "5"], 3, -1], [["850", ""], 2, 1], [[], 1, -1], [["8.5"], 1, 0],
                                       [["850", "5", "200", "  "], 4, 3]]) {
    const stop = program.run(answers).stop;
    assert.deepEqual([stop.name, stop.read, stop.line], [answers[0] === "8.5" ? "not-whole-number" : "read-failed", read, line],
                     JSON.stringify(answers));
  }
});
