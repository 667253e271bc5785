// The field checks' words for each kind of answer, and a stop's field and
// message, at the edges of the fifteen fields.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fakeProgram } from "./test/fake_program.mjs";
import { checkAnswer, fieldOfStop, fieldName, stopMessage } from "./checks.js";

// What the program reads each answer as is the bridge's test (program.test.js).
const program = fakeProgram();

test("each kind of answer gets its own words and, where it is plain, what to type", () => {
  // text, state, value, words the message must hold, the suggestion
  const table = [
    ["8.5", "stop", null, /数として読めません.*小数点/, null],
    ["abc", "stop", null, /数として読めません/, null],
    ["円", "stop", null, /数として読めません/, null],
    ["850円", "stop", null, /「円」は使えません.*「850」と記入して下さい。$/, "850"],
    ["８５０", "stop", null, /全角数字.*「850」と記入/, "850"],
    ["１,２００", "stop", null, /「1200」と記入/, "1200"],
    ["1，200", "stop", null, /「1200」と記入/, "1200"],
    ["1,200", "stop", null, /^数を「,」で区切ることはできません。.*「1200」と記入して下さい。$/, "1200"],
    ["12,345円", "stop", null, /「,」で区切る.*「12345」と記入/, "12345"],
    ["0850円", "stop", null, /「0850」と記入/, "0850"],
    ["0円", "stop", null, /「0」と記入/, "0"],
    ["99999999999", "stop", null, /^数の桁が多すぎます。答えを確かめて下さい。$/, null],
    // The meant number would not be read as it is either: nothing offered.
    ["99999999999円", "stop", null, /^この答えは数として読めません。[^「]*「円」は使えません\)。$/, null],
    ["850 円", "differs", 850, /^この答えは850として計算されます。「850」と記入して下さい。$/, "850"],
    // Thousands set apart by a blank: the joined number offered beside the one used.
    ["850 900", "differs", 850, /^この答えは850として計算されます。850900のつもりなら「850900」と記入して下さい\(数の中に空白は入れられません\)。850でよければ「850」と記入し直して下さい。$/, "850900"],
    ["1 200", "differs", 1, /1として計算されます。1200のつもりなら「1200」と.*1でよければ「1」と/, "1200"],
    ["850 90", "differs", 850, /^この答えは850として計算されます。850でよければ「850」と記入し直して下さい。ちがうときは/, null],
    ["+5", "ok", 5, /^$/, null],
    ["-5", "ok", -5, /^$/, null],
    ["0850", "ok", 850, /^$/, null],
    ["850\t", "ok", 850, /^$/, null],
    [" 850円 ", "stop", null, /「850」と記入/, "850"],
    ["00850円", "stop", null, /「00850」と記入/, "00850"],
    ["1,234,567", "stop", null, /「1234567」と記入/, "1234567"],
    // Offered only where digits alone, or thousands, are all there is.
    ["-1,200", "stop", null, /「,」で区切る/, null],
    ["-5円", "stop", null, /数として読めません/, null],
    ["円850", "stop", null, /数として読めません/, null],
    ["1,2345", "differs", 1, /1でよければ「1」と記入し直して下さい/, null],
    [",", "none", null, /^この答えには数がありません.*このままでは、計算でこの数を使うところで止まります。$/, null],
  ];
  for (const [text, state, value, words, suggestion] of table) {
    const c = checkAnswer(program, 0, text);
    assert.deepEqual([c.state, c.value, c.suggestion], [state, value, suggestion], JSON.stringify(text));
    assert.match(c.message, words, JSON.stringify(text));
  }
});

test("an answer with no number: the wage, the hours and the fare have none, a month counts as 0", () => {
  for (const field of [0, 1, 2]) assert.equal(checkAnswer(program, field, "/").state, "none", `field ${field}`);
  for (const field of [3, 14]) {
    const c = checkAnswer(program, field, "/");
    assert.deepEqual([c.state, c.value, c.suggestion], ["differs", 0, null], `field ${field}`);
    assert.equal(c.message, "この答えには数がないので、0として計算されます。");
  }
  assert.equal(checkAnswer(program, 2, "").value, null, "an empty fare");
  assert.equal(checkAnswer(program, 3, "").value, 0, "an empty January");
});

test("the fields' names, and a stop's field from the read it belongs to", () => {
  assert.deepEqual([0, 1, 2, 3, 14].map(fieldName),
                   ["時給", "1日の勤務時間", "交通費(片道)", "1月分の銀行振込額", "12月分の銀行振込額"]);
  for (const [read, field] of [[1, 0], [3, 2], [4, 3], [15, 14], [16, -1], [0, -1], [-1, -1], [undefined, -1]]) {
    assert.equal(fieldOfStop({ read }), field, `read ${read}`);
  }
  assert.equal(fieldOfStop(undefined), -1);
});

test("a stop's message names its kind; a month's UV-05 names the month twice", () => {
  const january = stopMessage({ name: "unset-element", read: 4 });
  assert.match(january, /^1月分：振込額が1日分の手取りより少ないか多すぎるので、この月の純所得を推定できません。1月分の振込額を確かめて下さい/);
  assert.match(stopMessage({ name: "unset-element", read: 15 }), /^12月分：.*12月分の振込額/);
  assert.equal(stopMessage({ name: "interrupt", read: 2 }), "中断しました。");
  const words = { "not-whole-number": /数として読めません/, "thousands-separator": /「,」で区切る/,
                  "other-kind": /文字や記号で始まって/, "out-of-range": /桁が多すぎ/, "read-failed": /^この答えは読めません/,
                  "unset-variable": /数がありません/, "utf16-input": /読めない文字/ };
  for (const [name, pattern] of Object.entries(words)) assert.match(stopMessage({ name, read: 1 }), pattern, name);
  const messages = Object.keys(words).map((name) => stopMessage({ name, read: 1 }));
  assert.equal(new Set(messages).size, messages.length, "each kind its own words");
  assert.equal(stopMessage({ name: "no-such-kind", read: 0 }), "この答えで計算が止まりました。", "a kind without words");
});

test("a stop of a kind the page has no words for, and a meant number the reader takes otherwise", () => {
  const reader = (answers) => ({ readAnswer: (text) => answers[text] });
  const mystery = checkAnswer(reader({ "850円": { kind: "stop", stop: "mystery" }, 850: { kind: "number", value: 850 } }),
                              0, "850円");
  assert.equal(mystery.message, "この答えは読めません。半角数字だけで記入して下さい。「850」と記入して下さい。");
  const otherwise = checkAnswer(reader({ "850円": { kind: "stop", stop: "not-whole-number" }, 850: { kind: "number", value: 85 } }),
                                0, "850円");
  assert.equal(otherwise.suggestion, null);
  const none = checkAnswer(reader({ "850円": { kind: "stop", stop: "not-whole-number" }, 850: { kind: "none" } }), 0, "850円");
  assert.equal(none.suggestion, null);
});
