// The form: the fifteen fields, with the page's own short labels (texts.js,
// list web of console/texts.txt), each answer checked as it is typed by
// the program's reader (checks.js), and the whole program run on the answers
// after every change. The result is laid out by result_view.js, the answers
// kept per calendar year by years.js, the saves made by save_buttons.js.
//
//   setUpForm(program, state) -> { inputs }
//     state: window.torubaniku, where the browser test reads formBytes and
//     detail
import { checkAnswer, fieldOfStop, stopMessage } from "./checks.js";
import { decodeShiftJis } from "./sjis.js";
import {
  kWebWageLabel, kWebWageExample, kWebHoursLabel, kWebFareLabel, kWebMonthLabel, kWebDigitsNote, kWebMonthsLegend,
  kTitleNote, kWebMonthBounds,
} from "./texts.js";
import { BASICS, FIELDS, MONTHS, isMonth, isBlank, monthOf } from "./fields.js";
import { $ } from "./dom.js";
import { setUpResult } from "./result_view.js";
import { setUpYears } from "./years.js";
import { setUpSaves } from "./save_buttons.js";
import { setUpYourLine } from "./your_line_view.js";
import { kWebReportNote, kDetailCutShort1, kDetailCutShort2 } from "./texts.js";
import { fill } from "./your_line.js";
import { monthBounds } from "./month_bounds.js";
import { yen } from "./chart.js";

// The labels, short, with their units (the wage's with an example too);
// the saved result names the answers by them.
const LABELS = [kWebWageLabel, kWebHoursLabel, kWebFareLabel,
                ...Array.from({ length: MONTHS }, (_, i) => fill(kWebMonthLabel, { month: i + 1 }))];
const EXAMPLES = [kWebWageExample];

// The answers as they are handed to the program: a blank one as 0.
const asRead = (list) => list.map((t) => (isBlank(t) ? "0" : t));

function buildFields() {
  const inputs = [];
  LABELS.forEach((label, i) => {
    const box = document.createElement("div");
    box.className = isMonth(i) ? "field month" : "field";
    const id = `a${i + 1}`;
    box.innerHTML = `<label for="${id}"></label><input id="${id}" type="text" inputmode="numeric" ` +
      `enterkeyhint="${i + 1 < FIELDS ? "next" : "done"}" maxlength="256" spellcheck="false" autocapitalize="off" ` +
      `aria-describedby="${id}-check"><p id="${id}-check" class="check" aria-live="polite"></p>`;
    const labelled = box.querySelector("label");
    labelled.textContent = label;
    if (EXAMPLES[i]) labelled.append(" ", Object.assign(document.createElement("span"), { className: "example", textContent: EXAMPLES[i] }));
    (isMonth(i) ? $("months") : $("basics")).appendChild(box);
    inputs.push(box.querySelector("input"));
  });
  $("months-legend").textContent = kWebMonthsLegend;
  // The console's note on what it cannot take, without its brackets.
  $("form-note").textContent = `${kWebDigitsNote}${kTitleNote.replace(/^\(|\)$/g, "")}。`;
  return inputs;
}

export function setUpForm(program, state) {
  const inputs = buildFields();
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

  function update() {
    const typed = answers();
    const checks = typed.map((text, i) => checkAnswer(program, i, text));
    checks.forEach((c, i) => {
      const note = $(`a${i + 1}-check`);
      note.textContent = c.message;
      note.className = `check ${c.state === "none" ? "differs" : c.state}`;
      if (c.state === "stop") inputs[i].setAttribute("aria-invalid", "true");
      else inputs[i].removeAttribute("aria-invalid");
    });
    const note = $("result-note");
    result.clear();
    last = null;
    state.formBytes = null;
    if (checks.some((c) => c.state === "stop")) {
      note.textContent = "印のついた答えを直すと、結果が出ます。";
      result.showReport([]);
      return;
    }
    if (checks.slice(0, BASICS).some((c) => c.state === "empty")) {
      note.textContent = "時給、1日の勤務時間、交通費(片道)を記入すると、ここに結果が出ます。";
      result.showReport([]);
      return;
    }
    const runAnswers = asRead(typed);
    const run = program.run(runAnswers);
    state.formBytes = Array.from(run.bytes);
    const from = run.asked.length > 0 ? run.asked[run.asked.length - 1] : 0;
    const lines = decodeShiftJis(run.bytes.subarray(from)).split("\r\n").slice(0, -1);
    result.showReport(lines);
    last = { answers: runAnswers, lines };
    if (run.stop !== null) {
      const field = fieldOfStop(run.stop);
      let message = stopMessage(run.stop);
      // A month the take-home table cannot estimate: the range it can.
      const bounds = run.stop.name === "unset-element" && isMonth(field)
        ? monthBounds(program, { wage: checks[0].value, hours: checks[1].value, fare: checks[2].value }, monthOf(field),
                      years.year())
        : null;
      if (bounds) message += fill(kWebMonthBounds, { month: monthOf(field), low: yen(bounds.low), high: yen(bounds.high) });
      note.textContent = message;
      if (field >= 0) {
        const check = $(`a${field + 1}-check`);
        check.textContent = message;
        check.className = "check stop";
        inputs[field].setAttribute("aria-invalid", "true");
      }
      return;
    }
    note.textContent = kWebReportNote;
    const numbers = result.showDetail(checks.map((c) => c.value ?? 0), typed.slice(BASICS).map(isBlank));
    // 計算できません above a full report: what it means, as the 内訳 says.
    if (numbers.cutShortButComplete) note.textContent += `${kDetailCutShort1}${kDetailCutShort2}。`;
  }

  const years = setUpYears({ inputs, setAnswers, answers, update, setSituation: yourLine.setSituation });
  inputs.forEach((input, i) => {
    input.addEventListener("input", () => {
      update();
      years.save();
      const check = $(`a${i + 1}-check`);
      if (check.textContent !== "") check.scrollIntoView({ block: "nearest" });
    });
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        if (i + 1 < inputs.length) inputs[i + 1].focus();
        else $("result").scrollIntoView({ block: "start" });
      }
    });
  });
  $("answers").addEventListener("submit", (event) => event.preventDefault());

  setUpSaves({
    answers: () => asRead(answers()), typed: answers, year: years.year,
    result: () => (last === null ? null : { answers: LABELS.map((label, i) => ({ label, text: last.answers[i] })),
                                            report: last.lines }),
  });
  years.showYear();
  update();
  return { inputs };
}
