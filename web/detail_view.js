// The 内訳 laid out by the page: the months' days, gross pay, fares and net
// income in a table, the gross estimate against 1,030,000 yen, and the
// year's lines, every word from console/texts.h (texts.js, made by the
// build) or from the program itself (program.detail).
//
//   layOutDetail(element, numbers)  fills `element`; each element that
//   stands for a line of the saved result carries it in data-line
import {
  kDetailOpen, kDetailEra, kDetailClose, kDetailHeading, kDetailMonth, kDetailDays, kDetailTotal,
  kDetailGrossLeft, kDetailGrossOver, kDetailLinesOpen, kDetailLinesHeading, kYen, kLineAtMost, kLineBelow,
  kLineInside, kLineInsideEnd, kLineOutside, kLineOutsideEnd, kDetailAllowanceNote,
} from "./texts.js";
import { alignColumns } from "./columns.js";
import { withSeparators } from "./report_rows.js";

const unbracket = (text) => text.trim().replace(/^〈|〉$/g, "");
// The heading's words: 月, 推定日数, 推定額面, 往復交通費, 純所得.
const COLUMNS = kDetailHeading.trim().split(/\s+/);

function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

function detailTitle(numbers) {
  return unbracket(`${kDetailOpen}${numbers.year}${kDetailEra}${numbers.reiwa}${kDetailClose}`);
}

export function layOutDetail(box, numbers) {
  box.textContent = "";
  const title = element("p", detailTitle(numbers), "detail-title");
  title.dataset.line = title.textContent;
  box.appendChild(title);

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
    const cells = [`${m.days}${kDetailDays}`, `${m.gross}${kYen}`, `${m.fares}${kYen}`, `${m.net}${kYen}`];
    const tr = element("tr");
    tr.appendChild(Object.assign(element("th", label), { scope: "row" }));
    // Where the table is laid out as rows of its own (too narrow for its
    // columns), each figure has its column's name beside it.
    cells.forEach((c, i) => {
      const td = tr.appendChild(element("td"));
      td.appendChild(element("span", withSeparators(c), "figure"));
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

  const gross = numbers.withinAnnualLine
    ? `${kDetailGrossLeft}：${numbers.annualLineLeft}${kYen}` : `${kDetailGrossOver}：${numbers.annualLineOver}${kYen}`;
  const grossLine = element("p", withSeparators(gross), numbers.withinAnnualLine ? "detail-gross" : "detail-gross over");
  grossLine.dataset.line = gross;
  box.appendChild(grossLine);

  const linesTitle = unbracket(`${kDetailLinesOpen}${numbers.year}${kDetailLinesHeading}`);
  const h = element("h3", linesTitle);
  h.dataset.line = linesTitle;
  box.appendChild(h);
  const list = element("ul", undefined, "detail-lines");
  for (const l of numbers.lines) {
    const where = l.inside ? `${kLineInside.trim()}${l.room}${kLineInsideEnd}` : `${kLineOutside.trim()}${l.excess}${kLineOutsideEnd}`;
    const text = `${l.purposeText}：${l.amount}${l.below ? kLineBelow : kLineAtMost} ${where}`;
    const li = element("li", withSeparators(text), l.inside ? "inside" : "outside");
    li.dataset.line = text;
    list.appendChild(li);
  }
  box.appendChild(list);
  const notes = [];
  if (numbers.lines.some((l) => l.countsAllowance)) notes.push(kDetailAllowanceNote);
  if (numbers.sourcesText !== "") notes.push(numbers.sourcesText);
  for (const n of notes) {
    const p = element("p", n, "note");
    p.dataset.line = n;
    box.appendChild(p);
  }
}
