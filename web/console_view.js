// The console view: the program's own screen, as at a console. Each answer
// sent runs the program again on every answer so far (program.js), and the
// screen shows its output up to the next question, each answer after the
// question it answered. 中断 (Ctrl-C) makes the interrupt pending at the
// next answer; after a stop, 前の答えを入れ直す takes up the answers again
// up to the one to correct. Nothing sent is thrown away without asking.
import { decodeShiftJis } from "./sjis.js";
import { isStopLine } from "./program.js";
import { fieldName, checkAnswer } from "./checks.js";

// How a stopped run is taken up again: the lines to send first, the answer
// to put in the field (null after 中断: every line read goes in again) and
// the lines that went in after it, sent once it is corrected. Null when the
// run did not stop at an answer (its normal end, the end of the input).
export function replayPlan(run, sent) {
  const stop = run.stop;
  if (stop === null || stop.name === "read-failed" || stop.line < 0) return null;
  const asked = run.asked.length;
  if (stop.name === "interrupt") return { field: null, before: sent.slice(0, asked), correct: null, after: [] };
  return { field: stop.read - 1, before: sent.slice(0, stop.line), correct: sent[stop.line],
           after: sent.slice(stop.line + 1, asked) };
}

// The screen's lines of a run on `sent`: the program's lines, each answer
// on a line of its own after its question, cut at the next question when
// the run waits there. [{ text, answer }]
export function screenLines(run, sent) {
  const end = run.waitingAt >= 0 ? run.waitingAt : run.bytes.length;
  const out = [];
  let from = 0;
  const program = (to) => {
    const text = decodeShiftJis(run.bytes.subarray(from, to));
    from = to;
    for (const line of text.split("\r\n").slice(0, -1)) out.push({ text: line, answer: false });
  };
  run.asked.forEach((at, i) => {
    if (at > end) return;
    program(at);
    out.push({ text: sent[i], answer: true });
  });
  program(end);
  return out;
}

const MEANING = { 0: "正常に終了しました", 1: "途中で止まりました。*ERR* の行をご覧下さい", 130: "中断 (Ctrl-C) で止まりました" };

