// The page's speed, as a benchmark (never a test: it reports, it does not
// judge), against a server on 127.0.0.1 that compresses with gzip as a host
// would:
//   - a change in one field to the updated result and picture, in each of
//     the three engines of web/test/engines.js (Chromium, Firefox, WebKit),
//     at 390x844: the time until both have changed in the page, and until
//     the frame after that has been drawn;
//   - first visits in Chromium with its CPU slowed 4x and the line at 400 and
//     at 128 kbit/s with 400 ms of latency: the first field visible on the
//     first screen and taking typing, when its check first answers what was
//     typed then, the bytes that had arrived by then (compressed, as the
//     line carried them), and, with the README's sample kept on the device,
//     the first result once the kept answers are put back;
//   - a second visit there (CPU 4x, 400 kbit/s), the site kept by the page's
//     service worker: the first field and the first result;
//   - first visits in each engine at full speed: the first field and the
//     first result;
//   - the whole site's bytes, compressed and not.
// Each figure is a median and a maximum over the runs.
//
// usage: node bench/page_bench.js [SITE_DIR] [--engines=chromium,firefox,webkit]
//          [--changes=N] [--loads=N] [--rates=400,128] [--no-second] [--json=FILE]
//          [--field=SELECTOR --check=SELECTOR]
// --changes=0 leaves the change out, --loads=0 the loads; --loads (default
// 10) is the number of each kind of load; --field and --check name another
// page's first field and the element of its check (--check= for none), to
// measure an older page's first field against this one in the same run.
// SITE_DIR defaults to build/web/web/site (cmake --preset web && cmake
// --build --preset web). The drivers come from web/test (cd web/test && npm
// ci, with PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
// SE_OFFLINE=true: they use Debian's browsers). Every port is one the system
// picks.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const root = path.join(__dirname, "..");
const { launch, FRAME_PATH, FRAME_PAGE, ENGINES } = require(path.join(root, "web", "test", "engines.js"));

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const found = args.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : fallback;
};
const siteDir = path.resolve(args.find((a) => !a.startsWith("--")) || path.join(root, "build", "web", "web", "site"));
const engines = option("engines", ENGINES.join(",")).split(",");
const changes = Number(option("changes", "40"));
const loads = Number(option("loads", "10"));
const rates = option("rates", "400,128").split(",").filter((r) => r !== "").map(Number);
const second = !args.includes("--no-second");
const jsonFile = option("json", null);
if (!fs.existsSync(path.join(siteDir, "index.html"))) {
  console.error(`page_bench: no site in ${siteDir} (build it: cmake --preset web && cmake --build --preset web)`);
  process.exit(2);
}

// What the page is made of, for the measures: the first field, the result
// and the picture.
const FIELD = option("field", "#a1");
const FIELD_CHECK = option("check", "#a1-check");
const RESULT = "#report";
const PICTURE = "#chart";
// The answers of the README's sample session.
const SAMPLE = fs.readFileSync(path.join(root, "tests", "inputs", "sample_session.in"), "latin1").split("\n").slice(0, 15);

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm", ".woff2": "font/woff2",
                ".txt": "text/plain; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml",
                ".json": "application/json", ".webmanifest": "application/manifest+json" };
// Already compressed: sent as they are, as hosts do.
const STORED = new Set([".woff2", ".png"]);

