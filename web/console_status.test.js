// The console view's own words, on a page of node's making (test/fake_dom):
// the exit status in words for each way a run ends, the stop's lines kept
// apart from the report's rows, and what 前の答えを入れ直す offers.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { fakeDom } from "./test/fake_dom.mjs";
import { importStaged } from "./test/staged.mjs";

const program = await builtProgram();
const dom = fakeDom();
globalThis.document = dom.document;
globalThis.window = dom.window;
const { setUpConsole } = await importStaged("console_view.js");

function consoleView() {
  const names = ["screen", "form", "answer", "send", "hint", "interrupt", "restart", "replay", "save", "status", "notice",
                 "restartQuestion", "restartYes", "restartNo"];
  const el = Object.fromEntries(names.map((n) => [n, dom.element()]));
  const saved = [];
  const state = {};
  const view = setUpConsole(program, el, { state, download: (bytes, type, name) => saved.push({ bytes, type, name }) });
  const send = (text) => {
    el.answer.value = text;
    el.form.dispatch("submit");
  };
  return { el, view, state, saved, send, rows: () => el.screen.children.map((d) => ({ text: d.textContent, className: d.className })) };
}

test("the exit status is told in words for a normal end, a stop and 中断", () => {
  const normal = consoleView();
  normal.view.begin(SAMPLE.slice(0, 14));
  normal.send(SAMPLE[14]);
  assert.equal(normal.state.exitStatus, 0);
  assert.equal(normal.el.status.textContent, "終了ステータス 0 (正常に終了しました)");
  assert.equal(normal.el.replay.hidden, true);

  const stopped = consoleView();
  stopped.view.begin(["850"]);
  stopped.send("5");
  stopped.send("-");
  stopped.send("-");  // the check's words first; a second 送信 sends it
  assert.equal(stopped.state.exitStatus, 1);
  assert.equal(stopped.el.status.textContent, "終了ステータス 1 (途中で止まりました。*ERR* の行をご覧下さい)");
  assert.equal(stopped.el.replay.hidden, false);
  assert.match(stopped.el.notice.textContent, /交通費\(片道\)の答えを記入欄に入れます。$/);

  const interrupted = consoleView();
  interrupted.view.begin(["850"]);
  interrupted.el.interrupt.dispatch("click");
  assert.equal(interrupted.el.status.textContent, "中断を受け付けました。次の答えを送信すると、そこで止まります。");
  interrupted.send("5");
  assert.equal(interrupted.state.exitStatus, 130);
  assert.equal(interrupted.el.status.textContent, "終了ステータス 130 (中断 (Ctrl-C) で止まりました)");
  assert.match(interrupted.el.notice.textContent, /これまでの答えをすべて入れ直して/);
});

test("a stop's lines are not the report's rows; the report's rows keep their columns", () => {
  const stopped = consoleView();
  stopped.view.begin([...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)]);
  const rows = stopped.rows();
  const stops = rows.filter((r) => r.text.startsWith("*ERR* ") || r.text.startsWith("  in "));
  assert.equal(stops.length, 2);
  assert.ok(stops.every((r) => r.className === "line"), JSON.stringify(stops));
  const ended = consoleView();
  ended.view.begin(SAMPLE);
  const last = ended.rows().at(-1);
  assert.equal(last.className, "line table");
  assert.ok(ended.rows().filter((r) => r.className === "line answer").length === 15);
});

test("出力を保存 saves the bytes written so far, and nothing before an answer", () => {
  const v = consoleView();
  v.view.begin();
  v.el.save.dispatch("click");
  assert.equal(v.saved.length, 0);
  assert.equal(v.el.notice.textContent, "まだ答えを送信していないので、保存するものがありません。");
  v.send("850");
  v.el.save.dispatch("click");
  assert.equal(v.saved[0].name, "torubaniku-output-sjis.txt");
  assert.deepEqual(Buffer.from(v.saved[0].bytes), Buffer.from(program.run(["850"]).bytes.subarray(0, program.run(["850"]).waitingAt)));
});

test("an answer past the 256 bytes the reader keeps gets the check's words before it is sent", () => {
  const v = consoleView();
  v.view.begin();
  v.send(`${"0".repeat(300)}850`);
  assert.match(v.el.hint.textContent, /^この答えは長すぎるので、はじめの256字\(半角\)だけが読まれます。この答えは0として計算されます。「850」と記入して下さい。このまま送るときは、もう一度「送信」を押して下さい。$/);
  assert.equal(v.state.reads, 1, "not sent yet");
});
