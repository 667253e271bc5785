// Shift_JIS (code page 932): the bytes of a typed answer, as the console
// program reads them, and the text of the program's bytes.
//
// Code page 932 bytes of a typed line. Browsers decode Shift_JIS but cannot
// encode it, so the table is built once from the decoder: every byte pair
// that decodes to one character. Where two pairs decode to the same
// character the first wins, leaving out the pairs from 0xED40 to 0xEEFC
// (duplicates of the extension characters at 0xFA40 and on), as the
// standard encoder does. A character with no bytes becomes "?".
const shiftJis = (() => {
  let table = null;

  // The bytes from `from` to `to`, both included.
  const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
  const LEADS = [...range(0x81, 0x9f), ...range(0xe0, 0xfc)];
  const TRAILS = [...range(0x40, 0x7e), ...range(0x80, 0xfc)];

  function build() {
    const map = new Map();
    const decoder = new TextDecoder("shift_jis");
    // Half-width katakana, one byte each.
    const kana = decoder.decode(Uint8Array.from({ length: 63 }, (_, i) => 0xa1 + i));
    Array.from(kana).forEach((ch, i) => map.set(ch.codePointAt(0), [0xa1 + i]));
    const trails = TRAILS;
    for (const lead of LEADS) {
      // Each pair followed by a line feed: a pair that decodes to one
      // character gives a piece of one character between line feeds.
      const bytes = [];
      for (const trail of trails) bytes.push(lead, trail, 0x0a);
      const pieces = decoder.decode(Uint8Array.from(bytes)).split("\n");
      trails.forEach((trail, i) => {
        const piece = pieces[i];
        // A pair that is none gives U+FFFD, and in a browser's decoder (not
        // node's) U+FFFD and the trail when it is ASCII: two characters.
        // Stryker disable next-line ConditionalExpression: not reached under node, whose decoder gives U+FFFD alone for a pair that is none
        if (piece.length !== 1 || piece === "\ufffd") return;
        const pair = (lead << 8) | trail;
        if (pair >= 0xed40 && pair <= 0xeefc) return;
        const cp = piece.codePointAt(0);
        if (!map.has(cp)) map.set(cp, [lead, trail]);
      });
    }
    return map;
  }

  // The table is built at the first character past ASCII: answers of
  // digits alone never need it.
  function encode(text) {
    const out = [];
    for (const ch of text) {
      const cp = ch.codePointAt(0);
      if (cp < 0x80) {
        out.push(cp);
      } else {
        if (table === null) table = build();
        const bytes = table.get(cp);
        if (bytes === undefined) out.push(0x3f);
        else out.push(...bytes);
      }
    }
    return Uint8Array.from(out);
  }

  return { encode };
})();

export const encodeShiftJis = shiftJis.encode;

const decoder = new TextDecoder("shift_jis");
export const decodeShiftJis = (bytes) => decoder.decode(bytes);
