// The 内訳's numbers as the page gets them from the module, against the
// console program's own --detail for the same answers, in every year the
// program holds and the years on either side.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, linux, SAMPLE } from "./test/program_fixture.mjs";
import { inputBytes } from "./program.js";

const program = await builtProgram();

// The console's 内訳 (UTF-8), read back into numbers.
function consoleDetail(answers, year) {
  const r = linux(inputBytes(answers), ["--detail", "--utf-8", "--year", String(year)]);
  const lines = r.bytes.toString("utf8").split("\r\n");
  const at = lines.findIndex((l) => l.startsWith("〈内訳("));
  const row = (l) => {
    const m = /^\s*(\S+)\s+(-?\d+)日\s+(-?\d+)円\s+(-?\d+)円\s+(-?\d+)円$/.exec(l);
    return { days: Number(m[2]), gross: Number(m[3]), fares: Number(m[4]), net: Number(m[5]) };
  };
  const months = lines.slice(at + 2, at + 14).map(row);
  const total = row(lines[at + 14]);
  const gross = /^額面で見た103万円(までの残り|からの超過)\s+(-?\d+)円$/.exec(lines[at + 15]);
  const yearLines = [];
  for (const l of lines.slice(at + 17)) {
    const m = /^(\S+)\s+(\d+)円(以下|未満)\s+(内側\(あと|外側\()\s*(-?\d+)円/.exec(l);
    if (!m) break;
    yearLines.push({ purposeText: m[1], amount: Number(m[2]), below: m[3] === "未満", inside: m[4].startsWith("内側"),
                     distance: Number(m[5]) });
  }
  return { header: lines[at], months, total, within: gross[1] === "までの残り", left: Number(gross[2]),
           held: !lines[at + 16].includes("ありません"), lines: yearLines,
           sources: lines.slice(at + 17 + yearLines.length).find((l) => l.includes("現在。")) || "" };
}

const ANSWERS = [
  SAMPLE,
  // Months under and over the fare adjustment, a month of nothing, and a
  // year well over every line.
  ["1000", "8", "200", "170000", "150000", "0", "40000", "170000", "160000", "170000", "170000", "170000", "170000",
   "170000", "170000"],
  ["850", "5", "0", "10000", "20000", "30000", "40000", "50000", "60000", "70000", "80000", "90000", "100000", "110000",
   "0"],
];

test("every number of the 内訳 the page lays out is the console program's", () => {
  for (const answers of ANSWERS) {
    const read = { wage: Number(answers[0]), hours: Number(answers[1]), fare: Number(answers[2]),
                   transfers: answers.slice(3).map(Number) };
    for (let year = program.lawYears.first - 1; year <= program.lawYears.latest + 1; ++year) {
      const want = consoleDetail(answers, year);
      const d = program.detail(read, year);
      const what = `${answers.slice(0, 4).join(",")} ${year}`;
      assert.equal(d.complete, true, what);
      assert.equal(d.year, year, what);
      assert.ok(want.header.includes(`${year}年分`), what);
      assert.deepEqual(d.months.map(({ days, gross, fares, net }) => ({ days, gross, fares, net })), want.months, what);
      assert.ok(d.months.every((m) => m.estimated), what);
      assert.deepEqual({ days: d.total.days, gross: d.total.gross, fares: d.total.fares, net: d.total.net }, want.total, what);
      assert.equal(d.withinAnnualLine, want.within, what);
      assert.equal(d.withinAnnualLine ? d.annualLineLeft : d.annualLineOver, want.left, what);
      assert.equal(d.withinAnnualLine ? d.annualLineOver : d.annualLineLeft, 0, what);
      assert.equal(d.held, want.held, what);
      assert.deepEqual(d.lines.map((l) => ({ purposeText: l.purposeText, amount: l.amount, below: l.below, inside: l.inside,
                                            distance: l.inside ? l.room : l.excess })), want.lines, what);
      assert.ok(d.lines.every((l) => (l.inside ? l.excess === 0 : l.room === 0)), what);
      // Each line: the allowance note where it counts, its source, and one
      // purpose a line.
      for (const l of d.lines) {
        assert.equal(l.countsAllowance, l.purposeText.endsWith("※"), `${what} ${l.purposeText}`);
        assert.match(l.sourceText, l.countsAllowance ? /^日本年金機構$/ : /^国税庁タックスアンサーNo\.\d{4}/, what);
        assert.ok(d.sourcesText.includes(l.countsAllowance ? "日本年金機構" : l.sourceText.match(/No\.(\d{4})/)[1]), what);
      }
      assert.equal(new Set(d.lines.map((l) => l.purpose)).size, d.lines.length, what);
      assert.equal(new Set(d.lines.map((l) => `${l.source} ${l.sourceText}`)).size,
                   new Set(d.lines.map((l) => l.sourceText)).size, what);
      assert.equal(d.sourcesText, want.sources, what);
    }
  }
});

test("a month the run cannot estimate is marked so, and the 内訳 is not complete", () => {
  const transfers = SAMPLE.slice(3).map(Number);
  transfers[2] = 3000;
  const d = program.detail({ wage: 850, hours: 5, fare: 200, transfers }, 2027);
  assert.equal(d.complete, false);
  assert.deepEqual(d.months.map((m, k) => (m.estimated ? null : k + 1)).filter(Boolean), [3]);
});

test("the purposes mean the same in every year", () => {
  const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };
  const seen = new Map();
  for (let year = program.lawYears.first; year <= program.lawYears.latest; ++year) {
    for (const l of program.detail(read, year).lines) {
      const text = l.purposeText.replace(/\(10月から\)/, "");
      if (!seen.has(l.purpose)) seen.set(l.purpose, new Set());
      seen.get(l.purpose).add(text);
    }
  }
  for (const [purpose, texts] of seen) assert.equal(texts.size, 1, `${purpose}: ${[...texts]}`);
});

// The names come over the boundary as the C++ side writes them: a name
// misspelt there would reach the page as a field that is never set.
test("the 内訳 carries the fields program.js names, and no others", () => {
  const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };
  const d = program.detail(read, 2027);
  const month = ["days", "estimated", "fares", "gross", "net"];
  assert.deepEqual(Object.keys(d).sort(), ["annualLineLeft", "annualLineOver", "complete", "held", "lines", "months",
                                           "reiwa", "sourcesText", "total", "withinAnnualLine", "year"]);
  assert.equal(d.months.length, 12);
  for (const m of [...d.months, d.total]) assert.deepEqual(Object.keys(m).sort(), month);
  assert.ok(d.lines.length > 0);
  for (const l of d.lines) {
    assert.deepEqual(Object.keys(l).sort(), ["amount", "below", "countsAllowance", "excess", "inside", "purpose",
                                             "purposeText", "room", "source", "sourceText"]);
  }
  assert.equal(d.reiwa, 9);
  const unheld = program.detail(read, program.lawYears.latest + 1);
  assert.deepEqual([unheld.held, unheld.reiwa, unheld.lines, unheld.sourcesText], [false, 0, [], ""]);
});
