// The page as the program's console: shows each record the moment it is
// written (Shift_JIS decoded, CR LF as line ends), echoes each answer after
// its prompt, turns the typed line into code page 932 bytes for the read,
// and offers Ctrl-C, start again and saving the output as its exact bytes.
"use strict";

// Code page 932 bytes of a typed line. Browsers decode Shift_JIS but cannot
// encode it, so the table is built once from the decoder: every byte pair
// that decodes to one character. Where two pairs decode to the same
// character the first wins, leaving out the pairs from 0xED40 to 0xEEFC
// (duplicates of the extension characters at 0xFA40 and on), as the
// standard encoder does. A character with no bytes becomes "?".
const shiftJis = (() => {
  let table = null;

  function lead_bytes() {
    const leads = [];
    for (let b = 0x81; b <= 0x9f; ++b) leads.push(b);
    for (let b = 0xe0; b <= 0xfc; ++b) leads.push(b);
    return leads;
  }

  function build() {
    const map = new Map();
    const decoder = new TextDecoder("shift_jis");
    // Half-width katakana, one byte each.
    const kana = decoder.decode(Uint8Array.from({ length: 63 }, (_, i) => 0xa1 + i));
    for (let i = 0; i < 63; ++i) map.set(kana.codePointAt(i), [0xa1 + i]);
    const trails = [];
    for (let b = 0x40; b <= 0xfc; ++b) if (b !== 0x7f) trails.push(b);
    for (const lead of lead_bytes()) {
      // Each pair followed by a line feed: a pair that decodes to one
      // character gives a piece of one character between line feeds.
      const bytes = [];
      for (const trail of trails) bytes.push(lead, trail, 0x0a);
      const pieces = decoder.decode(Uint8Array.from(bytes)).split("\n");
      trails.forEach((trail, i) => {
        const piece = pieces[i];
        if (piece.length !== 1 || piece === "\ufffd") return;
        const pair = (lead << 8) | trail;
        if (pair >= 0xed40 && pair <= 0xeefc) return;
        const cp = piece.codePointAt(0);
        if (!map.has(cp)) map.set(cp, [lead, trail]);
      });
    }
    return map;
  }

  function encode(text) {
    if (table === null) table = build();
    const out = [];
    for (const ch of text) {
      const cp = ch.codePointAt(0);
      if (cp < 0x80) {
        out.push(cp);
      } else {
        const bytes = table.get(cp);
        if (bytes === undefined) out.push(0x3f);
        else out.push(...bytes);
      }
    }
    return Uint8Array.from(out);
  }

  return { encode };
})();

// Whether the program passes over this line when it reads a number: a line
// whose first 256 bytes are blanks and tabs only gives no answer, and the
// same read takes the next line.
function passedOver(text) {
  return shiftJis.encode(text).subarray(0, 256).every((b) => b === 0x20 || b === 0x09);
}

