// The saved files' bytes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, linux, SAMPLE } from "./test/program_fixture.mjs";
import { answersFile, resultFile, nothingToSave } from "./saves.js";

test("the answers file gives the console program the same run as the page", async () => {
  const program = await builtProgram();
  const bytes = answersFile(SAMPLE);
  assert.equal(Buffer.from(bytes).toString("latin1"), SAMPLE.map((a) => a + "\r\n").join(""));
  assert.deepEqual(linux(bytes).bytes, Buffer.from(program.run(SAMPLE).bytes));
});

test("an answers file with empty months runs to the page's result, not to the end of the file", async () => {
  const program = await builtProgram();
  const typed = [...SAMPLE.slice(0, 6), "", " ", ...SAMPLE.slice(8, 14), ""];
  const asPage = typed.map((t) => (t.trim() === "" ? "0" : t));
  const fromFile = program.run(answersFile(typed));
  assert.equal(fromFile.stop, null, "no IO-09: every empty month is a line of its own");
  assert.equal(fromFile.status, 0);
  assert.deepEqual(fromFile.reads.slice(0, 15), Array.from({ length: 15 }, (_, i) => i + 1));
  assert.deepEqual(Buffer.from(fromFile.bytes), Buffer.from(program.run(asPage).bytes));
});

test("the result file is UTF-8 with a byte order mark and CR LF lines", () => {
  const bytes = resultFile({ title: "T", answers: [{ label: "時給", text: "850" }], report: ["a", "b"], detail: ["d"] });
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal(new TextDecoder("utf-8", { fatal: true }).decode(bytes.subarray(3)),
               "T\r\n\r\n【答え】\r\n時給：850\r\n\r\n【結果】\r\na\r\nb\r\n\r\n【内訳】\r\nd\r\n");
});

test("nothing to save until an answer is typed", () => {
  assert.equal(nothingToSave(["", " ", ""]), true);
  assert.equal(nothingToSave(["", "5"]), false);
});
