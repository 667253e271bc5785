// The console view's screen and its replay, from whole runs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, linux, SAMPLE } from "./test/program_fixture.mjs";
import { inputBytes } from "./program.js";
import { replayPlan, screenLines } from "./console_lines.js";
import { decodeShiftJis } from "./sjis.js";

const program = await builtProgram();

test("the screen: each answer after its question, cut at the next question while the run waits", () => {
  const sent = ["850", "  ", "5"];
  const lines = screenLines(program.run(sent), sent);
  const want = decodeShiftJis(linux(inputBytes(["850", "5", "200"])).bytes).split("\r\n");
  assert.deepEqual(lines.filter((l) => !l.answer).map((l) => l.text), want.slice(0, 5));
  assert.deepEqual(lines.slice(2, 7), [
    { text: want[2], answer: false }, { text: "850", answer: true }, { text: want[3], answer: false },
    { text: "  ", answer: true }, { text: "5", answer: true }]);
  // A run that has ended: every line of it, to the closing note.
  const ended = screenLines(program.run(SAMPLE), SAMPLE);
  assert.deepEqual(ended.filter((l) => !l.answer).map((l) => l.text),
                   decodeShiftJis(linux(inputBytes(SAMPLE)).bytes).split("\r\n").slice(0, -1));
  assert.deepEqual(ended.filter((l) => l.answer).map((l) => l.text), SAMPLE);
});

test("the replay plan: the answers before the one to correct, it, and those after", () => {
  const bad = [...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)];
  assert.deepEqual(replayPlan(program.run(bad), bad),
                   { field: 5, before: SAMPLE.slice(0, 5), correct: "3000", after: SAMPLE.slice(6) });
  const stopped = ["850", "", "8.5", "ignored"];
  assert.deepEqual(replayPlan(program.run(stopped), stopped), { field: 1, before: ["850", ""], correct: "8.5", after: [] });
  const interrupted = ["850", "5"];
  assert.deepEqual(replayPlan(program.run(interrupted, { interruptAt: 1 }), interrupted),
                   { field: null, before: ["850", "5"], correct: null, after: [] });
  assert.equal(replayPlan(program.run(SAMPLE), SAMPLE), null);
  assert.equal(replayPlan(program.run(["\u001a"]), ["\u001a"]), null);
});
