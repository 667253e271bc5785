// The files the page saves, as bytes.
//
//   answersFile(answers)  the fifteen answers, one a line (CR LF), in
//                         Shift_JIS as the console and Windows programs read
//                         them: give it to `torubaniku < FILE`; an empty
//                         answer as 0 (the reader passes a blank line over,
//                         and the file would end one answer short)
//   saveNames(year)       { answers, result, title }: the files' names and
//                         the result's title, carrying the answers' year
//   resultFile({ title, answers: [{ label, text }], report: [lines],
//                detail: [lines] })  UTF-8 with a byte order mark, CR LF
//   nothingToSave(answers)  true when no answer is typed at all
import { encodeShiftJis } from "./sjis.js";

export const nothingToSave = (answers) => answers.every((a) => a.trim() === "");

export function answersFile(answers) {
  return encodeShiftJis(answers.map((a) => (a.trim() === "" ? "0" : a) + "\r\n").join(""));
}

export const saveNames = (year) => ({
  answers: `torubaniku-answers-${year}.txt`,
  result: `torubaniku-result-${year}.txt`,
  title: `トルバニク ${year}年の結果`,
});

export function resultFile({ title, answers, report, detail }) {
  const lines = [title, "", "【答え】", ...answers.map((a) => `${a.label}：${a.text}`), "", "【結果】", ...report];
  if (detail && detail.length > 0) lines.push("", "【内訳】", ...detail);
  return new TextEncoder().encode("\ufeff" + lines.map((l) => l + "\r\n").join(""));
}
