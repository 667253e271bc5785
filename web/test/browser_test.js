// Browser test of the web page: Debian's chromium (headless, found on PATH)
// driven by playwright-core, against a server on 127.0.0.1 only. What the
// page shows and saves is checked against the Linux build's output for the
// same answers.
//
// usage: node browser_test.js SITE_DIR LINUX_BINARY OUT_DIR
// OUT_DIR receives the phone-sized screenshots and timings.json.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { spawnSync } = require("child_process");
const { chromium } = require("playwright-core");

const [siteDir, linuxBinary, outDir] = process.argv.slice(2);
if (!siteDir || !linuxBinary || !outDir) {
  console.error("usage: node browser_test.js SITE_DIR LINUX_BINARY OUT_DIR");
  process.exit(2);
}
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

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // Not here, or not executable: the next folder of PATH.
    }
  }
  throw new Error(`${name} not found on PATH`);
}

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".woff": "font/woff", ".txt": "text/plain; charset=utf-8",
                ".png": "image/png" };
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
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
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- driving the page ------------------------------------------------------

async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.errors = errors;
  await page.goto(url);
  await waitForRead(page, 1);
  return page;
}

// Waits until the run has asked for its `n`th line, or has ended.
async function waitForRead(page, n) {
  await page.waitForFunction(
    (k) => window.torubaniku && (window.torubaniku.reads >= k || window.torubaniku.exitStatus !== null),
    n, { timeout: 10000 });
}

async function answer(page, text) {
  const before = await page.evaluate(() => window.torubaniku.reads);
  await page.fill("#answer", text);
  await page.click("#send");
  await waitForRead(page, before + 1);
}

async function finished(page) {
  await page.waitForFunction(() => window.torubaniku.exitStatus !== null, null, { timeout: 10000 });
  return page.evaluate(() => window.torubaniku.exitStatus);
}

// The screen's lines: [{text, answer}] in order.
const screenLines = (page) => page.$$eval("#screen .line",
  (els) => els.map((e) => ({ text: e.textContent, answer: e.classList.contains("answer") })));
const programLines = async (page) => (await screenLines(page)).filter((l) => !l.answer).map((l) => l.text);

