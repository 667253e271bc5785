// Opening an answers file on a page of node's making: the picker and a drop
// fill the form, asking first when it holds answers; a file the program
// refuses is told in its words and fills nothing.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { fakeDom } from "./test/fake_dom.mjs";
import { answersFile } from "./saves.js";

const program = await builtProgram();
const dom = fakeDom();
globalThis.document = dom.document;
const { setUpOpenFile } = await import("./open_view.js");
const notepad = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../tests/inputs/notepad");
const fileOf = (bytes) => ({ arrayBuffer: async () => Uint8Array.from(bytes).buffer });

function form(initial = Array(15).fill("")) {
  const el = Object.fromEntries(["picker", "drop", "note", "question", "questionText", "yes", "no"].map((n) => [n, dom.element()]));
  el.question.hidden = true;
  const f = { el, shown: initial.slice() };
  f.view = setUpOpenFile(el, { program, answers: () => f.shown, fill: (list) => { f.shown = list.slice(); } });
  f.pick = async (bytes) => {
    el.picker.files = [fileOf(bytes)];
    el.picker.value = "C:\\fakepath\\answers.txt";
    el.picker.dispatch("change");
    await new Promise((r) => setTimeout(r, 0));
  };
  return f;
}

test("the page's own saved file fills an empty form through the picker", async () => {
  const f = form();
  await f.pick(answersFile(SAMPLE));
  assert.deepEqual(f.shown, SAMPLE);
  assert.equal(f.el.note.textContent, "ファイルの答えを記入しました。");
  assert.equal(f.el.picker.value, "", "the same file can be chosen again");
});

test("a Notepad file dropped on a form that holds answers: asked first, then filled or left", async () => {
  const bytes = fs.readFileSync(path.join(notepad, "utf8_bom_final.txt"));
  const typed = ["900", ...Array(14).fill("")];
  for (const answer of ["yes", "no"]) {
    const f = form(typed);
    const event = f.el.drop.dispatch("drop", { dataTransfer: { files: [fileOf(bytes)] } });
    assert.equal(event.defaultPrevented, true, "the browser does not open the file itself");
    await new Promise((r) => setTimeout(r, 0));
    assert.equal(f.el.question.hidden, false);
    assert.equal(f.el.questionText.textContent, "記入欄には、もう答えがあります。ファイルの答えに置きかえますか？");
    assert.deepEqual(f.shown, typed, "nothing changes before the answer");
    f.el[answer].dispatch("click");
    assert.equal(f.el.question.hidden, true);
    if (answer === "yes") {
      assert.deepEqual(f.shown, ["850", "5", "200", ...Array(12).fill("100000")]);
      assert.match(f.el.note.textContent, /^ファイルの答えを記入しました。時給の「850 時給」、1日の勤務時間の「5 時間」、.*は、数だけを読みました。$/);
    } else {
      assert.deepEqual(f.shown, typed);
      assert.equal(f.el.note.textContent, "ファイルは開きませんでした。記入欄の答えはそのままです。");
    }
  }
  // A drag of files may be dropped; a drag of text is left to the browser.
  const f = form();
  assert.equal(f.el.drop.dispatch("dragover", { dataTransfer: { types: ["Files"] } }).defaultPrevented, true);
  assert.equal(f.el.drop.dispatch("dragover", { dataTransfer: { types: ["text/plain"] } }).defaultPrevented, false);
  assert.equal(f.el.drop.dispatch("drop", { dataTransfer: { files: [] } }).defaultPrevented, false);
});

test("a UTF-16 file is named in the console's words and fills nothing; a file that cannot be read is told", async () => {
  const f = form();
  await f.pick(fs.readFileSync(path.join(notepad, "utf16le_final.txt")));
  assert.deepEqual(f.shown, Array(15).fill(""));
  assert.match(f.el.note.textContent, /^このファイルの答えを読めませんでした。答えのファイルがUTF-16なので読めません。.*UTF-16 LE$/);
  f.el.picker.files = [{ arrayBuffer: async () => { throw new Error("gone"); } }];
  f.el.picker.dispatch("change");
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(f.el.note.textContent, "このファイルを読み込めませんでした。");
});

test("blank fields count as empty; a new file closes the question; nothing chosen or dropped changes nothing", async () => {
  const blank = form([" ", ...Array(14).fill("")]);
  blank.view.open(answersFile(SAMPLE));
  assert.equal(blank.el.question.hidden, true, "blanks hold no answer");
  assert.deepEqual(blank.shown, SAMPLE);
  const f = form(["900", ...Array(14).fill("")]);
  f.el.note.textContent = "前の言葉";
  f.view.open(answersFile(SAMPLE));
  assert.equal(f.el.question.hidden, false);
  assert.equal(f.el.note.textContent, "", "the question alone");
  // A file that cannot be read, opened while asking: the question goes.
  f.view.open(fs.readFileSync(path.join(notepad, "utf16be_final.txt")));
  assert.equal(f.el.question.hidden, true);
  f.el.yes.dispatch("click");
  assert.deepEqual(f.shown, ["900", ...Array(14).fill("")], "置きかえる with nothing waiting");
  f.el.note.textContent = "";
  f.el.picker.files = [];
  f.el.picker.dispatch("change");
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(f.el.note.textContent, "", "no file chosen");
  for (const event of [{}, { dataTransfer: {} }, { dataTransfer: { files: [] } }]) {
    assert.equal(f.el.drop.dispatch("drop", event).defaultPrevented, false, JSON.stringify(event));
    assert.equal(f.el.drop.dispatch("dragover", event).defaultPrevented, false, JSON.stringify(event));
  }
});
