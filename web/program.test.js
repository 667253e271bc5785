// The program's interface against the Linux build: whole runs give its
// bytes and status, and say where each answer was asked and where a run
// stopped.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, linux, SAMPLE } from "./test/program_fixture.mjs";
import { READINGS } from "./test/fake_program.mjs";
import { inputBytes, readsOf, readOfDetail } from "./program.js";

const program = await builtProgram();

test("a whole run gives the Linux build's bytes and status, for the sample and for stops", () => {
  const cases = [SAMPLE, ["8.5"], ["850", "5", "T"], [",", ...SAMPLE.slice(1)],
                 [...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)], ["850", "", "  ", "5"]];
  for (const answers of cases) {
    const run = program.run(answers);
    const want = linux(inputBytes(answers));
    assert.deepEqual(Buffer.from(run.bytes), want.bytes, answers.join("|"));
    assert.equal(run.status, want.status, answers.join("|"));
  }
});

test("the stop names its kind, code, detail and the read it belongs to", () => {
  const table = [
    [["8.5"], { name: "not-whole-number", code: "IO-07", detail: "", read: 1, line: 0 }],
    [["850", "  ", "1,200"], { name: "thousands-separator", code: "IO-07", detail: "", read: 2, line: 2 }],
    [["850", "5", "T"], { name: "other-kind", code: "IO-11", detail: "", read: 3, line: 2 }],
    [[...SAMPLE.slice(0, 5), "99999999999"], { name: "out-of-range", code: "IO-37", detail: "", read: 6, line: 5 }],
    [[",", ...SAMPLE.slice(1)], { name: "unset-variable", code: "UV-05", detail: "A", read: 1, line: 0 }],
    [[...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)],
      { name: "unset-element", code: "UV-05", detail: "Z(3)", read: 6, line: 5 }],
  ];
  for (const [answers, stop] of table) assert.deepEqual(program.run(answers).stop, stop, answers.join("|"));
  assert.equal(program.run(SAMPLE).stop, null);
});

test("a run short of answers waits at the next question; 中断 stops after the answer it was waiting for", () => {
  const waiting = program.run(["850", "", "5"]);
  assert.deepEqual(waiting.reads, [1, 2, 2]);
  assert.equal(waiting.waitingRead, 3);
  const upTo = Buffer.from(waiting.bytes.subarray(0, waiting.waitingAt)).toString("latin1");
  const full = linux(inputBytes(["850", "5", "200"])).bytes.toString("latin1");
  // Up to and with the question for the fare, as far as the Linux build writes.
  assert.ok(full.startsWith(upTo) && upTo.endsWith("\r\n"), "not a prefix ending a line");
  assert.equal(program.run(["850", "5", "200"]).asked[2], waiting.waitingAt);

  const stopped = program.run(["850", "5"], { interruptAt: 1 });
  assert.equal(stopped.status, 130);
  assert.deepEqual(stopped.stop, { name: "interrupt", code: "KO-05", detail: "", read: 2, line: 1 });
  assert.equal(program.run(["850"], { interruptAt: 1 }).waitingRead, 2, "pending past the answers: still waiting");
});

test("one answer read alone, as the program reads it", () => {
  const table = [["850", { kind: "number", value: 850 }], ["7,5", { kind: "number", value: 7 }],
                 ["850 900", { kind: "number", value: 850 }], ["1,20", { kind: "number", value: 1 }],
                 [",", { kind: "none" }], ["8.5", { kind: "stop", stop: "not-whole-number" }],
                 ["1,200", { kind: "stop", stop: "thousands-separator" }],
                 ["99999999999", { kind: "stop", stop: "out-of-range" }]];
  for (const [text, want] of table) assert.deepEqual(program.readAnswer(text), want, text);
});

test("the checks' tests' stand-in reads every answer as the program does", () => {
  for (const [text, want] of READINGS) assert.deepEqual(program.readAnswer(text), want, JSON.stringify(text));
});

test("reads from the sizes of output asked at, and reads from a stop's detail", () => {
  assert.deepEqual(readsOf([10, 20, 20, 30]), [1, 2, 2, 3]);
  assert.deepEqual(["A", "B", "C", "Z(1)", "Z(12)", "", "toString"].map(readOfDetail), [1, 2, 3, 4, 15, 0, 0]);
});

test("the 内訳's numbers: the report's month lines and total, and each line of the year", () => {
  const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };
  const d = program.detail(read, 2027);
  const report = linux(inputBytes(SAMPLE)).bytes.toString("latin1").split("\r\n");
  const monthNets = report.filter((l) => /\x8C\x8E\x95\xAA\x8F\x83\x8F\x8A\x93\xBE/.test(l)).map((l) => Number(/(\d+)\x89\x7E$/.exec(l)[1]));
  assert.deepEqual(d.months.map((m) => m.net), monthNets);
  assert.equal(d.total.net, monthNets.reduce((a, b) => a + b, 0));
  assert.equal(d.complete, true);
  assert.deepEqual([d.year, d.held, d.reiwa], [2027, true, 9]);
  assert.equal(d.total.gross, d.months.reduce((a, m) => a + m.gross, 0));
  assert.equal(d.withinAnnualLine, d.total.gross <= 1030000);
  assert.ok(d.lines.length > 0 && d.lines.every((l) => l.purposeText !== "" && l.inside === (l.standing === "inside") &&
                                                   (l.inside ? l.over === 0 : l.left === 0 && !l.hasDays)));
  assert.match(d.sourcesText, /国税庁/);
  assert.deepEqual(program.lawYears, { first: 2020, latest: 2027 });
  const outside = program.detail(read, 1999);
  assert.deepEqual([outside.held, outside.lines.length, outside.sourcesText], [false, 0, ""]);
  assert.equal(program.detail({ ...read, transfers: [3000, ...read.transfers.slice(1)] }, 2027).complete, false);
});

test("answers too large for the program's fixed memory throw, and the next run is whole", () => {
  assert.throws(() => program.run(["1".repeat(4 << 20)]), /no memory/);
  assert.equal(program.run(SAMPLE).status, 0);
});

test("a very long answer is read as the program reads it: its first 256 bytes", () => {
  assert.deepEqual(program.readAnswer(" ".repeat(200000) + "850"), program.readAnswer(" ".repeat(300) + "850"));
  assert.deepEqual(program.readAnswer("850" + " ".repeat(200000) + "x"), { kind: "number", value: 850 });
});
