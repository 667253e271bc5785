// Browser test of the web page: every case of cases/*.js in each of the
// three engines of engines.js (Chromium, Firefox, WebKit), at a 390x844 and
// a 320x568 phone, against a server on 127.0.0.1 only, run by node's own
// test runner (node:test): one suite an engine, one browser an engine, the
// engines side by side. What the page shows and saves is checked against the
// Linux build's output for the same answers.
//
// usage: node [--test-name-pattern=TEXT] browser_test.js SITE_DIR LINUX_BINARY OUT_DIR
//          [--engines=chromium,firefox,webkit] [--serial]
// --test-name-pattern (node's own) runs the cases whose name matches TEXT.
// The engines run side by side, or one after another with --serial. OUT_DIR
// receives the screenshots (ENGINE-*.png) and timings.json.
// TBK_TEST_PORTS (default 18100-18199) is the range of ports it may use.
//
// A case file exports an array of cases:
//   { name, run: async (page, ctx) => {...},
//     engines: ["chromium", ...]   (optional: default all three)
//     sizes: [[w, h], ...]         (optional: default [[390, 844], [320, 568]])
//     fresh: true                  (optional: in WebKit, a session of its own)
//     dark: true                   (optional: the device set to dark, see
//                                   engines.js)
//     alone: true                  (optional: runs after the others, while no
//                                   other case runs: for timings, and for a
//                                   case that stops the server) }
// Each run gets a new Page (see engines.js) of that size, not yet navigated
// (helpers.open loads the site), and closes it afterwards. A run fails by
// throwing; it has 180 s (node:test's timeout).
// ctx:
//   engine, width, height   this run's engine and frame size
//   url                     the served site's index page (url +
//                           "?no-webassembly": that page in a browser
//                           without WebAssembly)
//   origin                  http://127.0.0.1:PORT
//   siteDir, outDir         the site's directory; where to put files
//   server: { stop(), start(), hold(paths) }   stops and starts the server
//                           on its port (stopped, it cuts every connection at
//                           once); hold(["/page.js"]) keeps back the answer
//                           to each request for those paths until the
//                           returned { waiting(), release() } is released
//                           (waiting(): how many requests it holds); it
//                           holds them for every page, so a case that holds
//                           runs alone
//   linux(inputBytes) -> { bytes, status }   the Linux release build's
//                           standard output and exit status for that input
//   SAMPLE                  the answers of the README's sample session
//                           (tests/inputs/sample_session.in)
//   expect(cond, what), expectEqual(actual, expected, what)
//   report(key, value)      a figure for timings.json (reported, never
//                           asserted), keyed by engine
//   launchEngine()          a second browser of this engine, for cases that
//                           need one (close it)
//   newPage({ width, height })  one more fresh page of this engine (close it)
//   helpers                 see `helpers` below
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { spawnSync } = require("child_process");
const { describe, test, before, after } = require("node:test");
const { launch, freePort, FRAME_PATH, FRAME_PAGE, ENGINES } = require("./engines");

const args = process.argv.slice(2);
const positional = args.filter((a) => !a.startsWith("--"));
const option = (name) => {
  const found = args.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : null;
};
const [siteDir, linuxBinary, outDir] = positional;
if (!siteDir || !linuxBinary || !outDir) {
  console.error("usage: node browser_test.js SITE_DIR LINUX_BINARY OUT_DIR [--engines=a,b] [--serial]");
  process.exit(2);
}
const engines = (option("engines") || ENGINES.join(",")).split(",");
const serial = args.includes("--serial");
const ports = process.env.TBK_TEST_PORTS || "18100-18199";
fs.mkdirSync(outDir, { recursive: true });

const inputs = path.join(__dirname, "..", "..", "tests", "inputs");
// The answers of a plain input file, one a line.
const answersOf = (file) => fs.readFileSync(path.join(inputs, file), "latin1").split("\n").slice(0, -1);
// The answers of the README's sample session.
const SAMPLE = answersOf("sample_session.in");

