// Rows of cells as lines of text whose columns line up in a fixed-width
// font (the saved result opened in Notepad or a terminal): each full-width
// character takes two columns, as in the console's Shift_JIS, the first
// column is aligned left, the others right (they hold figures), and the
// columns stand two blanks apart.
//
//   alignColumns([[cell, ...], ...]) -> [line, ...]
//   columnsOf(text) -> the columns a text takes
// Every character but ASCII and the half-width katakana (｡ to ﾟ) takes two.
export const columnsOf = (text) => text.replace(/[^\0-\x7f\uff61-\uff9f]/gu, "..").length;

export function alignColumns(rows) {
  const widths = [];
  for (const row of rows) row.forEach((cell, i) => (widths[i] = Math.max(widths[i] ?? 0, columnsOf(cell))));
  return rows.map((row) => row.map((cell, i) => {
    const pad = " ".repeat(widths[i] - columnsOf(cell));
    return i === 0 ? cell + pad : pad + cell;
  }).join("  "));
}
