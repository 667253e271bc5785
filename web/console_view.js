// The console view: the program's own screen, as at a console. Each answer
// sent runs the program again on every answer so far (program.js), and the
// screen shows its output up to the next question, each answer after the
// question it answered (console_lines.js). An answer that would stop or be
// read as another number gets the check's words first; a second 送信 sends
// it. The buttons (中断, はじめから, 前の答えを入れ直す, 出力を保存) are
// console_buttons.js.
//
//   setUpConsole(program, el, hooks) -> { begin, started }
//     el: the view's elements; hooks: { state, download }, state being
//     window.torubaniku, where the browser test reads reads, exitStatus and
//     running
import { isStopLine } from "./program.js";
import { fieldName, checkAnswer } from "./checks.js";
import { replayPlan, screenLines } from "./console_lines.js";
import { setUpButtons } from "./console_buttons.js";
import { FIELDS } from "./fields.js";
import { kWebBlankAnswer } from "./texts.js";
import { putText, on, element } from "./dom.js";

const MEANING = { 0: "正常に終了しました", 1: "途中で止まりました。*ERR* の行をご覧下さい", 130: "中断 (Ctrl-C) で止まりました" };

export function setUpConsole(program, el, hooks) {
  const state = hooks.state;
  // sent: the answers so far; interruptAt: see program.run; last: the last
  // run; offer: after a stop, its replayPlan; pendingAfter: during a replay,
  // the lines to send after the correction.
  const session = { sent: [], interruptAt: -1, last: null, offer: null, pendingAfter: null };

  function show(lines, ended) {
    putText(el.screen, "");
    let question = null;
    // The report's rows, after the last answer of a run that has ended, keep
    // their columns.
    const lastAnswer = lines.map((l) => l.answer).lastIndexOf(true);
    lines.forEach((l, i) => {
      const table = ended && i > lastAnswer && !isStopLine(l.text);
      const div = el.screen.appendChild(element("div", l.text, l.answer ? "line answer" : table ? "line table" : "line"));
      if (!l.answer) question = div;
    });
    el.screen.scrollTop = el.screen.scrollHeight;
    return question;
  }

  function setRunning(on) {
    el.answer.disabled = !on;
    el.send.disabled = !on;
    el.interrupt.disabled = !on;
    state.running = on;
    document.documentElement.classList.toggle("running", on);
  }

  function refresh() {
    const last = program.run(session.sent, { interruptAt: session.interruptAt });
    session.last = last;
    const question = show(screenLines(last, session.sent), last.waitingAt < 0);
    if (last.waitingAt >= 0) {
      state.reads = session.sent.length + 1;
      state.exitStatus = null;
      setRunning(true);
      const old = document.getElementById("question");
      if (old !== null && old !== question) old.removeAttribute("id");
      if (question !== null) {
        question.id = "question";
        el.answer.setAttribute("aria-describedby", "question");
      }
      return;
    }
    state.exitStatus = last.status;
    setRunning(false);
    el.answer.removeAttribute("aria-describedby");
    putText(el.status, `終了ステータス ${last.status} (${MEANING[last.status] ?? "終了しました"})`);
    const offer = replayPlan(last, session.sent);
    session.offer = offer;
    el.replay.hidden = offer === null;
    if (offer !== null) {
      putText(el.notice, offer.correct === null
        ? "「前の答えを入れ直す」を押すと、これまでの答えをすべて入れ直して、続きから記入できます。"
        : `「前の答えを入れ直す」を押すと、これまでの答えを入れ直して、${fieldName(offer.field)}の答えを記入欄に入れます。`);
      el.replay.focus();
    } else {
      el.screen.focus();
    }
  }

  function begin(lines = [], field = "") {
    session.sent = lines;
    session.interruptAt = -1;
    session.offer = null;
    el.replay.hidden = true;
    for (const name of ["status", "notice", "hint"]) putText(el[name], "");
    el.answer.value = field;
    refresh();
  }

  function send(text) {
    putText(el.hint, "");
    if (text.trim() === "" && text !== "") {
      putText(el.hint, kWebBlankAnswer);
    } else if (text === "") {
      putText(el.hint, "答えが空です。空のまま送信すると読み飛ばされ、同じ質問がもう一度答えを待ちます。");
    }
    session.sent = [...session.sent, text];
    if (session.pendingAfter !== null && text.trim() !== "") {
      session.sent = [...session.sent, ...session.pendingAfter];
      putText(el.notice, session.pendingAfter.length > 0 ? "残りの答えも入れ直しました。" : "");
      session.pendingAfter = null;
    }
    el.answer.value = "";
    refresh();
    if (state.running) el.answer.focus();
  }

  let hinted = null;  // the answer whose words are shown: a second 送信 sends it
  on(el.form, "submit", (event) => {
    event.preventDefault();
    if (!state.running) return;
    const text = el.answer.value;
    if (text !== hinted && text.trim() !== "") {
      const field = Math.min(session.last.waitingRead, FIELDS) - 1;
      const check = checkAnswer(program, Math.max(field, 0), text);
      if (check.state === "stop" || check.state === "differs") {
        hinted = text;
        putText(el.hint, check.message + "このまま送るときは、もう一度「送信」を押して下さい。");
        el.hint.scrollIntoView({ block: "nearest" });
        el.answer.focus();
        return;
      }
    }
    hinted = null;
    const kept = { sent: session.sent, pendingAfter: session.pendingAfter };
    try {
      send(text);
    } catch {
      // The program's memory is fixed: an answer of megabytes does not fit.
      Object.assign(session, kept);
      el.answer.value = text;
      putText(el.hint, "答えが長すぎて送れません。短くして下さい。");
    }
  });
  on(el.answer, "input", () => {
    hinted = null;
    putText(el.hint, "");
  });

  setUpButtons(session, el, { begin, download: hooks.download, running: () => state.running });
  return { begin, started: () => session.last !== null };
}