const sjis = new TextDecoder("shift_jis");

// The Linux build's standard output and status for the given stdin bytes.
function linux(input) {
  const r = spawnSync(linuxBinary, [], { input: Buffer.from(input) });
  if (r.error) throw r.error;
  return { bytes: r.stdout, status: r.status };
}
function linesOf(bytes) {
  const text = sjis.decode(bytes);
  if (!text.endsWith("\r\n")) throw new Error("Linux output does not end with CR LF");
  return text.slice(0, -2).split("\r\n");
}
const answersInput = (answers) => answers.map((a) => a + "\n").join("");

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".woff": "font/woff", ".woff2": "font/woff2",
                ".txt": "text/plain; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml",
                ".json": "application/json", ".webmanifest": "application/manifest+json" };

// The test server's variants of the page: url + "?KEY" serves the page with
// the script first. no-storage: a browser whose storage cannot be reached at
// all; full-storage: one whose storage refuses every write; clock-2027: a
// device whose clock says 2027-01-03 (and runs on from there); kept-sample-
// but-wage: the README's sample kept on the device for this year, all but
// the wage (the page's own format, web/store.js).
const CLOCK_2027 = "(() => { const Real = Date; const shift = Real.UTC(2027, 0, 3, 3) - Real.now(); " +
  "class Shifted extends Real { constructor(...a) { super(...(a.length > 0 ? a : [Real.now() + shift])); } " +
  "static now() { return Real.now() + shift; } } window.Date = Shifted; })();";
const FIRST_SCRIPTS = [
  ["clock-2027", CLOCK_2027],
  ["kept-sample-but-wage", "localStorage.setItem('torubaniku-answers', JSON.stringify({ years: " +
   `{ [new Date().getFullYear()]: ${JSON.stringify(["", ...SAMPLE.slice(1)])} }, declined: [] }));`],
  ["no-webassembly", "delete window.WebAssembly;"],
  ["no-storage", "Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });"],
  ["full-storage", "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };"],
];

// The site, and the frame page of engines.js, on one port that stays the
// same across stop() and start().
function makeServer(dir, port) {
  const root = path.resolve(dir);
  let server = null;
  // path -> the answers held back for it
  const holds = new Map();
  const handler = (req, res) => {
    const held = holds.get(new URL(req.url, "http://x").pathname);
    if (held) held.push(() => serve(req, res));
    else serve(req, res);
  };
  const serve = (req, res) => {
    const requested = new URL(req.url, "http://x");
    const rel = decodeURIComponent(requested.pathname);
    if (rel === FRAME_PATH) {
      res.writeHead(200, { "Content-Type": TYPES[".html"] }).end(FRAME_PAGE);
      return;
    }
    const first = FIRST_SCRIPTS.find(([key]) => requested.searchParams.has(key));
    if (rel === "/" && first) {
      // A browser without one of its parts: the page with a first script
      // that takes it away.
      const page = fs.readFileSync(path.join(root, "index.html"), "utf8")
        .replace("<head>", `<head><script>${first[1]}</script>`);
      res.writeHead(200, { "Content-Type": TYPES[".html"] }).end(page);
      return;
    }
    const file = path.join(root, rel.endsWith("/") ? rel + "index.html" : rel);
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(data);
    });
  };
  // Stopped, the server keeps its port (so that no other program on the
  // machine takes it meanwhile) but cuts every connection at once: to the
  // browser, as to a server that is not there, nothing can be fetched.
  const sockets = new Set();
  let stopped = false;
  return {
    start: () => new Promise((resolve, reject) => {
      stopped = false;
      if (server !== null) {
        resolve();
        return;
      }
      server = http.createServer(handler);
      server.on("connection", (s) => {
        if (stopped) {
          s.destroy();
          return;
        }
        sockets.add(s);
        s.on("close", () => sockets.delete(s));
      });
      server.once("error", reject);
      server.listen(port, "127.0.0.1", () => resolve());
    }),
    stop: () => {
      stopped = true;
      for (const socket of sockets) socket.destroy();
      return Promise.resolve();
    },
    hold: (paths) => {
      for (const p of paths) {
        if (holds.has(p)) throw new Error(`${p} is held already`);
        holds.set(p, []);
      }
      return {
        waiting: () => paths.reduce((n, p) => n + (holds.get(p) || []).length, 0),
        release: () => {
          for (const p of paths) {
            const waiting = holds.get(p) || [];
            holds.delete(p);
            for (const answer of waiting) answer();
          }
        },
      };
    },
    // Closes the port for good.
    close: () => new Promise((resolve) => {
      stopped = true;
      for (const socket of sockets) socket.destroy();
      if (server === null) {
        resolve();
        return;
      }
      server.close(() => resolve());
      server = null;
    }),
  };
}

