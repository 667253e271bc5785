// The program's report as rows a thumb can read: each line of label and
// figure ("  1月分純所得         84700円") as { label, figure }, the figure
// with thousands separators ("84,700円"), the program's own words kept;
// any other line (the closing note, a stop, a line the program adds one
// day) as { text } whole, to wrap. Each row keeps its line as the program
// wrote it (`line`), for the saves and the tests.
//
//   reportRows(lines) -> [{ line, label, figure } | { line, text, stop }]
//   withSeparators("958650円です") -> "958,650円です": every amount in yen
//   (digits before 円) gets them, no other number (2027年 stays)
import { isStopLine } from "./program.js";

// A label, two blanks or more, then a number and its unit (円, 円です).
const LABEL_AND_FIGURE = /(\S(?:.*\S)?)\s{2,}(-?\d+)(\D*)$/;

export function withSeparators(figure) {
  return figure.replace(/\d{4,}(?=円)/g, (digits) => digits.replace(/\B(?=(\d{3})+(?!\d))/g, ","));
}

export function reportRows(lines) {
  return lines.map((line) => {
    const stop = isStopLine(line);
    const m = stop ? null : LABEL_AND_FIGURE.exec(line);
    if (m === null) return { line, text: line, stop };
    return { line, label: m[1], figure: withSeparators(m[2] + m[3]) };
  });
}
