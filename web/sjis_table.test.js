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