// --- checks ------------------------------------------------------------------

function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const b = JSON.stringify(expected);
  if (a !== b) throw new Error(`${what}:\n  got:      ${a}\n  expected: ${b}`);
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// --- driving the page --------------------------------------------------------

const helpers = {
  linesOf,
  answersInput,

  // Loads the site (or url) in its console view and waits for the first
  // prompt.
  async open(page, url) {
    await page.goto(url + "#console");
    await helpers.waitForRead(page, 1);
    return page;
  },

  // The page loaded again with `kept` ({ years, declined }) as the answers
  // kept on the device, and ready.
  async reopenWithKept(page, kept) {
    await page.evaluate((k) => {
      localStorage.setItem("torubaniku-answers", JSON.stringify(k));
      return true;
    }, kept);
    await page.reload();
    await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
  },

  // Loads the site (or url) in its form, with nothing kept from an earlier
  // case (WebKit's pages share their storage), and waits until it is ready.
  async openForm(page, url) {
    await page.goto(url);
    await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
    const had = await page.evaluate(() => {
      try {
        const kept = localStorage.length > 0;
        localStorage.clear();
        return kept;
      } catch {
        return false;
      }
    });
    if (had) {
      await page.reload();
      await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
    }
    return page;
  },

  // Types the answers into the form's fields, one after another, as a user
  // would (real key presses), replacing what they held.
  async typeAnswers(page, answers) {
    for (let i = 0; i < answers.length; ++i) {
      const selector = `#a${i + 1}`;
      if ((await page.evaluate((sel) => document.querySelector(sel).value, selector)) !== "") await page.fill(selector, "");
      if (answers[i] !== "") await page.type(selector, answers[i]);
    }
  },

  // Puts the answers into the form's fields at once, each as a paste (for
  // many sets of answers; typeAnswers types them).
  fillAnswers: (page, answers) => page.evaluate((list) => {
    list.forEach((text, i) => {
      const field = document.getElementById(`a${i + 1}`);
      field.value = text;
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    return true;
  }, answers),

  // The form's report lines, as the program wrote them (each row keeps its
  // line; the rows show it with separators).
  formReport: (page) => page.evaluate(() => Array.from(document.querySelectorAll("#report .line"), (e) => e.dataset.line)),

  // はじめから in the console view, saying yes when it asks.
  async restart(page) {
    await page.click("#restart");
    if (await page.evaluate(() => !document.getElementById("restart-question").hidden)) await page.click("#restart-yes");
    await helpers.waitForRead(page, 1);
  },

  // Waits until the run has asked for its `n`th line, or has ended.
  waitForRead(page, n) {
    return page.waitFor((k) => window.torubaniku
      && (window.torubaniku.reads >= k || window.torubaniku.exitStatus !== null), n);
  },

  // Types `text` into the field as a user would and presses Enter, then
  // waits for the next read (or the end). Text with control characters, or
  // very long, is pasted instead.
  async answer(page, text) {
    const before = await page.evaluate(() => window.torubaniku.reads);
    // eslint-disable-next-line no-control-regex
    if (text.length > 200 || /[\u0000-\u001f]/.test(text)) await page.fill("#answer", text);
    else await page.type("#answer", text);
    // Enter in the field, as at a console (送信 is the same).
    await page.press("#answer", "Enter");
    // An answer that would stop the run or be read as another number first
    // gets the page's words under the field; a second Enter sends it
    // unchanged.
    const first = await page.waitFor((k) => {
      if (window.torubaniku.reads > k || window.torubaniku.exitStatus !== null) return "sent";
      return document.getElementById("hint").textContent !== "" ? "hint" : null;
    }, before);
    if (first === "hint") {
      await page.press("#answer", "Enter");
      await helpers.waitForRead(page, before + 1);
    }
  },

  // Types plain answers (digits only, which get no words under the field)
  // into the console view one after another, each ended by Enter, then
  // waits once for the read after the last (or the end).
  async sendAll(page, answers) {
    const before = await page.evaluate(() => window.torubaniku.reads);
    for (const a of answers) {
      if (!/^[0-9]+$/.test(a)) throw new Error(`sendAll takes plain answers only, not ${a}`);
      await page.type("#answer", a);
      await page.press("#answer", "Enter");
    }
    await helpers.waitForRead(page, before + answers.length);
  },

  async finished(page) {
    await page.waitFor(() => window.torubaniku.exitStatus !== null);
    return page.evaluate(() => window.torubaniku.exitStatus);
  },

  // The screen's lines: [{text, answer}] in order.
  screenLines: (page) => page.evaluate(() => Array.from(document.querySelectorAll("#screen .line"),
    (e) => ({ text: e.textContent, answer: e.classList.contains("answer") }))),
  async programLines(page) {
    return (await helpers.screenLines(page)).filter((l) => !l.answer).map((l) => l.text);
  },

  // Number fields: the right edge of the last digit before the closing 円 of
  // every month line, the total line and the verdict line, and how many
  // rows each of those lines takes.
  numberFieldEnds: (page, box = "#screen") => page.evaluate((sel) => {
    const out = [];
    for (const el of document.querySelectorAll(`${sel} .line:not(.answer)`)) {
      const text = el.textContent;
      if (!/^ *\d+月分純所得|^今月までの純所得の合計は|^103万円まで残り/.test(text)) continue;
      const yen = text.lastIndexOf("円");
      const range = document.createRange();
      range.setStart(el.firstChild, yen - 1);
      range.setEnd(el.firstChild, yen);
      const rows = el.getBoundingClientRect().height / parseFloat(getComputedStyle(el).lineHeight);
      out.push({ text, right: range.getBoundingClientRect().right, rows: Math.round(rows) });
    }
    return out;
  }, box),

  // The page never scrolls sideways (the program's boxes may, inside
  // themselves).
  sideways: (page) => page.evaluate(() => ({
    scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth,
  })),
  async expectNoSidewaysScroll(page) {
    const s = await helpers.sideways(page);
    expect(s.scroll <= s.client, `sideways scroll: ${JSON.stringify(s)}`);
  },
};

// --- running ------------------------------------------------------------------

function loadCases() {
  const dir = path.join(__dirname, "cases");
  const cases = [];
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith(".js")).sort()) {
    for (const c of require(path.join(dir, file))) cases.push({ ...c, file });
  }
  return cases;
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no end after ${ms / 1000} s`)), ms);
    }),
  ]);
}

// One engine: its browser and its own server (so that a case may stop and
// start it while the other engines run).
async function startEngine(engineName) {
  const port = await freePort(ports);
  const origin = `http://127.0.0.1:${port}`;
  const url = `${origin}/`;
  const server = makeServer(siteDir, port);
  const own = { ...helpers, url };
  own.open = (page, u) => helpers.open(page, u || url);
  own.openForm = (page, u) => helpers.openForm(page, u || url);
  timings[engineName] = {};
  await server.start();
  let engine;
  try {
    engine = await launch(engineName, { origin, ports });
  } catch (e) {
    await server.close();
    throw e;
  }
  return { engineName, engine, server, url, origin, own };
}

