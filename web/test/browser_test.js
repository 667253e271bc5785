// Browser test of the web page: every case of cases/*.js in each of the
// three engines of engines.js (Chromium, Firefox, WebKit), at a 390x844 and
// a 320x568 phone, against a server on 127.0.0.1 only. What the page shows
// and saves is checked against the Linux build's output for the same answers.
//
// usage: node browser_test.js SITE_DIR LINUX_BINARY OUT_DIR
//          [--engines=chromium,firefox,webkit] [--only=TEXT] [--serial]
// --only runs the cases whose name contains TEXT. The engines run side by
// side, or one after another with --serial. OUT_DIR receives the
// screenshots (ENGINE-*.png), timings.json and results.json.
// TBK_TEST_PORTS (default 18100-18199) is the range of ports it may use.
//
// A case file exports an array of cases:
//   { name, run: async (page, ctx) => {...},
//     engines: ["chromium", ...]   (optional: default all three)
//     sizes: [[w, h], ...]         (optional: default [[390, 844], [320, 568]])
//     fresh: true                  (optional: in WebKit, a session of its own)
//     alone: true                  (optional: runs after the others, while no
//                                   other engine runs: for timings) }
// The runner gives each run a new Page (see engines.js) of that size, not yet
// navigated (helpers.open loads the site and waits for the first prompt), and
// closes it afterwards. A run fails by throwing; it has 60 s.
// ctx:
//   engine, width, height   this run's engine and frame size
//   url                     the served site's index page (url +
//                           "?no-webassembly": that page in a browser
//                           without WebAssembly)
//   origin                  http://127.0.0.1:PORT
//   siteDir, outDir         the site's directory; where to put files
//   server: { stop(), start() }   stops and starts the server on its port
//                           (stopped, it cuts every connection at once)
//   linux(inputBytes) -> { bytes, status }   the Linux release build's
//                           standard output and exit status for that input
//   SAMPLE                  the answers of the README's sample session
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
const { launch, freePort, FRAME_PATH, FRAME_PAGE, ENGINES } = require("./engines");

const args = process.argv.slice(2);
const positional = args.filter((a) => !a.startsWith("--"));
const option = (name) => {
  const found = args.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : null;
};
const [siteDir, linuxBinary, outDir] = positional;
if (!siteDir || !linuxBinary || !outDir) {
  console.error("usage: node browser_test.js SITE_DIR LINUX_BINARY OUT_DIR [--engines=a,b] [--only=TEXT]");
  process.exit(2);
}
const engines = (option("engines") || ENGINES.join(",")).split(",");
const only = option("only");
const serial = args.includes("--serial");
const ports = process.env.TBK_TEST_PORTS || "18100-18199";
fs.mkdirSync(outDir, { recursive: true });

// The answers of the README's sample session.
const SAMPLE = ["850", "5", "200", "100000", "100000", "0", "128059",
                "100000", "100000", "100000", "100000", "100000", "100000", "100000", "100000"];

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

