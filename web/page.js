// The page: the form of the fifteen answers with the result under it, the
// answers kept on the device, the saves, and the console view. Everything
// the program says comes from the program itself (program.js); the labels
// are the dialogue's own questions, taken from console/texts.h by the build
// (texts.js).
import { loadProgram, isStopLine } from "./program.js";
import { setUpConsole } from "./console_view.js";
import { checkAnswer, fieldOfStop, stopMessage } from "./checks.js";
import { openStore } from "./store.js";
import { answersFile, resultFile, nothingToSave } from "./saves.js";
import { decodeShiftJis, encodeShiftJis } from "./sjis.js";
import { kPromptWage, kPromptHours, kPromptFare, kMonthTransfer } from "./texts.js";
import { labels } from "./form_markup.js";
import { putBack, yearLine } from "./kept.js";
import { layOutDetail } from "./detail_view.js";
import { drawYear } from "./chart.js";

const $ = (id) => document.getElementById(id);
// The fields' labels, as the build wrote them into the page.
const LABELS = labels({ kPromptWage, kPromptHours, kPromptFare, kMonthTransfer });

// What the browser test reads.
// formBytes: the standard output of the form's last run, as bytes.
const state = { firstPromptMs: null, reads: 0, exitStatus: null, running: false, ready: false, formBytes: null, detail: null,
                encodeShiftJis: (text) => Array.from(encodeShiftJis(text)) };
window.torubaniku = state;