async function runCase(started, c, width, height) {
  const { engineName, engine, server, url, origin, own } = started;
  const ctx = {
    engine: engineName, width, height, url, origin, siteDir, outDir, server, linux, linuxBinary, SAMPLE, answersOf,
    expect, expectEqual, helpers: own,
    report: (key, value) => {
      timings[engineName][key] = value;
    },
    launchEngine: () => launch(engineName, { origin, ports }),
    newPage: (o) => engine.newPage({ width, height, fresh: true, ...o }),
  };
  let page = null;
  try {
    await server.start();
    page = await engine.newPage({ width, height, fresh: c.fresh, dark: c.dark });
    await c.run(page, ctx);
  } catch (e) {
    failures.push(`${engineName} ${width}x${height} ${c.name}\n    ${String(e && e.stack || e).split("\n").slice(0, 4).join("\n    ")}`);
    throw e;
  } finally {
    if (page !== null) await withTimeout(Promise.resolve(page.close()), 10000, "close").catch(() => {});
  }
}

const timings = {};
// The cases that failed, with the start of their errors, listed again at the
// end: a long log is often read from its end.
const failures = [];
const cases = loadCases();
const started = {};
// A guard against a case that hangs, not a limit on its time: on a 2-core
// machine, beside the other CI steps, a case that types the whole dialogue
// took up to about a minute.
const CASE_TIMEOUT_MS = 180000;

