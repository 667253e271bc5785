// The console view's buttons, on its session (console_view.js): 中断 (and
// Ctrl-C in the field with nothing selected) makes the interrupt pending at
// the next answer; はじめから asks first whenever an answer would be lost;
// after a stop, 前の答えを入れ直す takes up the answers again up to the one
// to correct; 出力を保存 saves the exact bytes the console program writes.
//
//   setUpButtons(session, el, { begin, download, running })
//     session: { sent, interruptAt, last, offer, pendingAfter }, read and
//     changed here; begin(lines, field) starts the view again on lines
import { fieldName } from "./checks.js";
import { isMonth } from "./fields.js";
import { putText, on, SHIFT_JIS_TEXT } from "./dom.js";

export function setUpButtons(session, el, { begin, download, running }) {
  function stopAtNextAnswer() {
    if (!running()) return;
    session.interruptAt = session.sent.length;
    putText(el.status, "中断を受け付けました。次の答えを送信すると、そこで止まります。");
  }
  on(el.interrupt, "click", () => {
    stopAtNextAnswer();
    el.answer.focus();
  });
  on(el.answer, "keydown", (event) => {
    const selected = el.answer.selectionStart !== el.answer.selectionEnd;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === "c" && !selected) {
      event.preventDefault();
      stopAtNextAnswer();
    }
  });

  on(el.restart, "click", () => {
    if (session.sent.length === 0) {
      begin();
      el.answer.focus();
      return;
    }
    el.restartQuestion.hidden = false;
    el.restartNo.focus();
  });
  on(el.restartNo, "click", () => {
    el.restartQuestion.hidden = true;
    el.restart.focus();
  });
  on(el.restartYes, "click", () => {
    el.restartQuestion.hidden = true;
    session.pendingAfter = null;
    begin();
    el.answer.focus();
  });

  on(el.replay, "click", () => {
    if (session.offer === null) return;
    const plan = session.offer;
    const monthStop = plan.field !== null && isMonth(plan.field) && session.last.stop.name === "unset-element";
    if (plan.correct === null) {
      begin(plan.before);
      putText(el.notice, "これまでの答えをすべて入れ直しました。続きを記入して下さい。");
    } else {
      begin(plan.before, plan.correct);
      session.pendingAfter = plan.after;
      const rest = plan.after.length > 0 ? "直して「送信」を押すと、残りの答えも入れ直します。" : "直して「送信」を押して下さい。";
      const month = monthStop
        ? "この額からは、この月の純所得を推定できませんでした。時給や1日の勤務時間の記入まちがいでも、こうなることがあります(そのときは「はじめから」で記入し直して下さい)。"
        : "";
      putText(el.notice, `${fieldName(plan.field)}の答えを記入欄に入れてあります。${month}${rest}`);
    }
    el.answer.focus();
    el.answer.select();
  });

  on(el.save, "click", () => {
    const last = session.last;
    if (session.sent.length === 0) {
      putText(el.notice, "まだ答えを送信していないので、保存するものがありません。");
      return;
    }
    const bytes = last.waitingAt >= 0 ? last.bytes.subarray(0, last.waitingAt) : last.bytes;
    download(bytes, SHIFT_JIS_TEXT, "torubaniku-output-sjis.txt");
  });

  // Turning the phone lays the log out anew; one that was at its end stays
  // there.
  let atEnd = true;
  on(el.screen, "scroll", () => {
    atEnd = el.screen.scrollTop + el.screen.clientHeight >= el.screen.scrollHeight - 2;
  });
  on(window, "resize", () => {
    if (atEnd) el.screen.scrollTop = el.screen.scrollHeight;
  });
}
