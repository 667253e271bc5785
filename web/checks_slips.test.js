// Slips told at the field that holds them: questions on values the run takes
// but a worker would hardly mean, the field at fault for a run's stop, and
// what to type for thousands set apart by blanks and for hours with a
// fraction. Each against the program's own run where the run decides.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { checkAnswers, faultOfStop, restingOn } from "./checks.js";

const program = await builtProgram();
const months = (first = "100000") => [first, ...Array(11).fill("0")];
const answers = (wage, hours, fare, first) => [wage, hours, fare, ...months(first)];

test("a value the run takes but a worker would hardly mean gets a question at its own field", () => {
  // wage, hours, fare, the field asked about (or none), words of the question
  const table = [
    ["-1100", "8", "320", 0, /^時給が -1,100円になっています。これでよいですか？/],
    ["0", "8", "320", 0, /時給が 0円/],
    ["1100", "0", "320", 1, /^1日の勤務時間が 0時間になっています。/],
    ["1100", "-3", "320", 1, /-3時間/],
    ["1100", "25", "320", 1, /25時間で、1日の24時間を超えています/],
    ["1100", "55", "320", 1, /55時間/],
    ["1100", "8", "-320", 2, /^交通費がマイナス\(-320円\)/],
    ["850", "5", "3200", 2, /^往復の交通費\(6,400円\)が、1日分の給料\(4,250円\)より/],
    ["1100", "8", "4401", 2, /8,802円/],
    ["11000", "8", "320", 0, /^時給が 11,000円で、勤務時間が1日 8時間です。.*「1」にして下さい。$/],
    // Not asked: a fare of 0, 24 hours, a fare there and back equal to the
    // day's pay, a day's pay as the wage with 1 hour, 10,000 yen an hour.
    ["1100", "8", "0", -1, null],
    ["1100", "24", "320", -1, null],
    ["1100", "8", "4400", -1, null],
    ["85000", "1", "0", -1, null],
    ["10000", "8", "320", -1, null],
    ["1100", "8", "", -1, null],
    ["1234567", "8", "320", 0, /^時給が 1,234,567円で/],
    ["850", "5", "3200", 2, /^往復の交通費\(6,400円\)が、1日分の給料\(4,250円\)より多くなっています。これでよいですか？交通費は片道の額を記入して下さい。$/],
    // A field with no value (empty, a stop, no number) is asked nothing,
    // and asks nothing about the others.
    ["", "8", "320", -1, null],
    ["abc", "8", "320", -1, null],
    [",", "8", "320", -1, null],
    ["1100", "", "320", -1, null],
    ["1100", "8.5", "320", -1, null],
    ["", "", "-1", 2, /マイナス/],
  ];
  for (const [wage, hours, fare, field, words] of table) {
    const checks = checkAnswers(program, answers(wage, hours, fare));
    const asked = checks.flatMap((c, i) => (c.question ? [i] : []));
    assert.deepEqual(asked, field < 0 ? [] : [field], `${wage} ${hours} ${fare}`);
    if (field >= 0) assert.match(checks[field].question, words, `${wage} ${hours} ${fare}`);
    assert.deepEqual(restingOn(checks), field < 0 ? [] : [["時給", "1日の勤務時間", "交通費(片道)"][field]]);
    // A plain answer asked nothing says nothing.
    for (const f of [0, 1, 2]) {
      if (f !== field && /^-?[0-9]+$/.test(answers(wage, hours, fare)[f])) assert.equal(checks[f].message, "", `${wage} ${hours} ${fare}: ${f}`);
    }
  }
});

test("the field at fault is marked for the run's stop: the wage or the hours, not January", () => {
  for (const [wage, hours, fare, field, words] of [["-1100", "8", "320", 0, /時給が -1,100円/],
                                                     ["1100", "0", "320", 1, /勤務時間が 0時間/],
                                                     ["85 000", "1", "0", 0, /85として計算されます/]]) {
    const typed = answers(wage, hours, fare);
    const run = program.run(typed);
    assert.equal(run.stop?.name, "unset-element", `${wage} ${hours}: the run stops at January`);
    assert.equal(run.stop.read, 4);
    const fault = faultOfStop(run.stop, checkAnswers(program, typed));
    assert.equal(fault.field, field, `${wage} ${hours} ${fare}`);
    assert.match(fault.message, words);
    assert.match(fault.message, /1月分から先を計算できません。$/);
  }
  // Another stop than a month's is the field it names, whatever is asked.
  const asked = checkAnswers(program, answers("-1100", "8", ","));
  assert.deepEqual(faultOfStop({ name: "unset-variable", code: "UV-05", detail: "C", read: 3, line: 2 }, asked),
                   { field: 2, message: "この答えには数がありません(「,」や「/」だけの答えなど)。半角数字で記入して下さい。" });
  // Answers that are all as meant: the month itself.
  const typed = answers("1100", "8", "320", "1000");
  const run = program.run(typed);
  assert.equal(run.stop?.name, "unset-element");
  const fault = faultOfStop(run.stop, checkAnswers(program, typed));
  assert.equal(fault.field, 3);
  assert.match(fault.message, /^1月分：振込額が/);
  assert.deepEqual(faultOfStop(null, []), { field: -1, message: "" });
});

