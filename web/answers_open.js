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
import { isStopLine } from "./program.js";

const FIELDS = 15;
const LF = 0x0a;
const UTF8_MARK = [0xef, 0xbb, 0xbf];
// What the page says itself, before the console program's words.
const NOT_READ = "このファイルの答えを読めませんでした。";
const RESULT_FILE = "これは結果のファイルで、答えのファイルではありません。" +
  "「答えのファイルを保存」で保存したファイル(torubaniku-answers-年.txt)を開いて下さい。";

// The file's lines as byte ranges, each without its line feed.
function linesOf(bytes) {
  const lines = [];
  let start = 0;
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === LF) {
      lines.push(bytes.subarray(start, i));
      start = i + 1;
    }
  }
  if (start < bytes.length) lines.push(bytes.subarray(start));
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

const startsWith = (bytes, prefix) => prefix.every((b, i) => bytes[i] === b);

// A line's text: without its CR, and (the first) without the mark; UTF-8
// where it is that, else Shift_JIS as the console program reads it.
function textOf(line, first) {
  let bytes = first && startsWith(line, UTF8_MARK) ? line.subarray(3) : line;
  if (bytes.length > 0 && bytes[bytes.length - 1] === 0x0d) bytes = bytes.subarray(0, bytes.length - 1);
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return decodeShiftJis(bytes);
  }
}

// The console program's words on the stop the run ended with: its *ERR*
// line, without the mark and the code.
function consoleWords(run) {
  const line = decodeShiftJis(run.bytes).split("\r\n").find((l) => isStopLine(l) && l.startsWith("*ERR* "));
  return line === undefined ? "" : line.replace(/^\*ERR\* [A-Z]+-[0-9]+ /, "");
}

export function openAnswersFile(program, bytes) {
  const lines = linesOf(bytes);
  const title = lines.length > 0 ? textOf(lines[0], true) : "";
  if (/^トルバニク .*の結果$/.test(title) && lines.some((l) => textOf(l, false) === "【答え】")) {
    return { ok: false, message: RESULT_FILE };
  }
  // Each line where the reader would stop is put aside (as 0) and the
  // program reads on, so that every answer is the program's reading.
  const work = lines.slice();
  const stopped = new Map();
  // Each pass puts aside one more read, so at most sixteen runs.
  for (;;) {
    const run = program.run(joinLines(work));
    const stop = run.stop;
    const atRead = stop !== null && stop.line >= 0 && stop.read >= 1 && stop.read <= FIELDS &&
      stop.name !== "utf16-input" && stop.name !== "unset-element" && stop.name !== "unset-variable" &&
      stop.name !== "interrupt";
    if (atRead && !stopped.has(stop.read)) {
      stopped.set(stop.read, stop.line);
      work[stop.line] = Uint8Array.of(0x30);
      continue;
    }
    if (stop !== null && (stop.name === "utf16-input" || stop.name === "read-failed")) {
      return { ok: false, message: NOT_READ + consoleWords(run) };
    }
    const answers = [];
    const read = [];
    for (let r = 1; r <= FIELDS; ++r) {
      const index = stopped.has(r) ? stopped.get(r) : run.reads.lastIndexOf(r);
      const text = textOf(lines[index], index === 0);
      if (stopped.has(r)) {
        answers.push(text);
        continue;
      }
      const reading = program.readAnswer(text);
      const field = r - 1;
      const value = reading.kind === "number" ? String(reading.value) : field >= 3 ? "0" : text;
      answers.push(value);
      if (value !== text.trim()) read.push({ field, text });
    }
    return { ok: true, answers, read };
  }
}