function engineCases(name, which) {
  for (const c of cases.filter(which)) {
    if (c.engines && !c.engines.includes(name)) continue;
    for (const [width, height] of c.sizes || [[390, 844], [320, 568]]) {
      test(`${name} ${width}x${height} ${c.name}`, { timeout: CASE_TIMEOUT_MS },
           () => runCase(started[name], c, width, height));
    }
  }
}

// The engines side by side, as most of a case is waiting for a browser; then
// the timed cases (alone: true) one engine at a time, so that what they
// report is not slowed by the others.
// Chromium and Firefox run two cases at a time, each page in a context of
// its own; WebKit's pages are windows of one WebDriver session, which takes
// one command at a time, so its cases run one after another.
const CASES_AT_ONCE = { chromium: 2, firefox: 2, webkit: 1 };
describe("browser test", { concurrency: serial ? 1 : engines.length }, () => {
  for (const name of engines) {
    describe(name, { concurrency: serial ? 1 : CASES_AT_ONCE[name] }, () => {
      before(async () => {
        try {
          started[name] = await withTimeout(startEngine(name), 50000, `starting ${name}`);
        } catch (e) {
          // Every case of the engine is cancelled then, naming nothing.
          failures.push(`${name}: the browser did not start\n    ${String(e && e.stack || e).split("\n").slice(0, 4).join("\n    ")}`);
          throw e;
        }
      }, { timeout: 60000 });
      engineCases(name, (c) => !c.alone);
    });
  }
});
describe("timed, one engine at a time", { concurrency: 1 }, () => {
  for (const name of engines) describe(name, { concurrency: 1 }, () => engineCases(name, (c) => c.alone));
});
after(async () => {
  for (const s of Object.values(started)) {
    await withTimeout(Promise.resolve(s.engine.close()), 20000, "close").catch(() => {});
    await s.server.close();
  }
  fs.writeFileSync(path.join(outDir, "timings.json"), JSON.stringify(timings, null, 2) + "\n");
});
// Last of all, once node's reporter has written its summary.
process.once("exit", () => {
  if (failures.length > 0) {
    fs.writeSync(1, `# failed:\n${failures.map((f) => `#   ${f.replace(/\n/g, "\n#   ")}`).join("\n")}\n`);
  }
});