// The site with gzip (level 9, each file compressed once), and the frame
// page of engines.js; on a port the system picks.
function startServer() {
  const cache = new Map();
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (rel === FRAME_PATH) {
      res.writeHead(200, { "Content-Type": TYPES[".html"] }).end(FRAME_PAGE);
      return;
    }
    const file = path.join(siteDir, rel.endsWith("/") ? rel + "index.html" : rel);
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const ext = path.extname(file);
    const headers = { "Content-Type": TYPES[ext] || "application/octet-stream", "Cache-Control": "no-cache" };
    let body = fs.readFileSync(file);
    // ?watch: the page with the watching script first (benchOtherEngine),
    // and with &kept, the sample kept on the device before the page reads it.
    const query = new URL(req.url, "http://x").searchParams;
    if (ext === ".html" && query.has("watch")) {
      const first = `<script>${query.has("kept") ? keptScript() : ""}${watchSource}</script>`;
      body = Buffer.from(String(body).replace(/<meta charset="utf-8">|<head>/, (m) => m + first));
    }
    if (!STORED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      if (query.has("watch")) body = zlib.gzipSync(body, { level: 9 });
      else {
        if (!cache.has(file)) cache.set(file, zlib.gzipSync(body, { level: 9 }));
        body = cache.get(file);
      }
      headers["Content-Encoding"] = "gzip";
      headers.Vary = "Accept-Encoding";
    }
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Every file of the site: bytes as they are and as served.
function siteBytes() {
  let plain = 0;
  let served = 0;
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir)) {
      const file = path.join(dir, name);
      if (fs.statSync(file).isDirectory()) {
        walk(file);
        continue;
      }
      const body = fs.readFileSync(file);
      plain += body.length;
      served += STORED.has(path.extname(file)) ? body.length : zlib.gzipSync(body, { level: 9 }).length;
    }
  };
  walk(siteDir);
  return { plain, served };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const summary = (xs) => ({ median: median(xs), max: Math.max(...xs), runs: xs.length });
const ms = (x) => `${x.toFixed(1)} ms`;

// In the page: for each value, puts it in the field as one input event and
// times how long until the result and the picture have both changed, until
// the engine has laid them out (a forced layout), and until the frame after
// that has begun. Each change comes at a random moment of the frame (as a
// key press does), so that the last figure is the wait a user sees, a frame
// being 16.7 ms at 60 Hz.
async function timeChanges(field, result, picture, values) {
  const input = document.querySelector(field);
  const seen = () => {
    const r = document.querySelector(result);
    const p = document.querySelector(picture);
    return `${r ? r.textContent : ""}\u0000${p ? p.innerHTML : ""}`;
  };
  const drawn = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  }));
  const out = [];
  for (const value of values) {
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 17));
    const before = document.querySelector(result).textContent;
    const beforePicture = document.querySelector(picture) ? document.querySelector(picture).innerHTML : "";
    const was = seen();
    const t0 = performance.now();
    input.value = value;
    input.dispatchEvent(new Event("input", { bubbles: true }));
    await new Promise((resolve, reject) => {
      const done = () => {
        const r = document.querySelector(result);
        const p = document.querySelector(picture);
        return seen() !== was && r.textContent !== before && p && p.innerHTML !== beforePicture;
      };
      if (done()) {
        resolve();
        return;
      }
      const observer = new MutationObserver(() => {
        if (done()) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
      setTimeout(() => {
        observer.disconnect();
        reject(new Error(`no change after ${value}`));
      }, 5000);
    });
    const changed = performance.now() - t0;
    void document.querySelector(picture).getBoundingClientRect().height;
    void document.querySelector(result).offsetHeight;
    const laidOut = performance.now() - t0;
    await drawn();
    out.push({ changed, laidOut, drawn: performance.now() - t0 });
  }
  return out;
}

