// The page, the bundle's entry: the program loaded (program.js), the form
// of the fifteen answers (form.js) and the console view (console_view.js),
// one of them shown at a time. Everything the program says comes from the
// program itself; the labels are the dialogue's own questions, taken from
// console/texts.h by the build (texts.js).
import { loadProgram, fetchedWasm } from "./program.js";
import { setUpConsole } from "./console_view.js";
import { setUpForm } from "./form.js";
import { encodeShiftJis } from "./sjis.js";
import { $, setText, on, onClick, download } from "./dom.js";

// What the browser test reads.
// formBytes: the standard output of the form's last run, as bytes.
const state = { firstPromptMs: null, reads: 0, exitStatus: null, running: false, ready: false, formBytes: null, detail: null,
                encodeShiftJis: (text) => Array.from(encodeShiftJis(text)) };
window.torubaniku = state;

function setUpViews(form, consoleView) {
  // The form comes back where it was left (where the user was reading, not
  // at its top).
  let formScroll = 0;
  let shown = "form";
  const show = (which) => {
    const isConsole = which === "console";
    if (shown === "form" && isConsole) formScroll = window.scrollY;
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
    if (!isConsole && shown !== "form") window.scrollTo(0, formScroll);
    shown = which;
  };
  onClick("show-form", () => show("form"));
  onClick("show-console", () => show("console"));
  if (location.hash === "#console") show("console");
}

async function main() {
  // Without WebAssembly (turned off, as in an iPhone's Lockdown Mode) the
  // program cannot run at all.
  if (typeof WebAssembly !== "object") {
    setText("page-status", "このブラウザーでは、このプログラムを動かせません。WebAssembly が使えないためです" +
      "(iPhone のロックダウンモードなど)。");
    return;
  }
  let program;
  try {
    // The page's head has asked for the WebAssembly already
    // (window.torubanikuWasm; not in the one-file page, which holds it).
    const early = window.torubanikuWasm
      ? fetchedWasm(window.torubanikuWasm, () => fetch("torubaniku.wasm", { credentials: "same-origin" })) : null;
    program = await loadProgram(window.createTorubaniku, early ? early.options : {}, early ? early.failed : null);
  } catch (error) {
    // Browsers load no program file into a page opened from the disk.
    setText("page-status", location.protocol === "file:"
      ? "このページは、ファイルとして直接開くと動きません。1ファイル版の torubaniku.html を開くか、Web サーバーから開いて下さい。"
      : `ページの不具合で止まりました：${error}`);
    return;
  }
  const form = setUpForm(program, state);
  // The console view's elements, each named as its id (restart-yes:
  // restartYes), but the form.
  const el = { form: $("answer-form") };
  for (const id of "screen answer send hint interrupt restart replay save status notice restart-question restart-yes restart-no"
    .split(" ")) {
    el[id.replace(/-./g, (c) => c[1].toUpperCase())] = $(id);
  }
  const consoleView = setUpConsole(program, el, { state, download });
  setUpViews(form, consoleView);
  // The calculation is ready: the words that said it was getting ready go.
  setText("page-status", "");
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
  on(window, "load", () => {
    navigator.serviceWorker.register("sw.js").then((registration) => registration.update()).catch(() => {});
  });
}