test("a run the questions do not stop still gives the program's result", () => {
  for (const basics of [["1100", "8", "-320"], ["1100", "25", "320"], ["1100", "8", "3200"], ["11000", "8", "320"]]) {
    const run = program.run([...basics, ...months()]);
    assert.equal(run.status, 0, basics.join(" "));
    assert.equal(run.stop, null);
  }
});

test("thousands set apart by a blank, and hours with a fraction: what is used and what to type", () => {
  const spaced = checkAnswers(program, answers("85 000", "1", "0"))[0];
  assert.deepEqual([spaced.state, spaced.value, spaced.suggestion], ["differs", 85, "85000"]);
  assert.equal(spaced.message, "この答えは85として計算されます。85000のつもりなら「85000」と記入して下さい" +
    "(数の中に空白は入れられません)。85でよければ「85」と記入し直して下さい。");
  assert.equal(checkAnswers(program, answers("1 200 000", "1", "0"))[0].suggestion, "1200000");
  assert.match(checkAnswers(program, answers(" 85 000 ", "1", "0"))[0].message, /85000のつもりなら/, "between blanks");
  assert.equal(checkAnswers(program, answers("85　000", "1", "0"))[0].suggestion, "85000");
  // Not thousands, or thousands the reader could not take either: nothing
  // offered but the number used.
  for (const text of ["85 00", "1 2345 000", "85 000 1", "99 999 999 999"]) {
    const c = checkAnswers(program, answers(text, "1", "0"))[0];
    assert.equal(c.suggestion, null, text);
    assert.doesNotMatch(c.message, /つもりなら/, text);
  }
  // Hours with a fraction: the day's pay as the wage, where it is whole yen.
  const table = [["1100", "5.5", /時給 1,100円で 5.5時間なら、時給に「6050」、勤務時間に「1」です。$/],
                 ["1000", "７.２５", /7.25時間なら、時給に「7250」/],
                 ["1105", "5.5", /^勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。$/],
                 ["", "5.5", /^勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。$/],
                 ["-5", "5.5", /^勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。$/],
                 ["0", "5.5", /^勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。$/],
                 ["1", "5.5", /^勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。$/],
                 ["1000", "12.5", /12.5時間なら、時給に「12500」/],
                 ["1000", " 5.5 ", /5.5時間なら、時給に「5500」/],
                 // Not hours with a fraction: the reader's own words.
                 ["1000", "x5.5", /^この答えは数として読めません/],
                 ["1000", "5.5x", /^この答えは数として読めません/],
                 ["1000", "8時間", /^この答えは数として読めません/]];
  for (const [wage, hours, words] of table) {
    const c = checkAnswers(program, answers(wage, hours, "0"))[1];
    assert.equal(c.state, "stop", hours);
    assert.match(c.message, words, `${wage} ${hours}`);
  }
  // The wage with a fraction keeps the reader's words.
  assert.match(checkAnswers(program, answers("5.5", "1", "0"))[0].message, /数として読めません/);
});

test("an answer past the 256 bytes the reader keeps says what is read and what to type", () => {
  const zeros = "0".repeat(300);
  // text, state, value read, suggestion, words
  const table = [
    [`${zeros}850`, "differs", 0, "850", /^この答えは長すぎるので、はじめの256字\(半角\)だけが読まれます。この答えは0として計算されます。「850」と記入して下さい。$/],
    [`${"0".repeat(254)}850`, "differs", 85, "850", /85として計算されます。「850」と記入/],
    [`${" ".repeat(300)}850`, "stop", null, "850", /^この答えは長すぎるので.*このままでは読めません。「850」と記入して下さい。$/],
    ["8".repeat(300), "stop", null, null, /^この答えは長すぎるので.*数の桁が多すぎます。/],
    ["x".repeat(300), "stop", null, null, /^この答えは長すぎるので.*数として読めません/],
    [`8${zeros}5`, "stop", null, null, /^この答えは長すぎるので.*数の桁が多すぎます。/],
    ["８".repeat(129), "stop", null, null, /^この答えは長すぎるので/],
    // At the limit, or read as typed anyway: no word about its length.
    [`${"0".repeat(253)}850`, "ok", 850, null, /^$/],
    [`850${" ".repeat(300)}`, "ok", 850, null, /^$/],
    ["８".repeat(128), "stop", null, null, /^この答えは数として読めません/],
  ];
  for (const [text, state, value, suggestion, words] of table) {
    const c = checkAnswers(program, [text, "5", "0", ...months()])[0];
    assert.deepEqual([c.state, c.value, c.suggestion], [state, value, suggestion], `${text.length}: ${text.slice(-5)}`);
    assert.match(c.message, words, `${text.length}: ${text.slice(-5)}`);
  }
  // The console program reads the same: 300 zeros then 850 is 0.
  assert.deepEqual(program.readAnswer(`${zeros}850`), { kind: "number", value: 0 });
});