// How a stopped run can be taken up again in a new run, from what the page
// saw of it: the program's lines and the lines sent, in order. Each prompt
// is followed by one read, which takes the first line not passed over. The
// stop's code and detail name the answer to correct:
//   IO-07, IO-11, IO-37  the answer that the stopped read took;
//   UV-05 A, B or C      the wage, the hours or the fare;
//   UV-05 Z(K)           month K's transfer;
//   KO-05                none: every answer read is sent again.
// Returns null for any other end, else { code, month, before, correct,
// after }: the lines to send first, the answer to put in the field (null
// for KO-05) and the lines to send after it is sent.
function replayPlan(programLines, sent) {
  const stop = programLines.find((line) => line.startsWith("*ERR* "));
  const match = stop && /^\*ERR\* ([A-Z]{2}-\d\d) (?:.*: (A|B|C|Z\((\d+)\))$)?/.exec(stop);
  if (!match) return null;
  const code = match[1];
  const prompts = programLines.filter((line) =>
    /^(?:《時給額を記入してください》|《１日あたりの勤務時間を記入して下さい》|《交通費\(片道\)を記入して下さい》| *\d+月分銀行振込額)$/.test(line)).length;
  // taken[n - 1]: the index in `sent` of the line that gave read n its value.
  const taken = [];
  sent.forEach((text, i) => { if (!passedOver(text)) taken.push(i); });
  let read = null;  // the read, counted from 1, whose answer is corrected
  if (code === "IO-07" || code === "IO-11" || code === "IO-37") {
    read = prompts;
  } else if (code === "UV-05" && match[2] !== undefined) {
    read = match[3] !== undefined ? 3 + Number(match[3]) : "ABC".indexOf(match[2]) + 1;
  } else if (code !== "KO-05") {
    return null;
  }
  if (prompts === 0 || taken.length < prompts || (read !== null && (read < 1 || read > prompts))) return null;
  const end = taken[prompts - 1] + 1;  // lines after this one were never read
  if (read === null) return { code, month: null, before: sent.slice(0, end), correct: null, after: [] };
  const at = taken[read - 1];
  return {
    code, month: match[3] !== undefined ? Number(match[3]) : null,
    before: sent.slice(0, at), correct: sent[at], after: sent.slice(at + 1, end),
  };
}

// Words on an answer that is not typed as the program reads numbers, shown
// before it is sent; empty when there are none.
function answerHints(text) {
  const hints = [];
  // Joining the digits is right only for a comma every three digits, as
  // people write yen (1,200); any other comma ends the number, so 7,5 is
  // read as 7 and 1,20 as 1.
  if (/(?:^|[^0-9０-９])[+-]?[0-9０-９]{1,3}(?:[,，][0-9０-９]{3})+(?![0-9０-９])/.test(text)) {
    hints.push("「,」で区切らずに、数字だけを続けて記入して下さい(例：1200)。");
  } else {
    const cut = /(?:^|[^0-9０-９])([+-]?[0-9]+),[0-9]/.exec(text);
    if (cut) hints.push(`「,」から後ろは読まれないので、${Number(cut[1])}として計算されます。`);
  }
  if (/[0-9０-９][.．]|[.．][0-9０-９]/.test(text)) hints.push("小数点は使えません。整数で記入して下さい(例：850)。");
  if (/[０-９]/.test(text)) hints.push("全角の数字は読めません。半角数字で記入して下さい(例：850)。");
  if (text.includes("円")) hints.push("「円」は付けずに、数字だけを記入して下さい(例：850)。");
  return hints;
}

// One run: a fresh instance of the module on this page's console.
class Terminal {
  constructor(elements) {
    this.el = elements;
    this.alive = true;
    this.output = [];          // the bytes of standard output, as written
    this.decoder = new TextDecoder("shift_jis");
    this.partial = "";         // text of the line not yet ended by CR LF
    this.lineElement = null;   // where that partial line is shown
    this.pending = new Uint8Array(0);  // bytes sent, not yet read
    this.waiting = null;       // the read waiting for a line, if any
    this.sent = [];            // every line sent, as typed
    this.module = null;
  }

  // Shows `text` on the screen; CR LF ends a line.
  show(text) {
    this.partial += text;
    let end;
    while ((end = this.partial.indexOf("\r\n")) !== -1) {
      this.setPartial(this.partial.slice(0, end));
      this.lineElement = null;
      this.partial = this.partial.slice(end + 2);
    }
    if (this.partial !== "") this.setPartial(this.partial);
  }

  setPartial(text) {
    if (this.lineElement === null) {
      this.lineElement = document.createElement("div");
      this.lineElement.className = "line";
      this.el.screen.appendChild(this.lineElement);
    }
    this.lineElement.textContent = text;
    this.el.screen.scrollTop = this.el.screen.scrollHeight;
  }

