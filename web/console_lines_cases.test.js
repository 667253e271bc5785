// The console view's replay when the very first answer stops the run, and
// after 中断 with answers sent beyond it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { replayPlan, screenLines } from "./console_lines.js";

const program = await builtProgram();

test("a stop at the first answer is taken up again from it", () => {
  const sent = ["8.5", "5"];
  assert.deepEqual(replayPlan(program.run(sent), sent), { field: 0, before: [], correct: "8.5", after: [] });
});

test("after 中断, only the answers the run asked for go in again", () => {
  const sent = ["850", "5", "200", "100000"];
  const run = program.run(sent, { interruptAt: 1 });
  assert.deepEqual(replayPlan(run, sent), { field: null, before: ["850", "5"], correct: null, after: [] });
  // The screen shows the answers the run read, none after its stop.
  assert.deepEqual(screenLines(run, sent).filter((l) => l.answer).map((l) => l.text), ["850", "5"]);
});

test("a blank answer at the question the run still waits at is shown after it", () => {
  const sent = ["850", ""];
  const lines = screenLines(program.run(sent), sent);
  assert.deepEqual(lines.slice(-2).map((l) => l.answer), [false, true]);
  assert.equal(lines[lines.length - 1].text, "");
});

test("the end of the answers, even at a blank one, offers nothing to take up again", () => {
  for (const sent of [["850", ""], ["850", "5"]]) assert.equal(replayPlan(program.run(sent), sent), null, JSON.stringify(sent));
});
