// The field checks: the program's reader, worded.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fakeProgram } from "./test/fake_program.mjs";
import { checkAnswer, fieldOfStop, stopMessage } from "./checks.js";

// What the program reads each answer as is the bridge's test (program.test.js).
const program = fakeProgram();

test("an answer read as another number shows the number used and how to type it", () => {
  for (const [text, value] of [["7,5", 7], ["850 900", 850], ["1,20", 1]]) {
    const c = checkAnswer(program, 1, text);
    assert.equal(c.state, "differs", text);
    assert.equal(c.value, value, text);
    assert.match(c.message, new RegExp(`${value}として計算されます.*「${value}」`), text);
  }
});

test("an answer that would stop the run says so, with what to type instead where it is plain", () => {
  const table = [["850円", "850"], ["８５０", "850"], ["1,200", "1200"], ["8.5", null], ["abc", null],
                 ["99999999999", null]];
  for (const [text, suggestion] of table) {
    const c = checkAnswer(program, 0, text);
    assert.equal(c.state, "stop", text);
    assert.equal(c.suggestion, suggestion, text);
    assert.ok(c.message.length > 0, text);
    if (suggestion !== null) assert.ok(c.message.includes(`「${suggestion}」と記入`), text);
  }
});

test("empty and plain answers; a month with no number counts as 0", () => {
  assert.equal(checkAnswer(program, 0, "").state, "empty");
  assert.deepEqual(checkAnswer(program, 4, "  "), { state: "empty", value: 0, message: "", suggestion: null });
  assert.equal(checkAnswer(program, 0, " 850 ").state, "ok");
  assert.equal(checkAnswer(program, 0, "0850").state, "ok");
  const month = checkAnswer(program, 5, ",");
  assert.equal(month.state, "differs");
  assert.equal(month.value, 0);
  assert.equal(checkAnswer(program, 2, ",").state, "none", "the fare has no value then");
});

test("a stop maps to its field; a month's UV-05 is named by its month", () => {
  assert.equal(fieldOfStop({ read: 6 }), 5);
  assert.equal(fieldOfStop({ read: 0 }), -1);
  assert.equal(fieldOfStop(null), -1);
  assert.match(stopMessage({ name: "unset-element", read: 6 }), /^3月分：/);
});
