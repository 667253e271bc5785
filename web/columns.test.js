// The saved 内訳's columns: lined up in a fixed-width font, where each
// full-width character takes two columns.
import { test } from "node:test";
import assert from "node:assert/strict";
import { alignColumns, columnsOf } from "./columns.js";

test("full-width characters take two columns, half-width ones one", () => {
  assert.equal(columnsOf("12月"), 4);
  assert.equal(columnsOf("推定額面"), 8);
  assert.equal(columnsOf("ｱｲ"), 2);
  // The half-width katakana from ｡ to ﾟ; the full-width signs past them.
  assert.equal(columnsOf("｡ﾟ"), 2);
  assert.equal(columnsOf("～￥"), 4);
  assert.equal(columnsOf(""), 0);
});

test("each column ends at one place: the first on the left, the figures on the right", () => {
  const lines = alignColumns([
    ["月", "推定日数", "推定額面", "往復交通費", "純所得"],
    ["1月", "22日", "93500円", "8800円", "84700円"],
    ["12月", "0日", "0円", "0円", "0円"],
    ["合計", "257日", "1092250円", "102800円", "989450円"],
  ]);
  // Where each column ends, in columns, the same on every line.
  const ends = lines.map((line) => {
    const out = [];
    let at = 0;
    for (const part of line.split(/(?<=\S)(?= )/)) {
      at += columnsOf(part);
      out.push(at);
    }
    return out;
  });
  assert.deepEqual(ends.slice(1).map((e) => e.slice(1)), new Array(3).fill(ends[0].slice(1)));
  assert.equal(lines[1], "1月       22日    93500円      8800円   84700円");
  assert.equal(lines[2], "12月       0日        0円         0円       0円");
  assert.ok(lines.every((l) => !l.endsWith(" ")));
});
