// The form's result: the program's report lines byte for byte, and under
// them the 内訳 of the answers as the program read them (detail_view.js),
// against the lines of the year chosen on the page, with its picture
// (chart.js), drawn again when its width or the text size changes.
//
//   setUpResult(program, state, onYear) -> { clear, showReport, showDetail, followYear }
//     onYear()                 called when another year is chosen
//     followYear(year)         the 内訳 against the lines of the answers'
//                              year (where the program holds them, else the
//                              nearest it holds)
//     clear()                  hides the 内訳 and the months taken as 0
//     showReport(lines)        the report's lines (none: the box hidden),
//                              laid out in rows of label and figure
//                              (report_rows.js); the bytes themselves are
//                              the console view's
//     showDetail(read, empty)  read: the fifteen values as read; empty: for
//                              each month, whether it was left empty
import { reportRows } from "./report_rows.js";
import { kWebReportCaption } from "./texts.js";
import { layOutDetail } from "./detail_view.js";
import { drawYear } from "./chart.js";
import { BASICS } from "./fields.js";
import { $ } from "./dom.js";

function showReport(lines) {
  const box = $("report");
  box.textContent = "";
  const caption = box.appendChild(document.createElement("p"));
  caption.id = "report-caption";
  caption.className = "report-caption";
  caption.textContent = kWebReportCaption;
  for (const row of reportRows(lines)) {
    const div = document.createElement("div");
    div.dataset.line = row.line;
    if (row.text !== undefined) {
      div.className = row.stop ? "line stop" : "line words";
      div.textContent = row.text;
    } else {
      div.className = "line figure-row";
      const label = div.appendChild(document.createElement("span"));
      label.className = "label";
      label.textContent = row.label;
      const figure = div.appendChild(document.createElement("span"));
      figure.className = "figure";
      figure.textContent = row.figure;
    }
    box.appendChild(div);
  }
  box.hidden = lines.length === 0;
}

function drawChart({ numbers, empty }) {
  const box = $("chart");
  const em = parseFloat(getComputedStyle(box).fontSize) || 16;
  const width = Math.floor(box.clientWidth) || 320;
  const gross = numbers.total.gross;
  const annualLine = numbers.withinAnnualLine ? gross + numbers.annualLineLeft : gross - numbers.annualLineOver;
  const lines = [{ amount: annualLine, label: "結果と内訳がくらべる線", main: true },
                 ...numbers.lines.map((l) => ({ amount: l.amount, label: l.purposeText }))];
  // The whole picture on one screen: as high as the window at most.
  const maxHeight = window.innerHeight || document.documentElement.clientHeight || Infinity;
  const drawn = drawYear({ gross: numbers.months.map((m) => m.gross), takenAsZero: empty, lines },
                         { width, em, maxHeight, id: "chart-svg" });
  box.innerHTML = drawn.svg;
  $("chart-numbers").innerHTML = drawn.table;
}

// The 内訳's year: chosen on the page; at first this calendar year where
// the program holds its lines, else the latest it holds.
function setUpYearChoice({ first, latest }, onChange) {
  const thisYear = new Date().getFullYear();
  const choice = $("detail-year");
  for (let y = latest; y >= first; --y) {
    const option = document.createElement("option");
    option.value = String(y);
    option.textContent = `${y}年`;
    choice.appendChild(option);
  }
  const follow = (year) => {
    choice.value = String(Math.min(Math.max(year, first), latest));
  };
  follow(thisYear >= first && thisYear <= latest ? thisYear : latest);
  choice.addEventListener("change", onChange);
  return { year: () => Number(choice.value), follow };
}

export function setUpResult(program, state, onYear) {
  const { year: detailYear, follow: followYear } = setUpYearChoice(program.lawYears, onYear);

  let pictured = null;  // { numbers, empty } of the picture shown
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
    $("detail").hidden = true;
    state.detail = null;
    $("zero-months").textContent = "";
  }

  function showDetail(read, empty) {
    const numbers = program.detail({ wage: read[0], hours: read[1], fare: read[2], transfers: read.slice(BASICS) },
                                   detailYear());
    state.detail = numbers;
    if (numbers.complete) {
      layOutDetail($("detail-body"), numbers);
      $("detail").hidden = false;
      pictured = { numbers, empty };
      showChart();
    }
    const zero = empty.flatMap((isEmpty, k) => (isEmpty ? [`${k + 1}月`] : []));
    if (zero.length > 0) $("zero-months").textContent = `空欄の月(${zero.join("、")})は0として計算しました。`;
  }

  return { clear, showReport, showDetail, followYear };
}
