// Shift_JIS for the saves: every character that code page 932 holds, back to
// its bytes, as the console program reads them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { encodeShiftJis, decodeShiftJis } from "./sjis.js";

const decoder = new TextDecoder("shift_jis");
const bytesOf = (text) => Array.from(encodeShiftJis(text));

test("each pair that decodes to one character encodes back to it; duplicates to their first pair", () => {
  let pairs = 0;
  for (let lead = 0x80; lead <= 0xff; ++lead) {
    for (let trail = 0x30; trail <= 0xff; ++trail) {
      const text = decoder.decode(Uint8Array.of(lead, trail));
      if ([...text].length !== 1 || text === "\ufffd" || text.codePointAt(0) < 0x80) continue;
      const back = bytesOf(text);
      // The character again, from the bytes it was given.
      assert.equal(decoder.decode(Uint8Array.from(back)), text, `${lead.toString(16)}${trail.toString(16)}`);
      const pair = (lead << 8) | trail;
      const given = back.length === 2 ? (back[0] << 8) | back[1] : back[0];
      if (given !== pair) {
        // Another pair of the same character comes first (≒ at 0x81E0, not
        // 0x8790), but the NEC-selected IBM extensions (0xED40 to 0xEEFC)
        // go to the IBM ones at 0xFA40 and on.
        const inNecSelected = pair >= 0xed40 && pair <= 0xeefc;
        assert.ok(given < pair || (inNecSelected && given >= 0xfa40), `${pair.toString(16)} gives ${given.toString(16)}`);
        assert.ok(!(given >= 0xed40 && given <= 0xeefc), `${given.toString(16)}`);
      }
      pairs += 1;
    }
  }
  assert.ok(pairs > 7000, `${pairs} pairs`);
});

test("the edges: the first and last lead and trail bytes, kana, ASCII, and what has no bytes", () => {
  const cases = [
    ["\u3000", [0x81, 0x40]],   // the first pair: the full-width space
    ["\u9ed1", [0xfc, 0x4b]],   // the last pair of code page 932: 黑
    ["\u2252", [0x81, 0xe0]],   // ≒ at its JIS place, not at 0x8790
    ["\u2460", [0x87, 0x40]],   // ① (NEC special characters)
    ["\u7e8a", [0xfa, 0x5c]],   // 纊: the IBM extension, not 0xED40
    ["\u6f3e", [0xe0, 0x40]],   // the first pair of the second lead range
    ["\u6ecc", [0x9f, 0xfc]],   // the last pair of the first lead range: 滌
    ["\u30fb", [0x81, 0x45]],
    ["\uff61", [0xa1]],         // the first half-width katakana, one byte
    ["\uff9f", [0xdf]],         // the last
    ["\u007f", [0x7f]],
    ["A\r\n", [0x41, 0x0d, 0x0a]],
    ["\u0080", [0x3f]],         // no bytes: "?"
    ["\u{1f600}", [0x3f]],
    ["é", [0x3f]],
    ["\ufffd", [0x3f]],        // what the decoder gives for bytes it cannot read
    ["円８５０", [0x89, 0x7e, 0x82, 0x57, 0x82, 0x54, 0x82, 0x4f]],
  ];
  for (const [text, bytes] of cases) assert.deepEqual(bytesOf(text), bytes, JSON.stringify(text));
  assert.equal(decodeShiftJis(Uint8Array.of(0x89, 0x7e, 0x41)), "円A");
});
