// The form's result: above all the headline of the line that binds first
// (your_line_view.js), then the program's report, laid out in rows of label
// and figure (report_rows.js; the bytes themselves are the console view's),
// and under them the 内訳 of the answers as the program read them
// (detail_view.js), with its picture (chart.js), drawn again when its width
// or the text size changes. Every one of them is against the lines of the
// answers' own year, never the device's.
//
//   setUpResult(program, state, { year, yourLine }) -> { clear, showReport, showDetail }
//     year()                   the calendar year of the answers shown
//     yourLine                 setUpYourLine()'s view
//     clear()                  hides the headline, the 内訳 and the months
//                              taken as 0
//     showReport(lines)        the report's lines (none: the box hidden),
//                              under their caption (kWebReportNote)
//     showDetail(read, empty)  -> the 内訳's numbers (program.detail)
//                              read: the fifteen values as read; empty: for
//                              each month, whether it was left empty
import { reportRows } from "./report_rows.js";
import { kWebReportNote, kWebOldLine } from "./texts.js";
import { layOutDetail } from "./detail_view.js";
import { drawYear } from "./chart.js";
import { BASICS, monthOf } from "./fields.js";
import { $, putText, setText, element } from "./dom.js";
import { comparedYear } from "./your_line.js";

function showReport(lines) {
  const box = $("report");
  putText(box, "");
  box.appendChild(element("p", kWebReportNote, "report-caption")).id = "report-caption";
  for (const row of reportRows(lines)) {
    const div = element("div");
    div.dataset.line = row.line;
    if (row.text !== undefined) {
      div.className = row.stop ? "line stop" : "line words";
      putText(div, row.text);
    } else {
      div.className = "line figure-row";
      div.append(element("span", row.label, "label"), element("span", row.figure, "figure"));
    }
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
  // The whole picture on one screen: as high as the window at most.
  const maxHeight = window.innerHeight || document.documentElement.clientHeight || Infinity;
  const drawn = drawYear({ gross: numbers.months.map((m) => m.gross), takenAsZero: empty, lines },
                         { width, em, maxHeight, id: "chart-svg" });
  box.innerHTML = drawn.svg;
  $("chart-numbers").innerHTML = drawn.table;
}

export function setUpResult(program, state, { year, yourLine }) {
  let pictured = null;  // { numbers, empty, binding } of the picture shown
  const showChart = () => {
    if (pictured !== null) drawChart(pictured);
  };
  if (typeof ResizeObserver === "function") {
    // Drawn again in the next frame, not in the observer's own call: a
    // picture of a new height, drawn there, changes what is observed while
    // the observer is still delivering (WebKit then reports a loop).
    let seen = "";
    let pending = false;
    const redraw = () => {
      pending = false;
      const now = `${$("chart").clientWidth} ${getComputedStyle($("chart")).fontSize} ${window.innerHeight}`;
      if (now !== seen && !$("detail").hidden) {
        seen = now;
        showChart();
      }
    };
    const watch = new ResizeObserver(() => {
      if (!pending) {
        pending = true;
        requestAnimationFrame(redraw);
      }
    });
    watch.observe($("chart"));
    watch.observe($("detail-title"));
  }

  function clear() {
    yourLine.clear();
    $("detail").hidden = true;
    state.detail = null;
    setText("zero-months", "");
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
    if (zero.length > 0) setText("zero-months", `空欄の月(${zero.join("、")})は0として計算しました。`);
    return numbers;
  }

  return { clear, showReport, showDetail };
}