  // An echo of what the user typed, on a line of its own (as a terminal
  // echoes the answer and the Enter key).
  echo(text) {
    const line = document.createElement("div");
    line.className = "line answer";
    line.textContent = text;
    if (this.lineElement !== null) {
      // The program's partial line stays where it is; the echo follows it.
      this.lineElement = null;
      this.partial = "";
    }
    this.el.screen.appendChild(line);
    this.el.screen.scrollTop = this.el.screen.scrollHeight;
  }

  // The module's side of the console (platform/platform_web.cpp).
  console() {
    return {
      read: (capacity) => new Promise((resolve) => {
        this.waiting = { capacity, resolve };
        this.el.onWaiting();
        this.deliver();
        // Nothing left to read: the page may send the next line itself.
        if (this.waiting !== null) this.el.onIdle();
      }),
      write: (stream, bytes) => {
        if (!this.alive) return;
        if (stream === 1) this.output.push(bytes);
        this.show(this.decoder.decode(bytes, { stream: true }));
      },
      close: () => {},
    };
  }

  deliver() {
    if (this.waiting === null || this.pending.length === 0) return;
    const { capacity, resolve } = this.waiting;
    this.waiting = null;
    const n = Math.min(capacity, this.pending.length);
    const bytes = this.pending.slice(0, n);
    this.pending = this.pending.slice(n);
    resolve(bytes);
  }

  // The line the user typed, with its line feed, as the read receives it.
  send(text) {
    if (!this.alive) return;
    this.sent.push(text);
    this.echo(text);
    const bytes = shiftJis.encode(text);
    const joined = new Uint8Array(this.pending.length + bytes.length + 1);
    joined.set(this.pending);
    joined.set(bytes, this.pending.length);
    joined[joined.length - 1] = 0x0a;
    this.pending = joined;
    this.deliver();
  }

  interrupt() {
    if (!this.alive || this.module === null) return;
    this.echo("^C");
    this.module._tbk_web_interrupt();
  }

  async start() {
    this.module = await createTorubaniku({ tbk: this.console() });
    if (!this.alive) return null;
    const status = await this.module.ccall("tbk_web_main", "number", [], [], { async: true });
    return this.alive ? status : null;
  }

  stop() {
    this.alive = false;
    this.waiting = null;
  }

  savedBytes() {
    const total = this.output.reduce((n, b) => n + b.length, 0);
    const all = new Uint8Array(total);
    let at = 0;
    for (const b of this.output) {
      all.set(b, at);
      at += b.length;
    }
    return all;
  }
}

