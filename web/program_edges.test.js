// The module's interface at its edges: the read a stop's detail names, the
// read a run waits at after a blank line, and its memory over many runs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { readOfDetail } from "./program.js";

const program = await builtProgram();

test("the read a stop's detail names, and none for any other detail", () => {
  for (const [detail, read] of [["A", 1], ["B", 2], ["C", 3], ["Z(1)", 4], ["Z(12)", 15], ["Z(3)x", 0], ["xZ(3)", 0],
                                ["D", 0], ["", 0], ["constructor", 0], ["toString", 0]]) {
    assert.equal(readOfDetail(detail), read, detail);
  }
});

test("a blank line is passed over: the run still waits at the read it was at", () => {
  assert.equal(program.run([]).waitingRead, 1);
  assert.equal(program.run(["850"]).waitingRead, 2);
  assert.equal(program.run(["850", ""]).waitingRead, 2);
  assert.equal(program.run(["850", "", " "]).waitingRead, 2);
  assert.equal(program.run(["850", "5"]).waitingRead, 3);
});

test("many runs of long answers leave the module's memory free for the next", () => {
  const long = "1".repeat(20000);
  for (let i = 0; i < 300; ++i) program.run([long, "5"]);
  assert.equal(program.run(["850", "5", "200"]).waitingRead, 4);
});

test("a run that ended waits at no read", () => {
  const run = program.run(["850", "5", "200", ...new Array(12).fill("100000")]);
  assert.deepEqual([run.waitingAt, run.waitingRead, run.status], [-1, 0, 0]);
});
