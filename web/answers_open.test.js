// Opening an answers file: the program reads it as the console program
// reads the same file, for the page's own saved file, the Notepad files of
// tests/inputs/notepad, and files the reader refuses.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { openAnswersFile } from "./answers_open.js";
import { answersFile, resultFile } from "./saves.js";
import { encodeShiftJis } from "./sjis.js";

const program = await builtProgram();
const notepad = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../tests/inputs/notepad");
const bytesOf = (text) => new TextEncoder().encode(text);

test("the Notepad files: UTF-8 with or without its mark and ANSI are read, UTF-16 is named", () => {
  const answers = ["850", "5", "200", ...Array(12).fill("100000")];
  const names = fs.readdirSync(notepad).filter((n) => n.endsWith(".txt")).sort();
  assert.equal(names.length, 10);
  for (const name of names) {
    const opened = openAnswersFile(program, new Uint8Array(fs.readFileSync(path.join(notepad, name))));
    if (name.startsWith("utf16")) {
      const order = name.startsWith("utf16le") ? "LE" : "BE";
      assert.equal(opened.ok, false, name);
      assert.match(opened.message, new RegExp(`^このファイルの答えを読めませんでした。答えのファイルがUTF-16なので読めません。` +
        `メモ帳の「名前を付けて保存」で「エンコード」を「UTF-8」か「ANSI」にして保存し直し.*: UTF-16 ${order}$`), name);
      continue;
    }
    assert.equal(opened.ok, true, name);
    assert.deepEqual(opened.answers, answers, name);
    // Each line's note after its number is named, as written in the file.
    assert.deepEqual(opened.read.map((r) => r.text).slice(0, 4), ["850 時給", "5 時間", "200 交通費(片道)", "100000 1月"], name);
  }
});

test("the page's own answers file opens to the answers saved, empty months as 0", () => {
  const typed = [...SAMPLE.slice(0, 5), "", ...SAMPLE.slice(6, 14), " "];
  const opened = openAnswersFile(program, answersFile(typed));
  assert.deepEqual(opened, { ok: true, answers: typed.map((t) => (t.trim() === "" ? "0" : t)), read: [] });
});

test("blank lines passed over, a line the reader would stop at kept as it is, the rest read on", () => {
  const opened = openAnswersFile(program, bytesOf("\r\n 850\r\n\r\n  \t\r\n5.5\n200円\n7,5\n,\n" +
                                                  "１００\n300\n400\n500\n600\n700\n800\n900\n1000\n1100\n"));
  assert.equal(opened.ok, true);
  assert.deepEqual(opened.answers, ["850", "5.5", "200円", "7", "0", "１００", "300", "400", "500", "600", "700", "800",
                                    "900", "1000", "1100"]);
  assert.deepEqual(opened.read, [{ field: 3, text: "7,5" }, { field: 4, text: "," }]);
  // Each kind of stop a line makes: the line kept as it is, the rest read on.
  const kinds = openAnswersFile(program, bytesOf(["1,200", "T", "99999999999", ...SAMPLE.slice(3), "9"].join("\n")));
  assert.deepEqual(kinds.answers, ["1,200", "T", "99999999999", ...SAMPLE.slice(3)]);
  // January with no number is 0 too; the fare with none stays as it is.
  const january = openAnswersFile(program, bytesOf([...SAMPLE.slice(0, 2), ",", ",", ...SAMPLE.slice(4)].join("\n")));
  assert.deepEqual(january.answers.slice(2, 4), [",", "0"]);
  // A wage with no number stays as it is, for the form to mark.
  assert.equal(openAnswersFile(program, bytesOf([",", ...SAMPLE.slice(1)].join("\n"))).answers[0], ",");
  // Answers past the fifteenth are not read, as by the console program.
  assert.deepEqual(openAnswersFile(program, bytesOf([...SAMPLE, "1", "2"].join("\n"))).answers, SAMPLE);
  // Shift_JIS text in a line the reader stops at comes back as typed.
  const sjis = openAnswersFile(program, encodeShiftJis(["８５０円", ...SAMPLE.slice(1)].join("\r\n")));
  assert.equal(sjis.answers[0], "８５０円");
});

test("a file short of answers, an empty file and a result file are refused, in the console's words", () => {
  for (const bytes of [bytesOf(SAMPLE.slice(0, 14).join("\n")), new Uint8Array(0), bytesOf("\n\n"),
                       bytesOf(["8.5", ...SAMPLE.slice(1, 14)].join("\n"))]) {
    const opened = openAnswersFile(program, bytes);
    assert.equal(opened.ok, false);
    assert.match(opened.message, /^このファイルの答えを読めませんでした。答えがそろう前に入力が終わったか.*15個です\): end of file$/);
  }
  const result = resultFile({ title: "トルバニク 2026年の結果", answers: [{ label: "時給", text: "850" }], report: ["a"] });
  assert.deepEqual(openAnswersFile(program, result), {
    ok: false, message: "これは結果のファイルで、答えのファイルではありません。「答えのファイルを保存」で保存したファイル" +
      "(torubaniku-answers-年.txt)を開いて下さい。" });
});

test("a UTF-8 mark is left out of the texts, part of one is not; a file may begin with a blank line", () => {
  const rest = SAMPLE.slice(1).join("\n");
  // The mark before a line the reader stops at: the line's own text.
  const marked = openAnswersFile(program, Uint8Array.from([0xef, 0xbb, 0xbf, ...encodeShiftJis(`８５０円\n${rest}\n`)]));
  assert.equal(marked.answers[0], "８５０円");
  // One byte of the mark is no mark: the console stops there too.
  const part = openAnswersFile(program, Uint8Array.from([0xef, ...bytesOf(`850\n${rest}\n`)]));
  assert.equal(part.ok, true);
  assert.equal(part.answers[0], new TextDecoder("shift_jis").decode(Uint8Array.from([0xef, 0x38, 0x35, 0x30])));
  assert.deepEqual(openAnswersFile(program, bytesOf(`\n\n${SAMPLE.join("\n")}`)).answers, SAMPLE);
  assert.deepEqual(openAnswersFile(program, bytesOf(SAMPLE.join("\r\n"))).answers, SAMPLE, "no line end after the last");
});

test("only a result file's own title is taken for one", () => {
  for (const title of ["トルバニク 2026年の結果です", "メモ トルバニク 2026年の結果", "トルバニク 年の結果"]) {
    // Read as answers: the line the reader stops at kept for the form to mark.
    const opened = openAnswersFile(program, bytesOf(`${title}\n${SAMPLE.join("\n")}\n`));
    assert.deepEqual(opened.answers, [title, ...SAMPLE.slice(0, 14)], title);
  }
});
