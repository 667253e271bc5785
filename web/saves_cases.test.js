// The result file without a 内訳 (a run that stopped), and the answers file
// with what Shift_JIS cannot hold.
import { test } from "node:test";
import assert from "node:assert/strict";
import { answersFile, resultFile, saveNames } from "./saves.js";

test("a result with no 内訳 has no 内訳 heading", () => {
  for (const detail of [[], undefined, null]) {
    const text = new TextDecoder("utf-8", { ignoreBOM: true }).decode(resultFile({ title: "T", answers: [], report: ["*ERR* IO-07"], detail }));
    assert.equal(text, "\ufeffT\r\n\r\n【答え】\r\n\r\n【結果】\r\n*ERR* IO-07\r\n", String(detail));
  }
});

test("the answers file: Japanese as Shift_JIS, a character it cannot hold as ?, an empty answer as 0", () => {
  assert.deepEqual(Array.from(answersFile(["８５０", "é", "", " "])), [0x82, 0x57, 0x82, 0x54, 0x82, 0x4f, 0x0d, 0x0a,
                                                                      0x3f, 0x0d, 0x0a, 0x30, 0x0d, 0x0a, 0x30, 0x0d, 0x0a]);
});

test("the files' names and the result's title carry the answers' year", () => {
  assert.deepEqual(saveNames(2026), { answers: "torubaniku-answers-2026.txt", result: "torubaniku-result-2026.txt",
                                      title: "トルバニク 2026年の結果" });
});
