// The console view's screen and its replay, worked out from whole runs
// (program.js) without the DOM.
//
//   replayPlan(run, sent)   -> { field, before, correct, after } | null
//   screenLines(run, sent)  -> [{ text, answer }]
//     sent: the lines the run was given, as typed
import { decodeShiftJis } from "./sjis.js";

// How a stopped run is taken up again: the lines to send first, the answer
// to put in the field (null after 中断: every line read goes in again) and
// the lines that went in after it, sent once it is corrected. Null when the
// run did not stop at an answer (its normal end, the end of the input).
export function replayPlan(run, sent) {
  const stop = run.stop;
  // Only the end of the input (read-failed) may have no line.
  if (stop === null || stop.name === "read-failed") return null;
  const asked = run.asked.length;
  if (stop.name === "interrupt") return { field: null, before: sent.slice(0, asked), correct: null, after: [] };
  return { field: stop.read - 1, before: sent.slice(0, stop.line), correct: sent[stop.line],
           after: sent.slice(stop.line + 1, asked) };
}

// The screen's lines of a run on `sent`: the program's lines, each answer
// on a line of its own after its question, cut at the next question when
// the run waits there. [{ text, answer }]
export function screenLines(run, sent) {
  const end = run.waitingAt === -1 ? run.bytes.length : run.waitingAt;
  const out = [];
  let from = 0;
  const program = (to) => {
    const text = decodeShiftJis(run.bytes.subarray(from, to));
    from = to;
    for (const line of text.split("\r\n").slice(0, -1)) out.push({ text: line, answer: false });
  };
  // Every line was asked for before the run waits or ends: at or before end.
  run.asked.forEach((at, i) => {
    program(at);
    out.push({ text: sent[i], answer: true });
  });
  program(end);
  return out;
}
