// The form's result: the program's report lines byte for byte, and under
// them the 内訳 of the answers as the program read them (detail_view.js),
// against the lines of the year chosen on the page, with its picture
// (chart.js), drawn again when its width or the text size changes.
//
//   setUpResult(program, state, onYear) -> { clear, showReport, showDetail }
//     onYear()                 called when another year is chosen
//     clear()                  hides the 内訳 and the months taken as 0
//     showReport(lines)        the report's lines (none: the box hidden)
//     showDetail(read, empty)  read: the fifteen values as read; empty: for
//                              each month, whether it was left empty
import { isStopLine } from "./program.js";
import { layOutDetail } from "./detail_view.js";
import { drawYear } from "./chart.js";
import { BASICS } from "./fields.js";
import { $ } from "./dom.js";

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

function drawChart({ numbers, empty }) {
  const box = $("chart");
  const em = parseFloat(getComputedStyle(box).fontSize) || 16;
  const width = Math.floor(box.clientWidth) || 320;
  const gross = numbers.total.gross;
  const annualLine = numbers.withinAnnualLine ? gross + numbers.annualLineLeft : gross - numbers.annualLineOver;
  const lines = [{ amount: annualLine, label: "結果と内訳がくらべる線", main: true },
                 ...numbers.lines.map((l) => ({ amount: l.amount, label: l.purposeText }))];
  const drawn = drawYear({ gross: numbers.months.map((m) => m.gross), takenAsZero: empty, lines },
                         { width, em, id: "chart-svg" });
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
  choice.value = String(thisYear >= first && thisYear <= latest ? thisYear : latest);
  choice.addEventListener("change", onChange);
  return () => Number(choice.value);
}

export function setUpResult(program, state, onYear) {
  const detailYear = setUpYearChoice(program.lawYears, onYear);

  let pictured = null;  // { numbers, empty } of the picture shown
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

  return { clear, showReport, showDetail };
}
