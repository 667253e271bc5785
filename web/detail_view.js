// The 内訳 laid out by the page: the months' days, gross pay, fares and net
// income in a table, the gross estimate against 1,030,000 yen, and the
// year's lines with whom each binds and how far the gross estimate is from
// it, line for line as the console's --detail writes them, every word from
// console/texts.txt (texts.js, made by the build) or from the program itself
// (program.detail, whose figures are line_room()'s).
//
//   layOutDetail(element, numbers)  fills `element`; each element that
//   stands for a line of the saved result carries it in data-line
import {
  kDetailOpen, kDetailEra, kDetailClose, kDetailHeading, kDetailMonth, kDetailDays, kDetailTotal,
  kDetailGrossLeft, kDetailGrossOver, kDetailGrossLeftOldLine, kDetailGrossOverOldLine, kDetailCutShort1,
  kDetailCutShort2, kDetailLinesOpen, kDetailLinesHeading, kDetailYearUnknown, kDetailYearReviewed,
  kDetailYearReviewedWhy, kYen, kLineAtMost, kLineBelow, kBlank, kLineTagsOpen, kLineTagsClose, kLineTagsJoin,
  kLineLeft, kLineLeftDays, kLineOver, kLineExactly, kLineExactlyEnd, kDetailDaysNote, kDetailDaysNoteEnd,
  kDetailAllowanceNote, kDetailExpectedNote, kDetailWhoBinds, kDetailWhoGap, kTwoBlanks, kDetailTwentyHours,
  kDetailEmployerSize, kDetailEmployerSizeEnd, kDetailEmployerSizeOctober, kDetailEmployerSizeOctoberEnd,
  kDetailTwentyHoursWho, kDetailTwentyHoursWhat, kDetailResidentTax, kDetailResidentTaxNoLine,
} from "./texts.js";
import { alignColumns } from "./columns.js";
import { putText, element } from "./dom.js";

// A whole number as the 内訳 writes it, a comma every three digits.
const grouped = (n) => n.toLocaleString("en-US");

// The lines the console's 内訳 writes after the table, as the page shows
// them: the words of program.detail and texts.js, laid out as there.
export function lineHead(numbers, l) {
  const tags = l.binds.map((s) => numbers.situations[s].tag).join(kLineTagsJoin);
  return `${l.amount / 10000}${l.below ? kLineBelow : kLineAtMost}${l.purposeText}${kBlank}${kLineTagsOpen}${tags}` +
    kLineTagsClose;
}

export function lineDistance(l) {
  if (l.standing === "over") return `${grouped(l.over)}${kLineOver}`;
  if (l.standing === "onTheLine") return `${kLineExactly.trim()}${l.amount / 10000}${kLineExactlyEnd}`;
  const days = l.hasDays ? `${kLineLeftDays}${grouped(l.days)}${kDetailDays}` : kYen;
  return `${kLineLeft.trim()}${grouped(l.left)}${days}`;
}

export function notesAfterLines(numbers) {
  const notes = [];
  if (numbers.lines.some((l) => l.hasDays)) notes.push(`${kDetailDaysNote}${grouped(numbers.dayPay)}${kDetailDaysNoteEnd}`);
  if (numbers.lines.some((l) => l.countsAllowance)) notes.push(kDetailAllowanceNote, kDetailExpectedNote);
  notes.push(kDetailWhoBinds);
  const named = numbers.situations.map((s) => `${kLineTagsOpen}${s.tag}${kLineTagsClose}${s.name}`);
  for (let s = 0; s < named.length; s += 2) notes.push(`${kTwoBlanks}${named.slice(s, s + 2).join(kDetailWhoGap)}`);
  if (numbers.twentyHourMonths.length > 0 && numbers.employerSize > 0) {
    notes.push(`${kDetailTwentyHours}${numbers.twentyHourMonths.join(kLineTagsJoin)}${kDetailMonth}`);
    const october = numbers.employerSizeFromOctober !== numbers.employerSize
      ? `${kDetailEmployerSizeOctober}${numbers.employerSizeFromOctober}${kDetailEmployerSizeOctoberEnd}` : "";
    notes.push(`${kDetailEmployerSize}${numbers.employerSize}${kDetailEmployerSizeEnd}${october}${kDetailTwentyHoursWho}`,
               kDetailTwentyHoursWhat);
  }
  if (numbers.residentTaxMinimum) notes.push(kDetailResidentTax, kDetailResidentTaxNoLine);
  if (numbers.sourcesText !== "") notes.push(numbers.sourcesText);
  return notes;
}