async function benchChange(engineName, origin) {
  const engine = await launch(engineName, { origin, ports: "0" });
  try {
    const page = await engine.newPage({ width: 390, height: 844, fresh: engineName === "webkit" });
    await page.goto(`${origin}/`);
    await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
    // The sample typed in, so that a result and a picture are shown.
    await page.evaluate((answers) => {
      try {
        localStorage.clear();
      } catch {
        // no storage: nothing kept
      }
      answers.forEach((a, i) => {
        const input = document.getElementById(`a${i + 1}`);
        input.value = a;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      });
      return true;
    }, SAMPLE);
    await page.waitFor((r, p) => document.querySelector(r) && document.querySelector(r).textContent !== ""
      && document.querySelector(p) !== null && document.querySelector(p).querySelector("svg") !== null, RESULT, PICTURE);
    // The wage from 851 yen up: each value a new result. The first five warm
    // the engine up and are not counted.
    const values = Array.from({ length: changes + 5 }, (_, i) => String(851 + i));
    const times = (await page.evaluate(timeChanges, FIELD, RESULT, PICTURE, values)).slice(5);
    await page.close();
    return { changed: summary(times.map((t) => t.changed)), laidOut: summary(times.map((t) => t.laidOut)),
             drawn: summary(times.map((t) => t.drawn)) };
  } finally {
    await engine.close();
  }
}

// Run in the page before its own scripts (an init script in Chromium, put
// into the page by the server in the other engines): notes when the first
// field is on the first screen and can take typing, when its check first
// shows a word for what was typed (window.__marks.typed, set by the
// benchmark), and when the result first shows, in ms from the start of the
// page's load.
function watchLoad(field, check, result) {
  const marks = (window.__marks = {});
  const tick = () => {
    const now = performance.now();
    const input = document.querySelector(field);
    if (marks.field === undefined && input && !input.disabled && !input.readOnly) {
      const box = input.getBoundingClientRect();
      if (box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight
          && getComputedStyle(input).visibility !== "hidden") {
        marks.field = now;
      }
    }
    const words = check === "" ? null : document.querySelector(check);
    if (marks.check === undefined && marks.typed !== undefined && words && words.textContent.trim() !== "") {
      marks.check = now;
    }
    const shown = document.querySelector(result);
    if (marks.result === undefined && shown && !shown.hidden && shown.textContent.trim() !== "") marks.result = now;
    if (marks.result === undefined || marks.check === undefined) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
const watchSource = `(${watchLoad.toString()})(${JSON.stringify(FIELD)}, ${JSON.stringify(FIELD_CHECK)}, ${JSON.stringify(RESULT)});`;

// The answers kept on the device, as the page keeps them (web/store.js):
// the README's sample for this calendar year.
const STORAGE_KEY = "torubaniku-answers";
const keptValue = () => JSON.stringify({ years: { [new Date().getFullYear()]: SAMPLE }, declined: [] });
const keptScript = () => `try { localStorage.setItem(${JSON.stringify(STORAGE_KEY)}, ${JSON.stringify(keptValue())}); } catch {}`;

// A slow phone in Chromium: its CPU 4x slower and, with kbps, the line at
// kbps with 400 ms of latency, for this page's loads.
async function slowPhone(page, kbps) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  if (kbps) {
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 400, downloadThroughput: (kbps * 1000) / 8, uploadThroughput: (kbps * 1000) / 8,
    });
  }
  return cdp;
}

const WAIT = { timeout: 60000, polling: 20 };

