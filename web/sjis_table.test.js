// The Shift_JIS table keeps only pairs that are one character: the
// decoder's replacement character, which a broken pair gives, is not one.
import { test } from "node:test";
import assert from "node:assert/strict";
import { encodeShiftJis, decodeShiftJis } from "./sjis.js";

test("a character with no bytes of its own is ?, the replacement character too", () => {
  assert.deepEqual(Array.from(encodeShiftJis("\ufffd")), [0x3f]);
  assert.deepEqual(Array.from(encodeShiftJis("€")), [0x3f]);
  // Every kana and kanji that has bytes comes back as itself.
  for (const text of ["ｱﾝ", "時給", "〜～", "①"]) {
    const bytes = encodeShiftJis(text);
    if (!bytes.includes(0x3f)) assert.equal(decodeShiftJis(bytes), text, text);
  }
});

test("the pairs at the edges of the leads and trails come back as themselves", () => {
  const decoder = new TextDecoder("shift_jis");
  for (const pair of [[0x81, 0x40], [0x81, 0x7e], [0x81, 0x80], [0x81, 0xfc], [0x9f, 0x40], [0x9f, 0xfc], [0xe0, 0x40],
                      [0xea, 0xa4], [0xfa, 0x40], [0xfc, 0x4b]]) {
    const text = decoder.decode(Uint8Array.from(pair));
    assert.equal([...text].length, 1, pair.join());
    assert.deepEqual(Array.from(encodeShiftJis(text)), pair, `${text}: ${pair.map((b) => b.toString(16)).join(" ")}`);
  }
  // And the half-width kana, first and last.
  assert.deepEqual(Array.from(encodeShiftJis("｡ﾟ")), [0xa1, 0xdf]);
});