const unbracket = (text) => text.trim().replace(/^〈|〉$/g, "");
// The heading's words: 月, 推定日数, 推定額面, 往復交通費, 純所得.
const COLUMNS = kDetailHeading.trim().split(/\s+/);

// The same, standing for a line of the saved result: that line, its text.
function lined(tag, text, className) {
  const e = element(tag, text, className);
  e.dataset.line = text;
  return e;
}

function detailTitle(numbers) {
  return unbracket(`${kDetailOpen}${numbers.year}${kDetailEra}${numbers.reiwa}${kDetailClose}`);
}

export function layOutDetail(box, numbers) {
  putText(box, "");
  const title = box.appendChild(lined("p", detailTitle(numbers), "detail-title"));
  const note = (text) => box.appendChild(lined("p", text, "note"));
  if (numbers.cutShortButComplete) [kDetailCutShort1, kDetailCutShort2].forEach(note);

  const wrap = element("div", undefined, "table-box");
  wrap.tabIndex = 0;
  wrap.setAttribute("role", "region");
  wrap.setAttribute("aria-label", title.textContent);
  const table = element("table", undefined, "detail-table");
  const head = element("tr");
  for (const c of COLUMNS) head.appendChild(Object.assign(element("th", c), { scope: "col" }));
  table.appendChild(element("thead")).appendChild(head);
  const body = table.appendChild(element("tbody"));
  // Each row's line for the saved result, its columns lined up there.
  const saved = [[head, COLUMNS]];
  const row = (label, m) => {
    const cells = [`${grouped(m.days)}${kDetailDays}`, ...[m.gross, m.fares, m.net].map((n) => grouped(n) + kYen)];
    const tr = element("tr");
    tr.appendChild(Object.assign(element("th", label), { scope: "row" }));
    // Where the table is laid out as rows of its own (too narrow for its
    // columns), each figure has its column's name beside it.
    cells.forEach((c, i) => {
      const td = tr.appendChild(element("td"));
      td.appendChild(element("span", c, "figure"));
      td.dataset.label = COLUMNS[i + 1];
    });
    saved.push([tr, [label, ...cells]]);
    body.appendChild(tr);
  };
  numbers.months.forEach((m, k) => row(`${k + 1}${kDetailMonth}`, m));
  row(kDetailTotal.trim(), numbers.total);
  alignColumns(saved.map(([, cells]) => cells)).forEach((line, i) => {
    saved[i][0].dataset.line = line;
  });
  wrap.appendChild(table);
  box.appendChild(wrap);

  const oldLine = numbers.year > numbers.annualLineLastYear;
  const within = numbers.withinAnnualLine;
  const gross = `${within ? (oldLine ? kDetailGrossLeftOldLine : kDetailGrossLeft) : oldLine ? kDetailGrossOverOldLine
    : kDetailGrossOver}：${grouped(within ? numbers.annualLineLeft : numbers.annualLineOver)}${kYen}`;
  box.appendChild(lined("p", gross, within ? "detail-gross" : "detail-gross over"));

  if (numbers.kind !== "held") {
    const why = numbers.kind === "toBeReviewed" ? kDetailYearReviewed : kDetailYearUnknown;
    note(unbracket(`${kDetailLinesOpen}${numbers.year}${why}`));
    if (numbers.kind === "toBeReviewed") note(kDetailYearReviewedWhy);
    return;
  }
  const linesTitle = unbracket(`${kDetailLinesOpen}${numbers.year}${kDetailLinesHeading}`);
  box.appendChild(lined("h3", linesTitle));
  const list = element("ul", undefined, "detail-lines");
  for (const l of numbers.lines) {
    const li = element("li", undefined, l.inside ? "inside" : "outside");
    li.dataset.amount = String(l.amount);
    for (const text of [lineHead(numbers, l), lineDistance(l)]) {
      li.appendChild(lined("span", text));
      li.appendChild(document.createTextNode(" "));
    }
    list.appendChild(li);
  }
  box.appendChild(list);
  for (const n of notesAfterLines(numbers)) note(n);
}