// --- checks ----------------------------------------------------------------

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}\n     ${String(e.stack || e).split("\n").join("\n     ")}`);
  }
}
function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const b = JSON.stringify(expected);
  if (a !== b) throw new Error(`${what}:\n  page:  ${a}\n  Linux: ${b}`);
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// Number fields: the right edge of the last digit before the closing 円 of
// every month line, the total line and the verdict line.
const numberFieldEnds = (page) => page.$$eval("#screen .line:not(.answer)", (els) => {
  const out = [];
  for (const el of els) {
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
});

const noSidewaysScroll = (page) => page.evaluate(() => ({
  scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth,
  screen: document.getElementById("screen").scrollWidth,
  screenClient: document.getElementById("screen").clientWidth,
}));

(async () => {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  const desk = await browser.newContext({ acceptDownloads: true });
  const timings = {};

  const size = fs.readdirSync(siteDir, { recursive: true })
    .map((f) => path.join(siteDir, f)).filter((f) => fs.statSync(f).isFile())
    .reduce((n, f) => n + fs.statSync(f).size, 0);
  timings.siteBytes = size;

  try {
    // Everything the page loads, uncompressed: a phone on a slow line fetches
    // it all before the first prompt.
    await check("the whole page is at most 150 KB", async () => {
      expect(size <= 150 * 1000, `the site holds ${size} bytes`);
    });

    await check("first prompt on screen (timed, not asserted)", async () => {
      const times = [];
      for (let i = 0; i < 7; ++i) {
        const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
        const page = await open(context, url);
        await page.waitForFunction(() => window.torubaniku.firstPromptMs !== null);
        times.push(await page.evaluate(() => window.torubaniku.firstPromptMs));
        await context.close();
      }
      times.sort((a, b) => a - b);
      timings.firstPromptMs = { median: times[3], runs: times };
      console.log(`     first prompt after ${times[3].toFixed(0)} ms (median of 7: ${times.map((t) => t.toFixed(0)).join(", ")})`);
    });

    await check("page: Japanese, numeric input, the line it estimates against", async () => {
      const page = await open(desk, url);
      expectEqual(await page.getAttribute("html", "lang"), "ja", "lang");
      expectEqual(await page.getAttribute("#answer", "inputmode"), "numeric", "inputmode");
      const body = await page.textContent("body");
      expect(body.includes("103万円") && body.includes("2025年の税制改正より前"), "no word of the 1,030,000 yen line");
      for (const label of ["送信", "中断 (Ctrl-C)", "やり直す", "出力を保存"]) {
        expect((await page.$$(`button:has-text("${label}")`)).length === 1, `no button ${label}`);
      }
      await page.close();
    });

    await check("the README's sample dialogue: the page shows the Linux output, status 0", async () => {
      const expected = linux(answersInput(SAMPLE));
      const page = await open(desk, url);
      for (const a of SAMPLE) await answer(page, a);
      expectEqual(await finished(page), expected.status, "exit status");
      expectEqual(await programLines(page), linesOf(expected.bytes), "lines");
      // Each answer right after its prompt.
      const lines = await screenLines(page);
      const echoed = lines.map((l, i) => (l.answer ? [lines[i - 1].text, l.text] : null)).filter(Boolean);
      // The wage prompt is the third line, January's the ninth, after the
      // fare and three notes.
      const want = linesOf(expected.bytes);
      expectEqual(echoed[0], [want[2], "850"], "the wage after its prompt");
      expectEqual(echoed[3], [want[8], "100000"], "January after its prompt");
      expectEqual(echoed.length, SAMPLE.length, "answers echoed");
      expect((await page.textContent("#status")).includes("0"), "status not shown");
      expect(page.errors.length === 0, `page errors: ${page.errors}`);

      await check("saved output is byte-identical to the Linux standard output", async () => {
        const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
        const saved = fs.readFileSync(await download.path());
        expect(saved.equals(expected.bytes),
               `saved ${saved.length} bytes, Linux wrote ${expected.bytes.length}; differ`);
      });
      await check("typed text becomes code page 932 bytes", async () => {
        // The program's own output decoded and encoded again gives its bytes.
        const again = await page.evaluate((text) => Array.from(shiftJis.encode(text)), sjis.decode(expected.bytes));
        expect(Buffer.from(again).equals(expected.bytes), "round trip of the output differs");
        const cases = [["８５０", [0x82, 0x57, 0x82, 0x54, 0x82, 0x4f]], ["ｱ", [0xb1]], ["é€", [0x3f, 0x3f]],
                       ["≒", [0x81, 0xe0]], ["ⅰ", [0xfa, 0x40]], ["\u001a", [0x1a]], ["😀", [0x3f]]];
        for (const [text, bytes] of cases) {
          expectEqual(await page.evaluate((t) => Array.from(shiftJis.encode(t)), text), bytes, `bytes of ${text}`);
        }
      });
      await page.close();
    });

    const stops = [
      { name: "8.5 as the wage: IO-07 with its traceback, status 1", answers: ["8.5"], code: "IO-07", status: 1 },
      { name: "８５０ typed anyway: IO-07 as at a console", answers: ["８５０"], code: "IO-07", status: 1,
        input: Buffer.from([0x82, 0x57, 0x82, 0x54, 0x82, 0x4f, 0x0a]) },
    ];
    for (const s of stops) {
      await check(s.name, async () => {
        const expected = linux(s.input || answersInput(s.answers));
        const page = await open(desk, url);
        for (const a of s.answers) await answer(page, a);
        expectEqual(await finished(page), s.status, "exit status");
        expectEqual(expected.status, s.status, "Linux exit status");
        const lines = await programLines(page);
        expectEqual(lines, linesOf(expected.bytes), "lines");
        const err = lines.findIndex((l) => l.startsWith(`*ERR* ${s.code} `));
        expect(err >= 0 && err + 2 === lines.length && lines[err + 1].startsWith("  in "),
               "no diagnostic with one traceback line at the end");
        await page.close();
      });
    }

    await check("Ctrl-C, then an answer: the read completes, then KO-05 and status 130", async () => {
      const page = await open(desk, url);
      await page.click("#interrupt");
      expect((await programLines(page)).every((l) => !l.startsWith("*ERR*")), "stopped before the answer");
      await answer(page, "850");
      expectEqual(await finished(page), 130, "exit status");
      const lines = await programLines(page);
      // Up to the wage prompt as the Linux build, then the stop at the read
      // of the wage: its traceback line is the one of a bad wage.
      const start = linesOf(linux("850\n").bytes).slice(0, 3);
      const badWage = linesOf(linux("8.5\n").bytes);
      expectEqual(lines.length, 5, "line count");
      expectEqual(lines.slice(0, 3), start, "lines before the stop");
      expect(lines[3].startsWith("*ERR* KO-05 "), `not the KO-05 diagnostic: ${lines[3]}`);
      expectEqual(lines[4], badWage[badWage.length - 1], "traceback");
      await page.close();
    });

    await check("Ctrl-C, then a bad answer: only the answer's own stop, as at the console", async () => {
      const page = await open(desk, url);
      await page.click("#interrupt");
      await answer(page, "8.5");
      expectEqual(await finished(page), 1, "exit status");
      expectEqual(await programLines(page), linesOf(linux("8.5\n").bytes), "lines");
      await page.close();
    });

    await check("a line longer than one read (70,000 blanks, then 850) is cut and passed over", async () => {
      const long = " ".repeat(70000) + "850";
      const page = await open(desk, url);
      await answer(page, long);
      await answer(page, "850");
      // Now waiting for the hours: the Linux build's lines up to that prompt.
      await page.waitForFunction((n) => document.querySelectorAll("#screen .line:not(.answer)").length >= n, 4);
      const expected = linesOf(linux(long + "\n850\n").bytes);
      expectEqual(await programLines(page), expected.slice(0, 4), "lines");
      await page.close();
    });

    for (const [name, typed] of [["U+001A alone", "\u001a"], ["850 then U+001A", "850\u001a"],
                                 ["U+001A then 850", "\u001a850"]]) {
      await check(`an answer holding 0x1A ends the input (${name}): IO-09 end of file, status 1`, async () => {
        const page = await open(desk, url);
        await answer(page, typed);
        expectEqual(await finished(page), 1, "exit status");
        // As the Linux build at the end of its input, before the wage.
        const lines = await programLines(page);
        expectEqual(lines, linesOf(linux("").bytes), "lines");
        expect(lines[lines.length - 2].startsWith("*ERR* IO-09 "), "not the IO-09 diagnostic");
        await page.close();
      });
    }

    await check("start again: a new run from the title, the old one and its Ctrl-C gone", async () => {
      const page = await open(desk, url);
      await answer(page, "850");
      // A pending interrupt of the old run must not reach the new one.
      await page.click("#interrupt");
      await page.click("#restart");
      await waitForRead(page, 1);
      const lines = await programLines(page);
      expectEqual(lines, linesOf(linux("").bytes).slice(0, 3), "a fresh start");
      expectEqual((await screenLines(page)).length, 3, "screen cleared");
      for (const a of SAMPLE) await answer(page, a);
      expectEqual(await finished(page), 0, "exit status");
      expectEqual(await programLines(page), linesOf(linux(answersInput(SAMPLE)).bytes), "second run");
      await page.close();
    });

    const phoneOf = (width, height) => browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3,
                                                           isMobile: true, hasTouch: true });
    const phone = await phoneOf(390, 844);
    // The phone of the screenshot, and a narrower one.
    for (const [width, height, context] of [[390, 844, phone], [320, 568, await phoneOf(320, 568)]]) {
      await check(`phone size ${width}x${height}: no sideways scroll, number fields end at one x`, async () => {
        const page = await open(context, url);
        for (const a of SAMPLE) await answer(page, a);
        expectEqual(await finished(page), 0, "exit status");
        await page.evaluate(() => document.fonts.ready);
        const sizes = await noSidewaysScroll(page);
        expect(sizes.scroll <= sizes.client && sizes.screen <= sizes.screenClient, `sideways: ${JSON.stringify(sizes)}`);
        const ends = await numberFieldEnds(page);
        expectEqual(ends.length, 14, "report lines measured");
        expect(ends.every((e) => e.rows === 1), `report lines wrapped: ${JSON.stringify(ends)}`);
        const xs = ends.map((e) => e.right);
        expect(Math.max(...xs) - Math.min(...xs) < 0.5, `fields end at ${JSON.stringify(ends)}`);
        expect(await page.evaluate(() => document.fonts.check('15px "Torubaniku Mono"')), "font not loaded");
        if (width === 390) {
          await page.screenshot({ path: path.join(outDir, "phone.png") });
          await page.screenshot({ path: path.join(outDir, "phone-full.png"), fullPage: true });
        }
        await page.close();
      });
    }

    await check("phone size: a stop's long diagnostic wraps, no sideways scroll", async () => {
      const page = await open(phone, url);
      await answer(page, "T");
      expectEqual(await finished(page), 1, "exit status");
      expectEqual(await programLines(page), linesOf(linux("T\n").bytes), "lines");
      const sizes = await noSidewaysScroll(page);
      expect(sizes.scroll <= sizes.client && sizes.screen <= sizes.screenClient, `sideways: ${JSON.stringify(sizes)}`);
      await page.screenshot({ path: path.join(outDir, "phone-stop.png") });
      await page.close();
    });
  } finally {
    await browser.close();
    server.close();
  }

  fs.writeFileSync(path.join(outDir, "timings.json"), JSON.stringify(timings, null, 2) + "\n");
  const failed = results.filter((r) => !r.ok).length;
  console.log(`browser test: ${results.length - failed} passed, ${failed} failed; site ${size} bytes; ` +
              `screenshots in ${outDir}`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
