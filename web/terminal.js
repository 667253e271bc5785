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
  const interrupt = document.getElementById("interrupt");
  const restart = document.getElementById("restart");
  const save = document.getElementById("save");
  const status = document.getElementById("status");

  // What the browser test reads: when the first prompt was on screen, how
  // many reads have waited for a line, and the exit status of the last run.
  window.torubaniku = { firstPromptMs: null, reads: 0, exitStatus: null, running: false };

  const meaning = { 0: "正常に終了しました", 1: "途中で止まりました。*ERR* の行をご覧下さい", 130: "Ctrl-C で止まりました" };

  let terminal = null;

  function setRunning(on) {
    answer.disabled = !on;
    send.disabled = !on;
    interrupt.disabled = !on;
    document.documentElement.classList.toggle("running", on);
    if (!on) answer.removeAttribute("aria-describedby");
    window.torubaniku.running = on;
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

  function begin() {
    if (terminal !== null) terminal.stop();
    screen.textContent = "";
    status.textContent = "";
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
    });
    terminal = run;
    run.start().then(
      (code) => {
        if (code === null) return;
        window.torubaniku.exitStatus = code;
        ended(`終了ステータス ${code} (${meaning[code] ?? "終了しました"})`);
      },
      (error) => {
        if (!run.alive) return;
        // Browsers load no program file into a page opened from the disk.
        ended(location.protocol === "file:"
          ? "ファイルを直接開いたページでは動きません。Web サーバーから開いて下さい。"
          : `ページの不具合で止まりました：${error}`);
      });
    answer.focus();
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (terminal === null) return;
    terminal.send(answer.value);
    answer.value = "";
    answer.focus();
  });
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
  restart.addEventListener("click", begin);
  save.addEventListener("click", () => {
    if (terminal === null) return;
    const blob = new Blob([terminal.savedBytes()], { type: "application/octet-stream" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "torubaniku-output.txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });

  begin();
})();
