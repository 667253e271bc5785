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

  function lead_bytes() {
    // Stryker disable next-line ArrayDeclaration: equivalent, a lead that is no byte (NaN, 0) gives two characters a pair, never taken
    const leads = [];
    for (let b = 0x81; b <= 0x9f; ++b) leads.push(b);
    for (let b = 0xe0; b <= 0xfc; ++b) leads.push(b);
    return leads;
  }

  function build() {
    const map = new Map();
    const decoder = new TextDecoder("shift_jis");
    // Half-width katakana, one byte each.
    const kana = decoder.decode(Uint8Array.from({ length: 63 }, (_, i) => 0xa1 + i));
    // Stryker disable next-line EqualityOperator: equivalent, a 64th kana is undefined, a key no character looks up
    for (let i = 0; i < 63; ++i) map.set(kana.codePointAt(i), [0xa1 + i]);
    // Stryker disable next-line ArrayDeclaration: equivalent, a trail that is no byte gives two characters a pair, never taken
    const trails = [];
    // Stryker disable next-line ConditionalExpression: equivalent, a lead and 0x7F decode to two characters, never taken
    for (let b = 0x40; b <= 0xfc; ++b) if (b !== 0x7f) trails.push(b);
    for (const lead of lead_bytes()) {
      // Each pair followed by a line feed: a pair that decodes to one
      // character gives a piece of one character between line feeds.
      const bytes = [];
      for (const trail of trails) bytes.push(lead, trail, 0x0a);
      const pieces = decoder.decode(Uint8Array.from(bytes)).split("\n");
      trails.forEach((trail, i) => {
        const piece = pieces[i];
        // Stryker disable next-line ConditionalExpression: equivalent, every pair decodes to one UTF-16 unit (no Shift_JIS character is past the BMP) or to U+FFFD alone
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