// One load in Chromium, in `context`, on a slow phone: when the first field
// is ready and the bytes that had arrived by then (every byte the line
// delivered, the page's own and those of files still on their way); with
// `type`, "abc" typed at once, as a user who saw the field would (the letters
// that its check must refuse), and when the check answers; with `result`,
// when the result first shows (with `keep`, the answers kept on the device).
async function chromiumLoad(context, origin, { kbps, type, result, keep }) {
  const page = await newPage(context, keep);
  await page.evaluateOnNewDocument(watchSource);
  const cdp = await slowPhone(page, kbps);
  // What the line delivered for each request: its chunks as they came and,
  // once whole, its bytes with the headers. Chromium reports the page's own
  // HTML whole only: it is counted whole, as the first field needs it.
  let wallMinusMonotonic = null;
  let documentId = null;
  const requests = new Map();
  const request = (id) => {
    if (!requests.has(id)) requests.set(id, { chunks: [], finishedAt: Infinity, bytes: 0 });
    return requests.get(id);
  };
  cdp.on("Network.requestWillBeSent", (e) => {
    if (wallMinusMonotonic === null) wallMinusMonotonic = e.wallTime - e.timestamp;
    if (documentId === null && e.type === "Document") documentId = e.requestId;
  });
  cdp.on("Network.dataReceived", (e) => request(e.requestId).chunks.push({ at: e.timestamp, bytes: e.encodedDataLength }));
  cdp.on("Network.loadingFinished", (e) => Object.assign(request(e.requestId), { finishedAt: e.timestamp,
                                                                                   bytes: e.encodedDataLength }));
  // Not awaited to its load: the field is watched from the first document
  // on, as a user sees it.
  const loaded = page.goto(`${origin}/`, { waitUntil: "load", timeout: 60000 });
  await page.waitForFunction(() => window.__marks && window.__marks.field !== undefined, WAIT);
  let kept = null;
  if (type) {
    await page.evaluate(() => {
      window.__marks.typed = performance.now();
    });
    await page.type(FIELD, "abc");
    kept = await page.$eval(FIELD, (e) => e.value);
    if (FIELD_CHECK !== "") await page.waitForFunction(() => window.__marks.check !== undefined, WAIT);
  }
  if (result) await page.waitForFunction(() => window.__marks.result !== undefined, WAIT);
  const marks = await page.evaluate(() => ({ ...window.__marks, origin: performance.timeOrigin,
                                             controlled: navigator.serviceWorker && navigator.serviceWorker.controller !== null }));
  await loaded;
  await page.close();
  // The first field's moment on the browser's own clock, which the line's
  // events are timed by.
  const cut = (marks.origin + marks.field) / 1000 - wallMinusMonotonic;
  let bytesBefore = 0;
  for (const [id, r] of requests) {
    if (id === documentId || r.finishedAt <= cut) bytesBefore += r.bytes;
    else bytesBefore += r.chunks.filter((c) => c.at <= cut).reduce((n, c) => n + c.bytes, 0);
  }
  return { ...marks, kept, bytesBefore };
}

async function chromium() {
  const puppeteer = require(path.join(root, "web", "test", "node_modules", "puppeteer-core"));
  const executablePath = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));
  return puppeteer.launch({ browser: "chrome", executablePath, headless: true, args: ["--no-sandbox"] });
}

// A page of a phone's size; with `keep`, the sample kept on the device
// before the page's own scripts run.
async function newPage(context, keep) {
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844 });
  if (keep) await page.evaluateOnNewDocument(keptScript());
  return page;
}

// First visits on a slow phone at kbps: `loads` with nothing kept and "abc"
// typed at the first field, and `loads` with the sample kept, to its first
// result.
async function benchFirstVisit(browser, origin, kbps) {
  const typed = [];
  const kept = [];
  for (let i = 0; i < loads; ++i) {
    for (const [list, keep] of [[typed, false], [kept, true]]) {
      const context = await browser.createBrowserContext();
      try {
        list.push(await chromiumLoad(context, origin, { kbps, type: !keep, result: keep, keep }));
      } finally {
        await context.close();
      }
    }
  }
  return {
    field: summary(typed.map((r) => r.field)),
    check: FIELD_CHECK === "" ? null : summary(typed.map((r) => r.check)),
    typingKept: typed.every((r) => r.kept === "abc"),
    result: summary(kept.map((r) => r.result)),
    fieldKept: summary(kept.map((r) => r.field)),
    bytesBefore: summary(typed.map((r) => r.bytesBefore)),
  };
}