(() => {
  const screen = document.getElementById("screen");
  const form = document.getElementById("answer-form");
  const answer = document.getElementById("answer");
  const send = document.getElementById("send");
  const hint = document.getElementById("hint");
  const interrupt = document.getElementById("interrupt");
  const restart = document.getElementById("restart");
  const replay = document.getElementById("replay");
  const save = document.getElementById("save");
  const saveText = document.getElementById("save-text");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");

  // What the browser test reads: when the first prompt was on screen, how
  // many reads have waited for a line, and the exit status of the last run.
  window.torubaniku = { firstPromptMs: null, reads: 0, exitStatus: null, running: false };

  const meaning = { 0: "正常に終了しました", 1: "途中で止まりました。*ERR* の行をご覧下さい", 130: "Ctrl-C で止まりました" };
  const names = { 1: "時給", 2: "1日の勤務時間", 3: "交通費(片道)" };

  let terminal = null;
  let offer = null;      // after a stop: how a new run takes it up (replayPlan)
  let replaying = null;  // during such a run: { plan, phase, queue }
  let hinted = null;     // the answer whose hint is shown: a second 送信 sends it

  function setRunning(on) {
    answer.disabled = !on;
    send.disabled = !on;
    interrupt.disabled = !on;
    document.documentElement.classList.toggle("running", on);
    if (!on) answer.removeAttribute("aria-describedby");
    window.torubaniku.running = on;
  }

  // Shows the words on an answer. Shown by a press of 送信 (`pressed`), they
  // let the next press send the same answer unchanged.
  function setHint(text, hints, pressed) {
    hinted = pressed && hints.length > 0 ? text : null;
    hint.textContent = hints.join("") + (hinted !== null ? "このまま送るときは、もう一度「送信」を押して下さい。" : "");
  }

  const programLines = () => Array.from(screen.querySelectorAll(".line:not(.answer)"), (e) => e.textContent);

  // What the answer to correct is, in words.
  function whatToCorrect(plan) {
    if (plan.month !== null) return `${plan.month}月分の銀行振込額`;
    if (plan.code === "UV-05") return `${names[plan.before.filter((t) => !passedOver(t)).length + 1]}の答え`;
    return "止まった答え";
  }

  function offerText(plan) {
    return plan.correct === null
      ? "「前の答えを入れ直す」を押すと、これまでの答えをすべて入れ直して、続きから記入できます。"
      : `「前の答えを入れ直す」を押すと、これまでの答えを入れ直して、${whatToCorrect(plan)}を記入欄に入れます。`;
  }

  // The page's side of a replay, each time the new run waits for a line.
  function idle(run) {
    if (run !== terminal || replaying === null) return;
    if (replaying.queue.length > 0) {
      run.send(replaying.queue.shift());
      return;
    }
    const { plan } = replaying;
    if (replaying.phase === "after") {
      replaying = null;
      notice.textContent = "残りの答えも入れ直しました。";
    } else if (plan.correct === null) {
      replaying = null;
      notice.textContent = "これまでの答えをすべて入れ直しました。続きを記入して下さい。";
    } else if (replaying.phase === "before") {
      replaying.phase = "correct";
      answer.value = plan.correct;
      setHint(plan.correct, answerHints(plan.correct), false);
      answer.focus();
      answer.select();
      const rest = plan.after.length > 0 ? "直して「送信」を押すと、残りの答えも入れ直します。" : "直して「送信」を押して下さい。";
      notice.textContent = plan.month !== null
        ? `${whatToCorrect(plan)}を記入欄に入れてあります。この額からは、この月の純所得を推定できませんでした。` +
          "時給や1日の勤務時間の記入まちがいでも、こうなることがあります(そのときは「やり直す」ではじめから記入して下さい)。" + rest
        : `${whatToCorrect(plan)}を記入欄に入れてあります。${rest}`;
    }
  }

  // The field is described by the question it answers: the last line the
  // program has written when it waits.
  function describeQuestion() {
    const lines = screen.querySelectorAll(".line:not(.answer)");
    const question = lines[lines.length - 1];
    const old = document.getElementById("question");
    if (old !== null && old !== question) old.removeAttribute("id");
    if (question === undefined) return;
    question.id = "question";
    answer.setAttribute("aria-describedby", "question");
  }

  // The end of a run, normally or by a stop: the next thing to do is to
  // start again.
  function ended(text) {
    setRunning(false);
    status.textContent = text;
    restart.focus();
  }

  function begin(plan = null) {
    if (terminal !== null) terminal.stop();
    screen.textContent = "";
    status.textContent = "";
    notice.textContent = "";
    setHint("", [], false);
    answer.value = "";
    offer = null;
    replay.hidden = true;
    replaying = plan === null ? null : { plan, phase: "before", queue: plan.before.slice() };
    window.torubaniku.exitStatus = null;
    window.torubaniku.reads = 0;
    // Without WebAssembly (turned off, as in an iPhone's Lockdown Mode) the
    // program cannot run at all.
    if (typeof WebAssembly !== "object") {
      terminal = null;
      ended("このブラウザーでは、このプログラムを動かせません。WebAssembly が使えないためです" +
            "(iPhone のロックダウンモードなど)。");
      return;
    }
    setRunning(true);
    const run = new Terminal({
      screen,
      onWaiting: () => {
        window.torubaniku.reads += 1;
        describeQuestion();
        if (window.torubaniku.firstPromptMs === null) {
          requestAnimationFrame(() => {
            window.torubaniku.firstPromptMs = performance.now();
          });
        }
      },
      onIdle: () => idle(run),
    });
    terminal = run;
    run.start().then(
      (code) => {
        if (code === null) return;
        window.torubaniku.exitStatus = code;
        replaying = null;
        setHint("", [], false);
        ended(`終了ステータス ${code} (${meaning[code] ?? "終了しました"})`);
        offer = replayPlan(programLines(), run.sent);
        replay.hidden = offer === null;
        notice.textContent = offer === null ? "" : offerText(offer);
      },
      (error) => {
        if (!run.alive) return;
        // Browsers load no program file into a page opened from the disk.
        ended(location.protocol === "file:"
          ? "このページは、ファイルとして直接開くと動きません。1ファイル版の torubaniku.html を開くか、Web サーバーから開いて下さい。"
          : `ページの不具合で止まりました：${error}`);
      });
    answer.focus();
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (terminal === null) return;
    const text = answer.value;
    if (text !== hinted) {
      const hints = answerHints(text);
      if (hints.length > 0) {
        setHint(text, hints, true);
        answer.focus();
        return;
      }
    }
    setHint("", [], false);
    if (replaying !== null && replaying.phase === "correct" && !passedOver(text)) {
      replaying.phase = "after";
      replaying.queue = replaying.plan.after.slice();
      notice.textContent = "";
    }
    terminal.send(text);
    answer.value = "";
    answer.focus();
  });
  // An edited answer is looked at afresh when it is sent.
  answer.addEventListener("input", () => setHint("", [], false));
  // 中断 and Ctrl-C in the field (with nothing selected there to copy).
  function stopAfterNextAnswer() {
    if (terminal === null || !window.torubaniku.running) return;
    terminal.interrupt();
    status.textContent = "中断を受け付けました。次の答えを送信すると、そこで止まります。";
  }
  interrupt.addEventListener("click", () => {
    stopAfterNextAnswer();
    answer.focus();
  });
  answer.addEventListener("keydown", (event) => {
    const selected = answer.selectionStart !== answer.selectionEnd;
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === "c" && !selected) {
      event.preventDefault();
      stopAfterNextAnswer();
    }
  });
  // Turning the phone lays the log out anew; one that was at its end stays
  // there.
  let atEnd = true;
  screen.addEventListener("scroll", () => {
    atEnd = screen.scrollTop + screen.clientHeight >= screen.scrollHeight - 2;
  });
  window.addEventListener("resize", () => {
    if (atEnd) screen.scrollTop = screen.scrollHeight;
  });
  restart.addEventListener("click", () => begin());
  replay.addEventListener("click", () => {
    if (offer !== null) begin(offer);
  });

  function download(bytes, type, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  // The exact bytes of standard output, as the console program writes them.
  save.addEventListener("click", () => {
    if (terminal === null) return;
    download(terminal.savedBytes(), "text/plain;charset=Shift_JIS", "torubaniku-output-sjis.txt");
  });
  // The screen as shown, the answers included, as UTF-8 text. The byte order
  // mark tells a viewer of a file on the disk that it is UTF-8.
  saveText.addEventListener("click", () => {
    if (terminal === null) return;
    const lines = Array.from(screen.querySelectorAll(".line"), (e) => e.textContent + "\r\n");
    download(new TextEncoder().encode("\ufeff" + lines.join("")), "text/plain;charset=utf-8",
             "torubaniku-answers-utf8.txt");
  });

  begin();

  // Kept for use without the network, when served over HTTPS (or from this
  // machine), once the page has loaded. A page opened from the disk has
  // nothing to keep. Each visit asks for the worker again, so that a new
  // build is found (and takes over once the pages of the old one are closed).
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").then((registration) => registration.update()).catch(() => {});
    });
  }
})();
