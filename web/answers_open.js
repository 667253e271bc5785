// An answers file opened on the page (the page's own saved file, or one
// written in Notepad), read by the program itself as `torubaniku < FILE`
// reads it: the run on the file's bytes says which line each of the fifteen
// reads took (blank lines passed over, a UTF-8 byte order mark skipped), and
// a file the reader refuses as a whole (UTF-16, too few answers) is told in
// the console program's own words.
//
//   openAnswersFile(program, bytes) -> { ok: true, answers: [15 strings], read: [{ field, text }] }
//                                    | { ok: false, message }
//     answers: each as the program read it (the number, a month with no
//              number as 0), or the line as it is where the reader would
//              stop there (the form's check then marks it)
//     read:    the answers whose line said more than the number used
//              (850 時給), with the line
import { decodeShiftJis } from "./sjis.js";
import { FIELDS, isMonth } from "./fields.js";

const LF = 0x0a;
const CR = 0x0d;
const UTF8_MARK = [0xef, 0xbb, 0xbf];
// The stops of a read that one answer makes: the answer is put aside and
// the program reads on. Any other stop is the file's (UTF-16, the end of
// the file) or comes after every read (a month's UV-05).
const ANSWER_STOPS = new Set(["not-whole-number", "thousands-separator", "other-kind", "out-of-range"]);
// What the page says itself, before the console program's words.
const NOT_READ = "このファイルの答えを読めませんでした。";
const RESULT_FILE = "これは結果のファイルで、答えのファイルではありません。" +
  "「答えのファイルを保存」で保存したファイル(torubaniku-answers-年.txt)を開いて下さい。";

// The file's lines as byte ranges, each without its line feed (the last
// one empty when the file ends with a line feed).
function linesOf(bytes) {
  const lines = [];
  let start = 0;
  for (let end = bytes.indexOf(LF); end >= 0; end = bytes.indexOf(LF, start)) {
    lines.push(bytes.subarray(start, end));
    start = end + 1;
  }
  lines.push(bytes.subarray(start));
  return lines;
}

const joinLines = (lines) => {
  const out = new Uint8Array(lines.reduce((n, l) => n + l.length + 1, 0));
  let at = 0;
  for (const l of lines) {
    out.set(l, at);
    out[at + l.length] = LF;
    at += l.length + 1;
  }
  return out;
};

// A line's text without its CR: UTF-8 where it is that, else Shift_JIS as
// the console program reads it.
function textOf(line) {
  const bytes = line[line.length - 1] === CR ? line.subarray(0, -1) : line;
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return decodeShiftJis(bytes);
  }
}

// The console program's words on the stop the run ended with: its *ERR*
// line (every stop writes one), without the mark and the code.
function consoleWords(run) {
  const mark = "*ERR* ";
  const line = decodeShiftJis(run.bytes).split("\r\n").find((l) => l.startsWith(mark));
  // After the mark, the code (IO-07), then a blank.
  return line.slice(line.indexOf(" ", mark.length) + 1);
}

export function openAnswersFile(program, bytes) {
  // The program skips a UTF-8 mark itself; the texts are read without it.
  const marked = UTF8_MARK.every((b, i) => bytes[i] === b);
  const lines = linesOf(marked ? bytes.subarray(UTF8_MARK.length) : bytes);
  if (/^トルバニク [0-9]+年の結果$/.test(textOf(lines[0]))) return { ok: false, message: RESULT_FILE };
  // Each line where the reader would stop is put aside (as 0) and the
  // program reads on, so that every answer is the program's reading. Each
  // pass puts aside one more read, so at most sixteen runs.
  const work = lines.slice();
  const stopped = new Map();
  for (;;) {
    const run = program.run(joinLines(work));
    const stop = run.stop;
    if (stop !== null && ANSWER_STOPS.has(stop.name)) {
      stopped.set(stop.read, stop.line);
      work[stop.line] = Uint8Array.of(0x30);
      continue;
    }
    if (stop !== null && (stop.name === "utf16-input" || stop.name === "read-failed")) {
      return { ok: false, message: NOT_READ + consoleWords(run) };
    }
    const answers = [];
    const read = [];
    for (let field = 0; field < FIELDS; ++field) {
      const r = field + 1;
      if (stopped.has(r)) {
        answers.push(textOf(lines[stopped.get(r)]));
        continue;
      }
      const text = textOf(lines[run.reads.lastIndexOf(r)]);
      const reading = program.readAnswer(text);
      const value = reading.kind === "number" ? String(reading.value) : isMonth(field) ? "0" : text;
      answers.push(value);
      if (value !== text.trim()) read.push({ field, text });
    }
    return { ok: true, answers, read };
  }
}
