// The form: the fifteen fields, with the page's own short labels (texts.js,
// list web of console/texts.txt), and the question of whom the lines bind,
// written into the page by the build (form_markup.js), each answer checked
// as it is typed by the program's reader (checks.js), and the whole program
// run on the answers after every change. A value the run takes but a worker
// would hardly mean gets a question at its field, and the result is marked
// as resting on it; a run's stop is marked at the field at fault. The result
// is laid out by result_view.js, the answers kept per calendar year by
// years.js, the saves made by save_buttons.js, an answers file opened by
// open_view.js.
//
//   setUpForm(program, state) -> { inputs }
//     state: window.torubaniku, where the browser test reads formBytes and
//     detail
import { checkAnswers, faultOfStop, fieldOfStop, restingOn } from "./checks.js";
import { decodeShiftJis } from "./sjis.js";
import { kWebWageLabel, kWebHoursLabel, kWebFareLabel, kWebMonthLabel, kWebMonthBounds } from "./texts.js";
import { BASICS, isBlank, isMonth, monthOf } from "./fields.js";
import { labels } from "./form_markup.js";
import { $, putText, setText, on, onClick } from "./dom.js";
import { setUpResult } from "./result_view.js";
import { setUpYears } from "./years.js";
import { setUpSaves } from "./save_buttons.js";
import { setUpOpenFile } from "./open_view.js";
import { setUpTyping, waitsForWhole } from "./typing.js";
import { kWebResultWaiting, kDetailCutShort1, kDetailCutShort2 } from "./texts.js";
import { setUpYourLine } from "./your_line_view.js";
import { fill } from "./your_line.js";
import { monthBounds } from "./month_bounds.js";
import { yen } from "./chart.js";

// The fields' labels, as the build wrote them into the page (without the
// wage's example); the saved result names the answers by them.
const LABELS = labels({ kWebWageLabel, kWebHoursLabel, kWebFareLabel, kWebMonthLabel });

// The answers as they are handed to the program: a blank one as 0.
const asRead = (list) => list.map((t) => (isBlank(t) ? "0" : t));

// The fields, written into the page by the build: what was typed into them
// before the program arrived is in them, and stays as it is.
const fieldsOfPage = () => LABELS.map((_, i) => $(`a${i + 1}`));

// `untilReleased(fn)`: fn now, or, while a press (a tap, a click) is under
// way, once it has made its click or come to nothing. A field left by a
// press blurs at its start, and a page that scrolls then moves what was
// pressed from under the pointer before the release: the click misses (the
// other tab's answer offered under the field, tapped within the pause).
function afterPress() {
  let pressing = false;
  let waiting = [];
  let timer = null;
  const release = () => {
    clearTimeout(timer);
    pressing = false;
    const now = waiting;
    waiting = [];
    now.forEach((fn) => fn());
  };
  document.addEventListener("pointerdown", () => {
    pressing = true;
  }, true);
  // After the click's own listeners; a press that makes no click ends with
  // its pointer's release (or a cancel, when it turns into a scroll).
  document.addEventListener("click", () => setTimeout(release), true);
  document.addEventListener("pointercancel", release, true);
  document.addEventListener("pointerup", () => {
    clearTimeout(timer);
    timer = setTimeout(release, 1000);
  }, true);
  return (fn) => (pressing ? waiting.push(fn) : fn());
}