// A second visit on a slow phone (CPU 4x, 400 kbit/s, 400 ms): a first
// visit in a fresh context, until the page's service worker is active (it
// has kept the site), then the page again, to its first result.
async function benchSecondVisit(browser, origin) {
  const runs = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    try {
      const first = await newPage(context, true);
      await first.goto(`${origin}/`);
      await first.evaluate(() => navigator.serviceWorker.ready.then((r) => (r.active.state === "activated" ? true
        : new Promise((resolve) => r.active.addEventListener("statechange", () => {
          if (r.active.state === "activated") resolve(true);
        })))));
      await first.close();
      runs.push(await chromiumLoad(context, origin, { kbps: 400, result: true, keep: true }));
    } finally {
      await context.close();
    }
  }
  return {
    field: summary(runs.map((r) => r.field)), result: summary(runs.map((r) => r.result)),
    controlled: runs.every((r) => r.controlled),
  };
}

// First visits in another engine (engines.js), at full speed, the sample
// kept: the first field and the first result. The server puts the watching
// script and the kept answers into the page.
async function benchOtherEngine(name, origin) {
  const engine = await launch(name, { origin, ports: "0" });
  const runs = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const page = await engine.newPage({ width: 390, height: 844, fresh: name === "webkit" });
      try {
        await page.goto(`${origin}/?watch&kept`);
        runs.push(await page.waitFor(() => window.__marks && window.__marks.field !== undefined
          && window.__marks.result !== undefined && window.__marks));
      } finally {
        await page.close();
      }
    }
  } finally {
    await engine.close();
  }
  return { field: summary(runs.map((r) => r.field)), result: summary(runs.map((r) => r.result)) };
}

const figure = (s) => `median ${ms(s.median)}, max ${ms(s.max)}`;

async function main() {
  const server = await startServer();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const results = { site: siteBytes(), change: {}, firstVisit: {}, secondVisit: null, unthrottled: {} };
  try {
    for (const name of changes > 0 ? engines : []) {
      results.change[name] = await benchChange(name, origin);
      const c = results.change[name];
      console.log(`${name}: a change to the result and the picture: median ${ms(c.changed.median)}, max ${ms(c.changed.max)}; ` +
                  `laid out: median ${ms(c.laidOut.median)}, max ${ms(c.laidOut.max)}; ` +
                  `to the next frame: median ${ms(c.drawn.median)}, max ${ms(c.drawn.max)} (${c.changed.runs} changes)`);
    }
    if (engines.includes("chromium") && loads > 0) {
      const browser = await chromium();
      try {
        for (const kbps of rates) {
          const f = (results.firstVisit[kbps] = await benchFirstVisit(browser, origin, kbps));
          console.log(`chromium, CPU 4x slower, ${kbps} kbit/s, 400 ms (${f.field.runs} loads each):`);
          console.log(`  first field ready: ${figure(f.field)} (with the answers kept: ${figure(f.fieldKept)})`);
          if (f.check) console.log(`  its check answers "abc" typed then: ${figure(f.check)} (typing kept: ${f.typingKept})`);
          console.log(`  first result, the kept answers put back: ${figure(f.result)}`);
          console.log(`  bytes before the first field, compressed: median ${f.bytesBefore.median}, max ${f.bytesBefore.max}`);
        }
        if (second) {
          const s = (results.secondVisit = await benchSecondVisit(browser, origin));
          console.log(`chromium, second visit (service worker), CPU 4x slower, 400 kbit/s, 400 ms (${s.field.runs} loads; ` +
                      `served by the worker: ${s.controlled}):`);
          console.log(`  first field ready: ${figure(s.field)}; first result: ${figure(s.result)}`);
        }
      } finally {
        await browser.close();
      }
    }
    for (const name of loads > 0 ? engines : []) {
      const u = (results.unthrottled[name] = await benchOtherEngine(name, origin));
      console.log(`${name}, full speed (${u.field.runs} loads): first field ready: ${figure(u.field)}; ` +
                  `first result: ${figure(u.result)}`);
    }
    console.log(`the whole site: ${results.site.served} bytes served with gzip, ${results.site.plain} not`);
  } finally {
    server.close();
  }
  if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify(results, null, 2) + "\n");
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