// The site, and the frame page of engines.js, on one port that stays the
// same across stop() and start().
function makeServer(dir, port) {
  const root = path.resolve(dir);
  let server = null;
  const handler = (req, res) => {
    const requested = new URL(req.url, "http://x");
    const rel = decodeURIComponent(requested.pathname);
    if (rel === FRAME_PATH) {
      res.writeHead(200, { "Content-Type": TYPES[".html"] }).end(FRAME_PAGE);
      return;
    }
    if (rel === "/" && requested.searchParams.has("no-webassembly")) {
      // A browser without WebAssembly: the page with a first script that
      // takes it away.
      const page = fs.readFileSync(path.join(root, "index.html"), "utf8")
        .replace("<head>", "<head><script>delete window.WebAssembly;</script>");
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

  // Loads the site (or url) and waits for the first prompt.
  async open(page, url) {
    await page.goto(url);
    await helpers.waitForRead(page, 1);
    return page;
  },

  // Waits until the run has asked for its `n`th line, or has ended.
  waitForRead(page, n) {
    return page.waitFor((k) => window.torubaniku
      && (window.torubaniku.reads >= k || window.torubaniku.exitStatus !== null), n);
  },

  // Types `text` into the field as a user would and presses 送信, then waits
  // for the next read (or the end). Text with control characters, or very
  // long, is pasted instead.
  async answer(page, text) {
    const before = await page.evaluate(() => window.torubaniku.reads);
    // eslint-disable-next-line no-control-regex
    if (text.length > 200 || /[\u0000-\u001f]/.test(text)) await page.fill("#answer", text);
    else await page.type("#answer", text);
    await page.click("#send");
    // An answer with 円, a comma, a point or full-width digits first gets the
    // page's word under the field; a second 送信 sends it unchanged.
    const first = await page.waitFor((k) => {
      if (window.torubaniku.reads > k || window.torubaniku.exitStatus !== null) return "sent";
      return document.getElementById("hint").textContent !== "" ? "hint" : null;
    }, before);
    if (first === "hint") await page.click("#send");
    await helpers.waitForRead(page, before + 1);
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
  numberFieldEnds: (page) => page.evaluate(() => {
    const out = [];
    for (const el of document.querySelectorAll("#screen .line:not(.answer)")) {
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
  }),

  sideways: (page) => page.evaluate(() => ({
    scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth,
    screen: document.getElementById("screen").scrollWidth,
    screenClient: document.getElementById("screen").clientWidth,
  })),
  async expectNoSidewaysScroll(page) {
    const s = await helpers.sideways(page);
    expect(s.scroll <= s.client && s.screen <= s.screenClient, `sideways scroll: ${JSON.stringify(s)}`);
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

const indent = (e) => String((e && e.stack) || e).split("\n").join("\n     ");

// One engine's runs: its browser, its own server (so that a case may stop
// and start it while the other engines run), its cases in order.
async function runEngine(engineName, cases, { timings, results }) {
  const port = await freePort(ports);
  const origin = `http://127.0.0.1:${port}`;
  const url = `${origin}/`;
  const server = makeServer(siteDir, port);
  const counts = { passed: 0, failed: 0, seconds: 0 };
  const own = { ...helpers, url };
  own.open = (page, u) => helpers.open(page, u || url);
  timings[engineName] = {};
  await server.start();
  let engine;
  try {
    engine = await launch(engineName, { origin, ports });
  } catch (e) {
    console.log(`FAIL ${engineName}: cannot start\n     ${indent(e)}`);
    results.push({ engine: engineName, name: "start", ok: false });
    counts.failed += 1;
    await server.close();
    return { counts, run: async () => {}, close: async () => {} };
  }
  const run = async (selected) => {
    const t0 = Date.now();
    for (const c of selected) {
      if (c.engines && !c.engines.includes(engineName)) continue;
      for (const [width, height] of c.sizes || [[390, 844], [320, 568]]) {
        const label = `${engineName} ${width}x${height} ${c.name}`;
        const ctx = {
          engine: engineName, width, height, url, origin, siteDir, outDir, server, linux, SAMPLE,
          expect, expectEqual, helpers: own,
          report: (key, value) => {
            timings[engineName][key] = value;
          },
          launchEngine: () => launch(engineName, { origin, ports }),
          newPage: (o) => engine.newPage({ width, height, fresh: true, ...o }),
        };
        let page = null;
        const started = Date.now();
        try {
          await server.start();
          page = await engine.newPage({ width, height, fresh: c.fresh });
          // A guard against a case that hangs, not a limit on its time: on a
          // 2-core machine, beside the other CI steps, a case that types the
          // whole dialogue took up to about a minute.
          await withTimeout(c.run(page, ctx), 180000, label);
          results.push({ engine: engineName, width, height, file: c.file, name: c.name, ok: true,
                         ms: Date.now() - started });
          counts.passed += 1;
          console.log(`ok   ${label}`);
        } catch (e) {
          results.push({ engine: engineName, width, height, file: c.file, name: c.name, ok: false,
                         ms: Date.now() - started, error: String(e) });
          counts.failed += 1;
          console.log(`FAIL ${label}\n     ${indent(e)}`);
        } finally {
          if (page !== null) await withTimeout(Promise.resolve(page.close()), 10000, "close").catch(() => {});
        }
      }
    }
    counts.seconds += (Date.now() - t0) / 1000;
  };
  const close = async () => {
    await withTimeout(Promise.resolve(engine.close()), 20000, "close").catch(() => {});
    await server.close();
  };
  return { counts, run, close };
}

(async () => {
  const cases = loadCases().filter((c) => !only || c.name.includes(only));
  const timings = {};
  const results = [];
  // The engines run side by side, as most of a case is waiting for a
  // browser; then the timed cases (alone: true) one engine at a time, so
  // that what they report is not slowed by the others.
  const runners = [];
  const each = async (name) => {
    const runner = await runEngine(name, cases, { timings, results });
    runners.push([name, runner]);
    await runner.run(cases.filter((c) => !c.alone));
  };
  if (serial) {
    for (const name of engines) await each(name);
  } else {
    await Promise.all(engines.map(each));
  }
  for (const name of engines) {
    const [, runner] = runners.find(([n]) => n === name);
    await runner.run(cases.filter((c) => c.alone));
    await runner.close();
    const { passed, failed, seconds } = runner.counts;
    console.log(`${name}: ${passed} passed, ${failed} failed (${seconds.toFixed(0)} s of cases)`);
  }

  fs.writeFileSync(path.join(outDir, "timings.json"), JSON.stringify(timings, null, 2) + "\n");
  fs.writeFileSync(path.join(outDir, "results.json"), JSON.stringify(results, null, 2) + "\n");
  const failed = results.filter((r) => !r.ok).length;
  console.log(`browser test: ${results.length - failed} passed, ${failed} failed in ${engines.join(", ")}; ` +
              `screenshots in ${outDir}`);
  process.exit(failed === 0 && results.length > 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
