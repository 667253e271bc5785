// The page's speed, as a benchmark (never a test: it reports, it does not
// judge), against a server on 127.0.0.1 that compresses with gzip as a host
// would:
//   - a change in one field to the updated result and picture, in each of
//     the three engines of web/test/engines.js (Chromium, Firefox, WebKit),
//     at 390x844: the time until both have changed in the page, and until
//     the frame after that has been drawn;
//   - the first field ready in Chromium with its CPU slowed 4x and the line
//     at 400 kbit/s with 400 ms of latency: visible on the first screen and
//     taking typing, and when its check first answers what was typed;
//   - the bytes that arrived before the first field was ready, compressed
//     and not, and the whole site's.
// Each figure is a median and a maximum over the runs.
//
// usage: node bench/page_bench.js [SITE_DIR] [--engines=chromium,firefox,webkit]
//          [--changes=N] [--loads=N] [--json=FILE] [--field=SELECTOR --check=SELECTOR]
// --changes=0 leaves the change out; --field and --check name another
// page's first field and the element of its check (--check= for none), to
// measure an older page's first field against this one in the same run;
// --prompt reports too when the page's console showed its first question
// (window.torubaniku.firstPromptMs), as the page before the form did.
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
const loads = Number(option("loads", "5"));
const jsonFile = option("json", null);
const prompt = args.includes("--prompt");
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
    if (!STORED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      if (!cache.has(file)) cache.set(file, zlib.gzipSync(body, { level: 9 }));
      body = cache.get(file);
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

// Run in the page before its own scripts: notes when the first field is on
// the first screen and can take typing, which resources had arrived by
// then, and when its check first shows a word.
function watchFirstField(field, check) {
  const mark = () => {
    const input = document.querySelector(field);
    if (window.__firstField === undefined && input && !input.disabled && !input.readOnly) {
      const box = input.getBoundingClientRect();
      if (box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight
          && getComputedStyle(input).visibility !== "hidden") {
        window.__firstField = performance.now();
        window.__arrived = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
          .filter((e) => e.responseEnd > 0 && e.responseEnd <= window.__firstField)
          .map((e) => ({ name: e.name, encoded: e.encodedBodySize, decoded: e.decodedBodySize }));
      }
    }
    const words = check === "" ? null : document.querySelector(check);
    if (check === "" && window.__firstField !== undefined) window.__checkShown = window.__firstField;
    if (window.__checkShown === undefined && window.__typed !== undefined && words && words.textContent.trim() !== "") {
      window.__checkShown = performance.now();
    }
    if (window.__checkShown === undefined) requestAnimationFrame(mark);
  };
  requestAnimationFrame(mark);
}

async function benchFirstField(origin) {
  const puppeteer = require(path.join(root, "web", "test", "node_modules", "puppeteer-core"));
  const chromiumPath = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));
  const browser = await puppeteer.launch({ browser: "chrome", executablePath: chromiumPath, headless: true,
                                           args: ["--no-sandbox"] });
  const waiting = { timeout: 60000, polling: 50 };
  const runs = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844 });
      await page.evaluateOnNewDocument(`(${watchFirstField.toString()})(${JSON.stringify(FIELD)}, ${JSON.stringify(FIELD_CHECK)})`);
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8,
      });
      // Not awaited to its load: the field is watched from the first
      // document on, as a user sees it.
      const loaded = page.goto(`${origin}/`, { waitUntil: "load", timeout: 60000 });
      await page.waitForFunction(() => window.__firstField !== undefined, waiting);
      // Typing at once, as a user who saw the field would: the letters that
      // the check must refuse.
      await page.evaluate(() => {
        window.__typed = performance.now();
      });
      await page.type(FIELD, "abc");
      const kept = await page.$eval(FIELD, (e) => e.value);
      if (FIELD_CHECK === "") await page.evaluate(() => {
        window.__checkShown = window.__firstField;
      });
      await page.waitForFunction(() => window.__checkShown !== undefined, waiting);
      if (prompt) await page.waitForFunction(() => window.torubaniku && window.torubaniku.firstPromptMs, waiting);
      const got = await page.evaluate(() => ({ field: window.__firstField, typed: window.__typed,
                                               check: window.__checkShown, arrived: window.__arrived,
                                               prompt: window.torubaniku ? window.torubaniku.firstPromptMs : null }));
      runs.push({ ...got, kept });
      await loaded;
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const arrived = runs[0].arrived;
  return {
    field: summary(runs.map((r) => r.field)),
    check: summary(runs.map((r) => r.check)),
    typingKept: runs.every((r) => r.kept === "abc"),
    prompt: prompt ? summary(runs.map((r) => r.prompt)) : null,
    bytesBefore: {
      compressed: arrived.reduce((n, e) => n + e.encoded, 0),
      plain: arrived.reduce((n, e) => n + e.decoded, 0),
      files: arrived.map((e) => `${new URL(e.name).pathname} ${e.encoded}/${e.decoded}`),
    },
  };
}

async function main() {
  const server = await startServer();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const results = { site: siteBytes(), change: {}, firstField: null };
  try {
    for (const name of changes > 0 ? engines : []) {
      results.change[name] = await benchChange(name, origin);
      const c = results.change[name];
      console.log(`${name}: a change to the result and the picture: median ${ms(c.changed.median)}, max ${ms(c.changed.max)}; ` +
                  `laid out: median ${ms(c.laidOut.median)}, max ${ms(c.laidOut.max)}; ` +
                  `to the next frame: median ${ms(c.drawn.median)}, max ${ms(c.drawn.max)} (${c.changed.runs} changes)`);
    }
    if (engines.includes("chromium") && loads > 0) {
      const f = (results.firstField = await benchFirstField(origin));
      console.log(`chromium, CPU 4x slower, 400 kbit/s, 400 ms: first field ready median ${ms(f.field.median)}, ` +
                  `max ${ms(f.field.max)}; its check answers "abc" typed then at median ${ms(f.check.median)}, ` +
                  `max ${ms(f.check.max)} (${f.field.runs} loads; typing kept: ${f.typingKept})`);
      if (f.prompt) console.log(`first question in the console: median ${ms(f.prompt.median)}, max ${ms(f.prompt.max)}`);
      console.log(`bytes before the first field: ${f.bytesBefore.compressed} compressed, ${f.bytesBefore.plain} not ` +
                  `(${f.bytesBefore.files.join(", ")})`);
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
