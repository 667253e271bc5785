// The form's fields as HTML, written into index.html by the build
// (make_site.py page), so that they can be typed into at the first paint,
// before any script has run: the fifteen fields labelled with the
// dialogue's own questions (texts.js, from console/texts.h), each with the
// element of its check, and the question of the user's situation once the
// program's texts hold its choices. Nothing here touches the DOM: the build
// runs it under node, and the page takes the same labels from here. `texts`
// is the module texts.js (import * as texts).
//
//   labels(texts)          the fifteen fields' labels, in the dialogue's order
//   fieldsMarkup(texts)    -> { basics, months }: the HTML inside the two
//                          fieldsets (#basics and #months), the months under
//                          the dialogue's note on a month without a transfer
//   situationMarkup(texts, choices) -> the question of the user's situation
//                          (kWebSituationQuestion) as a select (#situation)
//                          of choices [{ value, text }], the first chosen at
//                          first; "" for no choices
//   SITUATIONS             the choices the page offers today (none yet: the
//                          question is left out until the texts hold them)
import { BASICS, MONTHS, FIELDS, isMonth } from "./fields.js";

// A question of the dialogue without its brackets 《》 or 〈〉.
const unbracket = (text) => text.replace(/^[《〈]|[》〉]$/g, "");

export const labels = (texts) => [unbracket(texts.kPromptWage), unbracket(texts.kPromptHours),
                                  unbracket(texts.kPromptFare),
                                  ...Array.from({ length: MONTHS }, (_, i) => `${i + 1}${texts.kMonthTransfer}`)];

export const SITUATIONS = [];

const ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ESCAPES[c]);

// One field: field i (from 0) is read i + 1 of the dialogue.
function field(label, i) {
  const id = `a${i + 1}`;
  const hint = i + 1 < FIELDS ? "next" : "done";
  return `<div class="${isMonth(i) ? "field month" : "field"}"><label for="${id}">${escape(label)}</label>` +
    `<input id="${id}" type="text" inputmode="numeric" enterkeyhint="${hint}" maxlength="256" spellcheck="false" ` +
    `autocapitalize="off" aria-describedby="${id}-check"><p id="${id}-check" class="check" aria-live="polite"></p></div>`;
}

export function fieldsMarkup(texts) {
  const fields = labels(texts).map(field);
  const legend = `${unbracket(texts.kNoteZeroMonth)}(空欄も0として計算します)`;
  return {
    basics: `<legend class="visually-hidden">時給、勤務時間、交通費</legend>\n${fields.slice(0, BASICS).join("\n")}`,
    months: `<legend id="months-legend">${escape(legend)}</legend>\n${fields.slice(BASICS).join("\n")}`,
  };
}

export function situationMarkup(texts, choices) {
  if (choices.length === 0) return "";
  const options = choices.map((c, i) => `<option value="${escape(c.value)}"${i === 0 ? " selected" : ""}>` +
    `${escape(c.text)}</option>`);
  return `<div class="field situation"><label for="situation">${escape(texts.kWebSituationQuestion)}</label>` +
    `<select id="situation">${options.join("")}</select></div>`;
}
