// The form's fields as HTML, written into index.html by the build
// (make_site.py page), so that they can be typed into at the first paint,
// before any script has run: the fifteen fields with the page's own short
// labels (texts.js, list web of console/texts.txt), each with the element of
// its check, the note on typing them, and the question of the user's
// situation. Nothing here touches the DOM: the build runs it under node,
// and the page takes the same labels from here. `texts` is the module
// texts.js (import * as texts), or an object of the texts used.
//
//   labels(texts)          the fifteen fields' labels, in the dialogue's
//                          order, with their units (kWebWageLabel...); the
//                          saved result names the answers by them
//   fieldsMarkup(texts)    -> { basics, note, months }: the HTML inside the
//                          two fieldsets (#basics and #months), the wage's
//                          label with its example (kWebWageExample), the
//                          months under their legend (kWebMonthsLegend); note
//                          the words of #form-note between them
//   situationMarkup(texts, choices) -> the question of the user's situation
//                          (kWebSituationQuestion) as a select (#situation)
//                          of choices [{ value, text }], the first chosen at
//                          first; "" for no choices
import { BASICS, MONTHS, FIELDS, isMonth } from "./fields.js";

export const labels = (texts) => [texts.kWebWageLabel, texts.kWebHoursLabel, texts.kWebFareLabel,
                                  ...Array.from({ length: MONTHS },
                                                (_, i) => texts.kWebMonthLabel.replace("{month}", String(i + 1)))];

const ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ESCAPES[c]);

// One field: field i (from 0) is read i + 1 of the dialogue; example, if
// any, follows its label. A value of one word is written unquoted, as HTML
// allows: fifteen fields of a dozen attributes each, 300 bytes of the page.
function field(label, i, example) {
  const id = `a${i + 1}`;
  const hint = i + 1 < FIELDS ? "next" : "done";
  const shown = example ? `${escape(label)} <span class="example">${escape(example)}</span>` : escape(label);
  return `<div class=${isMonth(i) ? '"field month"' : "field"}><label for=${id}>${shown}</label>` +
    `<input id=${id} inputmode=numeric enterkeyhint=${hint} maxlength=256 spellcheck=false ` +
    `autocapitalize=off aria-describedby=${id}-check><p id=${id}-check class=check aria-live=polite></p></div>`;
}

// Stryker disable next-line StringLiteral: equivalent, each field is a block of its own, laid out the same with or without a line between
const lines = (list) => list.join("\n");

export function fieldsMarkup(texts) {
  const examples = [texts.kWebWageExample];
  const fields = labels(texts).map((label, i) => field(label, i, examples[i]));
  // The console's note on what it cannot take, without its brackets.
  const note = `${texts.kWebDigitsNote}${texts.kTitleNote.replace(/^\(|\)$/g, "")}。`;
  return {
    basics: `<legend class="visually-hidden">時給、勤務時間、交通費</legend>\n${lines(fields.slice(0, BASICS))}`,
    note: escape(note),
    months: `<legend id="months-legend">${escape(texts.kWebMonthsLegend)}</legend>\n${lines(fields.slice(BASICS))}`,
  };
}

export function situationMarkup(texts, choices) {
  if (choices.length === 0) return "";
  const options = choices.map((c, i) => `<option value="${escape(c.value)}"${i === 0 ? " selected" : ""}>` +
    `${escape(c.text)}</option>`);
  return `<div class="field situation"><label for="situation">${escape(texts.kWebSituationQuestion)}</label>` +
    `<select id="situation">${options.join("")}</select></div>`;
}
