// The form's result: above all the headline of the line that binds first
// (your_line_view.js), the program's report lines byte for byte, and under
// them the 内訳 of the answers as the program read them (detail_view.js),
// with its picture (chart.js), drawn again when its width or the text size
// changes. Every one of them is against the lines of the answers' own year,
// never the device's.
//
//   setUpResult(program, state, { year, yourLine }) -> { clear, showReport, showDetail }
//     year()                   the calendar year of the answers shown
//     yourLine                 setUpYourLine()'s view
//     clear()                  hides the headline, the 内訳 and the months
//                              taken as 0
//     showReport(lines)        the report's lines (none: the box hidden)
//     showDetail(read, empty)  -> the 内訳's numbers (program.detail)
//                              read: the fifteen values as read; empty: for
//                              each month, whether it was left empty
import { isStopLine } from "./program.js";
import { layOutDetail } from "./detail_view.js";
import { drawYear } from "./chart.js";
import { BASICS, monthOf } from "./fields.js";
import { $ } from "./dom.js";
import { comparedYear } from "./your_line.js";
import { kWebOldLine } from "./texts.js";

function showReport(lines) {
  const box = $("report");
  box.textContent = "";
  for (const text of lines) {
    const div = document.createElement("div");
    div.className = isStopLine(text) ? "line stop" : "line table";
    div.textContent = text;
    box.appendChild(div);
  }
  box.hidden = lines.length === 0;
}

// The lines drawn: the year's, the one that binds (`binding`, an index of
// numbers.lines, or -1) in red; after the years of 1,030,000 yen, that line
// too, grey, named as the line through 2024.
export function chartLines(numbers, binding) {
  if (numbers.kind !== "held") return [];
  const lines = numbers.lines.map((l, i) => ({ amount: l.amount, label: l.purposeText, main: i === binding }));
  if (numbers.year > numbers.annualLineLastYear) {
    const gross = numbers.total.gross;
    const annualLine = numbers.withinAnnualLine ? gross + numbers.annualLineLeft : gross - numbers.annualLineOver;
    lines.unshift({ amount: annualLine, label: kWebOldLine, old: true });
  }
  return lines;
}

function drawChart({ numbers, empty, binding }) {
  const box = $("chart");
  const em = parseFloat(getComputedStyle(box).fontSize) || 16;
  const width = Math.floor(box.clientWidth) || 320;
  const lines = chartLines(numbers, binding);
  const drawn = drawYear({ gross: numbers.months.map((m) => m.gross), takenAsZero: empty, lines },
                         { width, em, id: "chart-svg" });
  box.innerHTML = drawn.svg;
  $("chart-numbers").innerHTML = drawn.table;
}

export function setUpResult(program, state, { year, yourLine }) {
  let pictured = null;  // { numbers, empty, binding } of the picture shown
  const showChart = () => {
    if (pictured !== null) drawChart(pictured);
  };
  if (typeof ResizeObserver === "function") {
    let seen = "";
    const watch = new ResizeObserver(() => {
      const now = `${$("chart").clientWidth} ${getComputedStyle($("chart")).fontSize}`;
      if (now !== seen && !$("detail").hidden) {
        seen = now;
        showChart();
      }
    });
    watch.observe($("chart"));
    watch.observe($("detail-title"));
  }

  function clear() {
    yourLine.clear();
    $("detail").hidden = true;
    state.detail = null;
    $("zero-months").textContent = "";
  }

  function showDetail(read, empty) {
    const blankMonths = empty.flatMap((isEmpty, k) => (isEmpty ? [monthOf(BASICS + k)] : []));
    const numbers = program.detail({ wage: read[0], hours: read[1], fare: read[2], transfers: read.slice(BASICS) },
                                   year(), { blankMonths });
    state.detail = numbers;
    if (numbers.complete) {
      const compared = comparedYear(numbers.year, numbers.kind);
      const shown = yourLine.show(compared.held ? numbers : null, compared);
      layOutDetail($("detail-body"), numbers);
      $("detail").hidden = false;
      pictured = { numbers, empty, binding: shown ? shown.binding : -1 };
      showChart();
    }
    const zero = empty.flatMap((isEmpty, k) => (isEmpty ? [`${k + 1}月`] : []));
    if (zero.length > 0) $("zero-months").textContent = `空欄の月(${zero.join("、")})は0として計算しました。`;
    return numbers;
  }

  return { clear, showReport, showDetail };
}