export function setUpConsole(program, el, hooks) {
  let sent = [];
  let interruptAt = -1;
  let last = null;       // the last run
  let offer = null;      // after a stop: replayPlan
  let pendingAfter = null;  // during a replay: the lines to send after the correction

  const state = hooks.state;  // window.torubaniku, read by the browser test

  function show(lines, ended) {
    el.screen.textContent = "";
    let question = null;
    // The report's rows, after the last answer of a run that has ended, keep
    // their columns.
    const lastAnswer = lines.map((l) => l.answer).lastIndexOf(true);
    lines.forEach((l, i) => {
      const div = document.createElement("div");
      const table = ended && i > lastAnswer && !isStopLine(l.text);
      div.className = l.answer ? "line answer" : table ? "line table" : "line";
      div.textContent = l.text;
      el.screen.appendChild(div);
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
    last = program.run(sent, { interruptAt });
    const question = show(screenLines(last, sent), last.waitingAt < 0);
    if (last.waitingAt >= 0) {
      state.reads = sent.length + 1;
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
    el.status.textContent = `終了ステータス ${last.status} (${MEANING[last.status] ?? "終了しました"})`;
    offer = replayPlan(last, sent);
    el.replay.hidden = offer === null;
    if (offer !== null) {
      el.notice.textContent = offer.correct === null
        ? "「前の答えを入れ直す」を押すと、これまでの答えをすべて入れ直して、続きから記入できます。"
        : `「前の答えを入れ直す」を押すと、これまでの答えを入れ直して、${fieldName(offer.field)}の答えを記入欄に入れます。`;
      el.replay.focus();
    } else {
      el.screen.focus();
    }
  }

  function begin(lines = [], field = "") {
    sent = lines;
    interruptAt = -1;
    offer = null;
    el.replay.hidden = true;
    el.status.textContent = "";
    el.notice.textContent = "";
    el.hint.textContent = "";
    el.answer.value = field;
    refresh();
  }

  function send(text) {
    el.hint.textContent = "";
    if (text.trim() === "" && text !== "") {
      el.hint.textContent = "空白だけの答えは読み飛ばされ、同じ質問に次の答えで答えます。";
    } else if (text === "") {
      el.hint.textContent = "答えが空です。空のまま送信すると読み飛ばされ、同じ質問がもう一度答えを待ちます。";
    }
    sent = [...sent, text];
    if (pendingAfter !== null && text.trim() !== "") {
      sent = [...sent, ...pendingAfter];
      el.notice.textContent = pendingAfter.length > 0 ? "残りの答えも入れ直しました。" : "";
      pendingAfter = null;
    }
    el.answer.value = "";
    refresh();
    if (state.running) el.answer.focus();
  }

  let hinted = null;  // the answer whose words are shown: a second 送信 sends it
  el.form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (!state.running) return;
    const text = el.answer.value;
    if (text !== hinted && text.trim() !== "") {
      const field = Math.min(last.waitingRead, 15) - 1;
      const check = checkAnswer(program, Math.max(field, 0), text);
      if (check.state === "stop" || check.state === "differs") {
        hinted = text;
        el.hint.textContent = check.message + "このまま送るときは、もう一度「送信」を押して下さい。";
        el.hint.scrollIntoView({ block: "nearest" });
        el.answer.focus();
        return;
      }
    }
    hinted = null;
    const kept = { sent, pendingAfter };
    try {
      send(text);
    } catch {
      // The program's memory is fixed: an answer of megabytes does not fit.
      ({ sent, pendingAfter } = kept);
      el.answer.value = text;
      el.hint.textContent = "答えが長すぎて送れません。短くして下さい。";
    }
  });
  el.answer.addEventListener("input", () => {
    hinted = null;
    el.hint.textContent = "";
  });

  function stopAtNextAnswer() {
    if (!state.running) return;
    interruptAt = sent.length;
    el.status.textContent = "中断を受け付けました。次の答えを送信すると、そこで止まります。";
  }
  el.interrupt.addEventListener("click", () => {
    stopAtNextAnswer();
    el.answer.focus();
  });
  el.answer.addEventListener("keydown", (event) => {
    const selected = el.answer.selectionStart !== el.answer.selectionEnd;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === "c" && !selected) {
      event.preventDefault();
      stopAtNextAnswer();
    }
  });

  // はじめから asks first whenever an answer would be lost.
  el.restart.addEventListener("click", () => {
    if (sent.length === 0) {
      begin();
      el.answer.focus();
      return;
    }
    el.restartQuestion.hidden = false;
    el.restartNo.focus();
  });
  el.restartNo.addEventListener("click", () => {
    el.restartQuestion.hidden = true;
    el.restart.focus();
  });
  el.restartYes.addEventListener("click", () => {
    el.restartQuestion.hidden = true;
    pendingAfter = null;
    begin();
    el.answer.focus();
  });

  el.replay.addEventListener("click", () => {
    if (offer === null) return;
    const plan = offer;
    const monthStop = plan.field !== null && plan.field >= 3 && last.stop.name === "unset-element";
    if (plan.correct === null) {
      begin(plan.before);
      el.notice.textContent = "これまでの答えをすべて入れ直しました。続きを記入して下さい。";
    } else {
      begin(plan.before, plan.correct);
      pendingAfter = plan.after;
      const rest = plan.after.length > 0 ? "直して「送信」を押すと、残りの答えも入れ直します。" : "直して「送信」を押して下さい。";
      const month = monthStop
        ? "この額からは、この月の純所得を推定できませんでした。時給や1日の勤務時間の記入まちがいでも、こうなることがあります(そのときは「はじめから」で記入し直して下さい)。"
        : "";
      el.notice.textContent = `${fieldName(plan.field)}の答えを記入欄に入れてあります。${month}${rest}`;
    }
    el.answer.focus();
    el.answer.select();
  });

  el.save.addEventListener("click", () => {
    if (sent.length === 0) {
      el.notice.textContent = "まだ答えを送信していないので、保存するものがありません。";
      return;
    }
    const bytes = last.waitingAt >= 0 ? last.bytes.subarray(0, last.waitingAt) : last.bytes;
    hooks.download(bytes, "text/plain;charset=Shift_JIS", "torubaniku-output-sjis.txt");
  });

  // Turning the phone lays the log out anew; one that was at its end stays
  // there.
  let atEnd = true;
  el.screen.addEventListener("scroll", () => {
    atEnd = el.screen.scrollTop + el.screen.clientHeight >= el.screen.scrollHeight - 2;
  });
  window.addEventListener("resize", () => {
    if (atEnd) el.screen.scrollTop = el.screen.scrollHeight;
  });

  return { begin, started: () => last !== null };
}
