// The report as rows: the program's words and figures, each figure with its
// separators, against the Linux build's own report.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { reportRows, withSeparators } from "./report_rows.js";

const expected = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "tests", "expected", "pipe");
const reportOf = (name) => {
  const text = new TextDecoder("shift_jis").decode(fs.readFileSync(path.join(expected, `${name}.out`)));
  const lines = text.split("\r\n").slice(0, -1);
  // The report: after the last question, the December one.
  return lines.slice(lines.findLastIndex((l) => l.trim() === "12月分銀行振込額") + 1);
};

test("each line of label and figure is a row of the two, the figure with its separators", () => {
  const rows = reportRows(reportOf("sample_session"));
  assert.equal(rows.length, 15);
  assert.deepEqual(rows[0], { line: "           1月分純所得         84700円", label: "1月分純所得", figure: "84,700円" });
  assert.deepEqual(rows[2], { line: "           3月分純所得             0円", label: "3月分純所得", figure: "0円" });
  assert.deepEqual(rows[3].figure, "111,650円");
  assert.deepEqual(rows.slice(12, 14).map((r) => [r.label, r.figure]),
                   [["今月までの純所得の合計は", "958,650円です"], ["103万円まで残り", "71,350円です"]]);
  assert.deepEqual(rows[14], { line: "〈注：純所得額及び残額結果は推定値です〉", text: "〈注：純所得額及び残額結果は推定値です〉", stop: false });
  // Nothing of the program's words lost or changed: only the blanks and the
  // separators differ.
  for (const r of rows) {
    const shown = r.text ?? `${r.label}${r.figure}`;
    assert.equal(shown.replace(/,/g, ""), r.line.replace(/\s+/g, ""));
  }
});

test("over the line, a stop, and the months that cannot be computed keep their words", () => {
  const over = reportRows(reportOf("run_exceeded"));
  assert.deepEqual(over.slice(-3).map((r) => r.figure ?? r.text),
                   ["1,440,000円です", "すでに103万円を超えています", "〈注：純所得額及び残額結果は推定値です〉"]);
  const stop = reportRows(reportOf("run_band_edge_row_84"));
  assert.ok(stop.length === 2 && stop.every((r) => r.stop && r.text !== undefined));
  assert.ok(stop[0].text.startsWith("*ERR* UV-05 ") && stop[0].text.endsWith("Z(1)"));
  // A figure never loses its sign; a number inside words is not a figure.
  assert.deepEqual(reportRows(["合計    -1234567円"])[0], { line: "合計    -1234567円", label: "合計", figure: "-1,234,567円" });
  assert.equal(reportRows(["103万円まで"])[0].text, "103万円まで");
  // A label of one character is a label; a line going on past its figure
  // is words, none of them lost.
  assert.deepEqual(reportRows(["計  100円"])[0], { line: "計  100円", label: "計", figure: "100円" });
  assert.equal(reportRows(["合計は  958650円です(2027年)"])[0].text, "合計は  958650円です(2027年)");
});

test("separators go into every amount in yen of four digits or more, and nowhere else", () => {
  assert.equal(withSeparators("2027年の1030000円以下、残り52400円"), "2027年の1,030,000円以下、残り52,400円");
  assert.equal(withSeparators("0円"), "0円");
  assert.equal(withSeparators("999円"), "999円");
  assert.equal(withSeparators("1000円"), "1,000円");
  assert.equal(withSeparators("1030000円です"), "1,030,000円です");
});