export function setUpForm(program, state) {
  const inputs = fieldsOfPage();
  let last = null;  // { answers, lines } of the last result shown

  const answers = () => inputs.map((i) => i.value);
  const setAnswers = (list) => inputs.forEach((input, i) => {
    input.value = list[i] ?? "";
  });
  // Whom the lines bind: kept with the answers of the year shown.
  const yourLine = setUpYourLine((key) => {
    years.saveSituation(key);
    update();
  });
  const result = setUpResult(program, state, { year: () => years.year(), yourLine });
  // A result held back while a month's amount is being typed (typing.js).
  let held = false;
  const untilReleased = afterPress();
  const typing = setUpTyping(inputs, (field) => {
    if (!held) return;
    update();
    // Its note brought into view; when the field was left by a press
    // elsewhere, once that press has made its click, not under it.
    const check = $(`a${field + 1}-check`);
    if (check.textContent !== "") untilReleased(() => check.scrollIntoView({ block: "nearest" }));
  });

  function update() {
    const typed = answers();
    const checks = checkAnswers(program, typed);
    const runs = !checks.some((c) => c.state === "stop") && !checks.slice(0, BASICS).some((c) => c.state === "empty");
    const run = runs ? program.run(asRead(typed)) : null;
    // A stop that needs the whole amount, while it is still being typed:
    // the last result stays, marked as not yet including the change.
    held = run !== null && waitsForWhole(run.stop, fieldOfStop(run.stop), typing.typing());
    $("result").classList.toggle("waiting", held);
    setText("result-waiting", held ? kWebResultWaiting : "");
    if (held) return;
    checks.forEach((c, i) => {
      const note = $(`a${i + 1}-check`);
      putText(note, c.message + (c.question ?? ""));
      note.className = `check ${c.state === "none" ? "differs" : c.question && c.state === "ok" ? "question" : c.state}`;
      if (c.state === "stop") inputs[i].setAttribute("aria-invalid", "true");
      else inputs[i].removeAttribute("aria-invalid");
    });
    const note = $("result-note");
    note.className = "";
    result.clear();
    last = null;
    state.formBytes = null;
    if (checks.some((c) => c.state === "stop")) {
      putText(note, "印のついた答えを直すと、結果が出ます。");
      result.showReport([]);
      return;
    }
    if (checks.slice(0, BASICS).some((c) => c.state === "empty")) {
      putText(note, "時給、1日の勤務時間、交通費(片道)を記入すると、ここに結果が出ます。");
      result.showReport([]);
      return;
    }
    const runAnswers = asRead(typed);
    state.formBytes = Array.from(run.bytes);
    const from = run.asked.length > 0 ? run.asked[run.asked.length - 1] : 0;
    const lines = decodeShiftJis(run.bytes.subarray(from)).split("\r\n").slice(0, -1);
    result.showReport(lines);
    last = { answers: runAnswers, lines };
    if (run.stop !== null) {
      const fault = faultOfStop(run.stop, checks);
      const { field } = fault;
      let { message } = fault;
      // A month the take-home table cannot estimate: the range it can.
      const bounds = run.stop.name === "unset-element" && isMonth(field)
        ? monthBounds(program, { wage: checks[0].value, hours: checks[1].value, fare: checks[2].value }, monthOf(field),
                      years.year())
        : null;
      if (bounds) message += fill(kWebMonthBounds, { month: monthOf(field), low: yen(bounds.low), high: yen(bounds.high) });
      putText(note, message);
      if (field >= 0) {
        const check = $(`a${field + 1}-check`);
        putText(check, message);
        check.className = "check stop";
        inputs[field].setAttribute("aria-invalid", "true");
      }
      return;
    }
    // What the result is, the report's own caption says (result_view.js);
    // here that it rests on an answer asked about, and 計算できません above
    // a full report: what it means, as the 内訳 says.
    const asked = restingOn(checks);
    const numbers = result.showDetail(checks.map((c) => c.value ?? 0), typed.slice(BASICS).map(isBlank));
    putText(note, (asked.length === 0 ? "" : `確かめてほしい答え(${asked.join("、")})のままで計算しています。`) +
      (numbers.cutShortButComplete ? `${kDetailCutShort1}${kDetailCutShort2}。` : ""));
    note.className = asked.length === 0 ? "" : "resting";
  }

  const years = setUpYears({ inputs, setAnswers, answers, update, setSituation: yourLine.setSituation });
  inputs.forEach((input, i) => {
    on(input, "input", () => {
      update();
      years.save(i);
      const check = $(`a${i + 1}-check`);
      if (check.textContent !== "") check.scrollIntoView({ block: "nearest" });
    });
    on(input, "keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        if (i + 1 < inputs.length) inputs[i + 1].focus();
        else $("result").scrollIntoView({ block: "start" });
      }
    });
  });
  on($("answers"), "submit", (event) => event.preventDefault());

  setUpSaves({
    answers: () => asRead(answers()), typed: answers, year: years.year,
    result: () => (last === null ? null : { answers: LABELS.map((label, i) => ({ label, text: last.answers[i] })),
                                            report: last.lines }),
  });
  // 答えのファイルを開く: the picker behind its button, and a drop on the form.
  setUpOpenFile({ picker: $("open-picker"), drop: $("form-view"), note: $("open-note"), question: $("open-question"),
                  questionText: $("open-question-text"), yes: $("open-yes"), no: $("open-no") }, {
    program, answers,
    fill: (list) => {
      setAnswers(list);
      update();
      years.saveAll();
    },
  });
  onClick("open-answers", () => $("open-picker").click());

  years.showYear();
  update();
  return { inputs };
}