function download(bytes, type, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The storage of this browser, or null where even asking for it fails.
function localStorageOrNull() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

const STORAGE_WORDS = {
  unavailable: "このブラウザーでは答えを保存できません(プライベートウィンドウなど)。画面の答えは、このページを閉じるまで残ります。残すには「答えのファイルを保存」を使って下さい。",
  unreadable: "このブラウザーに前から残っている答えは、このページでは読めない形でした(別の版のページが残したものなど)。消さずにそのままにしてあるので、新しい答えは保存されません。画面の答えは、このページを閉じるまで残ります。消してよければ「保存した答えを消す」を押して下さい。",
  full: "ブラウザーの保存場所がいっぱいで、答えを保存できませんでした。画面の答えはそのままです。残すには「答えのファイルを保存」を使って下さい。",
};

// The fields, written into the page by the build (form_markup.js).
const fieldsOfPage = () => LABELS.map((_, i) => $(`a${i + 1}`));

function setUpForm(program) {
  const inputs = fieldsOfPage();
  const store = openStore(localStorageOrNull());
  const thisYear = new Date().getFullYear();
  // What the script inside the page found and put back before the program
  // arrived (kept_inline.js); what was typed since is in the fields, and
  // stays as it is.
  const kept = window.torubanikuKept || putBack(inputs, localStorageOrNull(), thisYear);
  if (kept.stop) kept.stop();
  let year = kept.year;
  let last = null;  // { answers, lines } of the last result shown

  $("storage-note").textContent = "記入した答えは、このブラウザーの中だけに、この端末だけに保存されます。どこにも送られません。" +
    "この端末でこのブラウザーを使う人は誰でも見られます。消すには「保存した答えを消す」を押すか、ブラウザーでこのサイトのデータを消して下さい。";

  const answers = () => inputs.map((i) => i.value);
  // The answers as they are handed to the program: a blank one as 0.
  const asRead = (list) => list.map((t) => (t.trim() === "" ? "0" : t));
  const setAnswers = (list) => inputs.forEach((input, i) => {
    input.value = list[i] ?? "";
  });
  const showYear = () => {
    $("year-line").textContent = yearLine(year);
  };

  function storageSaid(result) {
    $("storage-status").textContent = result.ok ? "" : STORAGE_WORDS[result.reason];
  }

  function save() {
    storageSaid(store.save(year, answers()));
  }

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
    $("detail").hidden = true;
    state.detail = null;
    $("zero-months").textContent = "";
    last = null;
    state.formBytes = null;
    if (checks.some((c) => c.state === "stop")) {
      note.textContent = "印のついた答えを直すと、結果が出ます。";
      showReport([]);
      return;
    }
    if (checks.slice(0, 3).some((c) => c.state === "empty")) {
      note.textContent = "時給、1日の勤務時間、交通費(片道)を記入すると、ここに結果が出ます。";
      showReport([]);
      return;
    }
    const runAnswers = asRead(typed);
    const run = program.run(runAnswers);
    state.formBytes = Array.from(run.bytes);
    const from = run.asked.length > 0 ? run.asked[run.asked.length - 1] : 0;
    const lines = decodeShiftJis(run.bytes.subarray(from)).split("\r\n").slice(0, -1);
    showReport(lines);
    last = { answers: runAnswers, lines };
    if (run.stop !== null) {
      const field = fieldOfStop(run.stop);
      const message = stopMessage(run.stop);
      note.textContent = message;
      if (field >= 0) {
        const check = $(`a${field + 1}-check`);
        check.textContent = message;
        check.className = "check stop";
        inputs[field].setAttribute("aria-invalid", "true");
      }
      return;
    }
    note.textContent = "プログラムの結果です(毎月の純所得、合計、103万円までの残り)。";
    const emptyMonths = typed.slice(3).map((t) => t.trim() === "");
    showDetail(checks, emptyMonths);
    const zero = emptyMonths.flatMap((empty, k) => (empty ? [`${k + 1}月`] : []));
    if (zero.length > 0) $("zero-months").textContent = `空欄の月(${zero.join("、")})は0として計算しました。`;
  }

  // The 内訳's year: chosen on the page; at first this calendar year where
  // the program holds its lines, else the latest it holds.
  const { first, latest } = program.lawYears;
  let detailYear = thisYear >= first && thisYear <= latest ? thisYear : latest;
  const yearChoice = $("detail-year");
  for (let y = latest; y >= first; --y) {
    const option = document.createElement("option");
    option.value = String(y);
    option.textContent = `${y}年`;
    yearChoice.appendChild(option);
  }
  yearChoice.value = String(detailYear);
  yearChoice.addEventListener("change", () => {
    detailYear = Number(yearChoice.value);
    update();
  });

  // The picture of the year under the 内訳, from its numbers, drawn again
  // when its width or the text size changes.
  let pictured = null;
  function showChart() {
    if (pictured === null) return;
    const { numbers, empty } = pictured;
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

  // The 内訳 of the answers as the program read them, and its picture.
  function showDetail(checks, empty) {
    const read = checks.map((c) => c.value ?? 0);
    const numbers = program.detail({ wage: read[0], hours: read[1], fare: read[2], transfers: read.slice(3) }, detailYear);
    state.detail = numbers;
    if (!numbers.complete) return;
    layOutDetail($("detail-body"), numbers);
    $("detail").hidden = false;
    pictured = { numbers, empty };
    showChart();
  }

  inputs.forEach((input, i) => {
    input.addEventListener("input", () => {
      update();
      save();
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

  // The year: this calendar year's answers, or the latest kept; on the first
  // visit in a later year, the question whether to start it.
  const loaded = kept.loaded;
  if (loaded.ok) {
    if (kept.ask) {
      $("year-question-text").textContent = `${thisYear}年になりました。${thisYear}年の記入をはじめますか？${year}年の答えは、消すまで残ります。`;
      $("start-year").textContent = `${thisYear}年をはじめる`;
      $("keep-year").textContent = `${year}年の答えを見る`;
      $("year-question").hidden = false;
    }
  } else {
    storageSaid(loaded);
  }
  $("start-year").addEventListener("click", () => {
    year = thisYear;
    setAnswers([]);
    $("year-question").hidden = true;
    showYear();
    update();
    save();
    inputs[0].focus();
  });
  $("keep-year").addEventListener("click", () => {
    storageSaid(store.decline(thisYear));
    $("year-question").hidden = true;
    inputs[0].focus();
  });

  $("erase").addEventListener("click", () => {
    $("erase-question").hidden = false;
    $("erase-no").focus();
  });
  $("erase-no").addEventListener("click", () => {
    $("erase-question").hidden = true;
    $("erase").focus();
  });
  $("erase-yes").addEventListener("click", () => {
    const result = store.erase();
    $("erase-question").hidden = true;
    if (!result.ok) {
      storageSaid(result);
      return;
    }
    year = thisYear;
    setAnswers([]);
    showYear();
    update();
    $("storage-status").textContent = "保存した答えを消しました。";
    inputs[0].focus();
  });

  $("save-answers").addEventListener("click", () => {
    if (nothingToSave(answers())) {
      $("save-note").textContent = "まだ何も記入されていないので、保存するものがありません。";
      return;
    }
    $("save-note").textContent = "";
    download(answersFile(asRead(answers())), "text/plain;charset=Shift_JIS", `torubaniku-answers-${year}.txt`);
  });
  $("save-result").addEventListener("click", () => {
    if (last === null) {
      $("save-note").textContent = "まだ結果がないので、保存するものがありません。時給、1日の勤務時間、交通費(片道)を記入すると結果が出ます。";
      return;
    }
    $("save-note").textContent = "";
    const detail = $("detail").hidden ? [] : Array.from(document.querySelectorAll("#detail-body [data-line]"),
                                                        (e) => e.dataset.line);
    download(resultFile({
      title: `トルバニク ${year}年の結果`,
      answers: LABELS.map((label, i) => ({ label, text: last.answers[i] })),
      report: last.lines, detail,
    }), "text/plain;charset=utf-8", `torubaniku-result-${year}.txt`);
  });

  showYear();
  update();
  return { inputs };
}

function setUpViews(form, consoleView) {
  const show = (which) => {
    const isConsole = which === "console";
    $("form-view").hidden = isConsole;
    $("console-view").hidden = !isConsole;
    $("show-form").setAttribute("aria-pressed", String(!isConsole));
    $("show-console").setAttribute("aria-pressed", String(isConsole));
    if (isConsole) {
      if (!consoleView.started()) consoleView.begin();
      $("answer").focus();
    } else {
      form.inputs[0].focus({ preventScroll: true });
    }
  };
  $("show-form").addEventListener("click", () => show("form"));
  $("show-console").addEventListener("click", () => show("console"));
  if (location.hash === "#console") show("console");
}

async function main() {
  // Without WebAssembly (turned off, as in an iPhone's Lockdown Mode) the
  // program cannot run at all.
  if (typeof WebAssembly !== "object") {
    $("page-status").textContent = "このブラウザーでは、このプログラムを動かせません。WebAssembly が使えないためです" +
      "(iPhone のロックダウンモードなど)。";
    return;
  }
  let program;
  try {
    program = await loadProgram(window.createTorubaniku);
  } catch (error) {
    // Browsers load no program file into a page opened from the disk.
    $("page-status").textContent = location.protocol === "file:"
      ? "このページは、ファイルとして直接開くと動きません。1ファイル版の torubaniku.html を開くか、Web サーバーから開いて下さい。"
      : `ページの不具合で止まりました：${error}`;
    return;
  }
  const form = setUpForm(program);
  const consoleView = setUpConsole(program, {
    screen: $("screen"), form: $("answer-form"), answer: $("answer"), send: $("send"), hint: $("hint"),
    interrupt: $("interrupt"), restart: $("restart"), replay: $("replay"), save: $("save"),
    status: $("status"), notice: $("notice"), restartQuestion: $("restart-question"),
    restartYes: $("restart-yes"), restartNo: $("restart-no"),
  }, { state, download });
  setUpViews(form, consoleView);
  // The calculation is ready: the words that said it was getting ready go.
  $("page-status").textContent = "";
  state.ready = true;
  requestAnimationFrame(() => {
    state.firstPromptMs = performance.now();
  });
}

main();

// Kept for use without the network, when served over HTTPS (or from this
// machine), once the page has loaded. A page opened from the disk has
// nothing to keep. Each visit asks for the worker again, so that a new
// build is found (and takes over once the pages of the old one are closed).
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").then((registration) => registration.update()).catch(() => {});
  });
}
