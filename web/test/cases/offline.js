// The page without the network: the site kept by its service worker, and
// torubaniku.html, the whole page in one file opened from the disk.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { spawnSync } = require("child_process");
const { pathToFileURL } = require("url");
const { freePort } = require("../engines");

// torubaniku.html is made beside the site's folder.
const oneFile = (ctx) => path.resolve(ctx.siteDir, "..", "torubaniku.html");

// Runs the README's sample session in the page, and checks the screen
// against the Linux build.
async function runSample(page, { helpers, linux, SAMPLE, expectEqual }) {
  const expected = linux(helpers.answersInput(SAMPLE));
  await helpers.sendAll(page, SAMPLE);
  expectEqual(await helpers.finished(page), expected.status, "exit status");
  expectEqual(await helpers.programLines(page), helpers.linesOf(expected.bytes), "lines");
}

// A plain server of `dir` on 127.0.0.1, for a site of the case's own.
async function serveCopy(dir, types) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, rel.endsWith("/") ? rel + "index.html" : rel);
    fs.readFile(file, (err, data) => {
      if (err) res.writeHead(404).end();
      else res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" }).end(data);
    });
  });
  const port = await freePort(process.env.TBK_OWN_PORTS || "18250-18299");
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((resolve) => server.close(resolve)) };
}

// Loads the site once, then cuts the network (Chromium) or stops the
// server, reloads and runs the sample.
async function offlineReload(page, ctx) {
  const { helpers, expect, expectEqual, engine, server } = ctx;
  await helpers.open(page);
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });
  const built = /const CACHE = "(torubaniku-[0-9a-f]{16})";/.exec(
    fs.readFileSync(path.join(ctx.siteDir, "sw.js"), "utf8"));
  expect(built !== null, "sw.js names no cache");
  expectEqual(kept, [built[1]], "caches after the first load");

  const cut = engine === "chromium" ? () => page.setOffline(true) : () => server.stop();
  const restore = engine === "chromium" ? () => page.setOffline(false) : () => server.start();
  await cut();
  try {
    // Nothing can be fetched now: a file the worker does not keep fails.
    const probe = await page.evaluate(() => fetch("not-kept.txt").then((r) => `status ${r.status}`,
                                                                      () => "failed"));
    expectEqual(probe, "failed", "a fetch past the worker");
    await page.reload();
    await helpers.waitForRead(page, 1);
    expect(await page.evaluate(() => navigator.serviceWorker.controller !== null),
           "the reloaded page is not served by the worker");
    await runSample(page, ctx);
    expect(await page.evaluate(() => document.fonts.check('15px "Torubaniku Mono"')), "font not loaded");
  } finally {
    await restore();
  }
}

module.exports = [
  // It stops the engine's server, so it runs while no other case does
  // (alone: after the cases of every engine, one engine at a time), and in
  // WebKit in a session of its own (fresh): after the shared session's
  // cases, run beside the other engines on two cores, WebKitGTK sent the
  // reload past the page's worker to the stopped server each time, and the
  // old page stayed.
  {
    name: "after one load, with the network cut (Chromium) or the server stopped, a reload runs the sample exactly",
    alone: true,
    fresh: true,
    run: offlineReload,
  },
  {
    name: "installable: the manifest's name, language and display, and every icon loads",
    async run(page, { helpers, expect, expectEqual }) {
      await helpers.open(page);
      const got = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const manifest = await (await fetch(link.href)).json();
        const icons = [];
        for (const icon of manifest.icons) {
          const img = new Image();
          img.src = new URL(icon.src, link.href).href;
          icons.push(await img.decode().then(() => [icon.src, img.naturalWidth > 0], () => [icon.src, false]));
        }
        return { name: manifest.name, lang: manifest.lang, display: manifest.display, icons };
      });
      expectEqual([got.name, got.lang, got.display], ["トルバニク", "ja", "standalone"], "the manifest");
      expect(got.icons.length > 0 && got.icons.every(([, ok]) => ok), `icons: ${JSON.stringify(got.icons)}`);
    },
  },
  {
    // Chromium's own test of whether the page can be installed; its test
    // contexts are incognito, which is the one finding allowed.
    name: "installable by Chromium's own check",
    engines: ["chromium"],
    sizes: [[390, 844]],
    async run(page, { url, expectEqual }) {
      await page.page.goto(url);
      await page.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const cdp = await page.page.createCDPSession();
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      expectEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito"), [],
                  "installability errors");
    },
  },
  {
    // A copy of the site, changed and its worker made again as the build
    // makes it: a new cache name; once the page of the old one is closed,
    // the next visit shows the new page and the old cache is gone.
    name: "a new build replaces the old one",
    engines: ["chromium"],
    sizes: [[390, 844]],
    async run(page, { siteDir, outDir, expect, expectEqual }) {
      const copy = path.join(outDir, "new-build");
      fs.rmSync(copy, { recursive: true, force: true });
      fs.cpSync(siteDir, copy, { recursive: true });
      const site = await serveCopy(copy, { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                                           ".wasm": "application/wasm", ".css": "text/css" });
      try {
        const visit = async (p) => {
          await p.goto(site.url);
          return p.evaluate(async () => {
            await navigator.serviceWorker.ready;
            return { title: document.title, caches: await caches.keys() };
          });
        };
        const first = await visit(page.page);
        const oldName = /const CACHE = "([^"]+)"/.exec(fs.readFileSync(path.join(copy, "sw.js"), "utf8"))[1];
        expectEqual(first.caches, [oldName], "the first build's cache");

        const index = path.join(copy, "index.html");
        fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>", "<title>(new) "));
        const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(copy, "sw.js"), "utf8"))[1]);
        const made = spawnSync("python3", [path.join(__dirname, "..", "..", "make_site.py"), "service-worker",
                                           path.join(__dirname, "..", "..", "sw.js"), copy, ...files.slice(1)]);
        expectEqual(made.status, 0, `make_site.py: ${made.stderr}`);
        const newName = /const CACHE = "([^"]+)"/.exec(fs.readFileSync(path.join(copy, "sw.js"), "utf8"))[1];
        expect(newName !== oldName && /^torubaniku-[0-9a-f]{16}$/.test(newName), `new cache name ${newName}`);

        // The old page still; it finds the new worker, which waits until
        // no page of the old one is open (watched from a blank page, which
        // is none).
        const blank = await page.context.newPage();
        const cdp = await blank.createCDPSession();
        const activated = new Set();
        cdp.on("ServiceWorker.workerVersionUpdated", ({ versions }) => {
          for (const v of versions) if (v.status === "activated") activated.add(v.versionId);
        });
        await cdp.send("ServiceWorker.enable");
        expect(!(await visit(page.page)).title.startsWith("(new)"), "the new page before the old one closed");
        await page.page.waitForFunction(() => navigator.serviceWorker.getRegistration()
          .then((r) => r.waiting !== null), { timeout: 10000, polling: 100 });
        const before = activated.size;
        await page.page.close();
        for (const until = Date.now() + 10000; activated.size === before; await new Promise((r) => setTimeout(r, 50))) {
          expect(Date.now() < until, "the new worker never took over");
        }
        const second = await visit(blank);
        expect(second.title.startsWith("(new)"), `after a new build: ${second.title}`);
        expectEqual(second.caches, [newName], "caches after the new build took over");
      } finally {
        await site.close();
      }
    },
  },
  {
    name: "torubaniku.html from file://: the sample exactly, with the font, loading nothing else",
    async run(page, ctx) {
      const { helpers, expect, expectEqual } = ctx;
      expect(fs.existsSync(oneFile(ctx)), `no ${oneFile(ctx)}`);
      await helpers.open(page, pathToFileURL(oneFile(ctx)).href);
      await runSample(page, ctx);
      const got = await page.evaluate(async () => {
        await document.fonts.ready;
        return {
          font: document.fonts.check('15px "Torubaniku Mono"'),
          loaded: performance.getEntriesByType("resource").map((e) => e.name).filter((n) => !n.startsWith("data:")),
          licence: document.getElementById("licence").textContent,
        };
      });
      expect(got.font, "font not loaded");
      expectEqual(got.loaded, [], "files loaded besides the page");
      expect(got.licence.includes("SIL OPEN FONT LICENSE Version 1.1"), "no font licence in the page");
      const errors = await page.errors();
      expect(errors.length === 0, `page errors: ${errors}`);
    },
  },
  {
    // Whether a page from the disk keeps what is typed is the browser's own
    // choice: either the answers come back, or the page says it cannot keep
    // them; the answers on the screen are never lost.
    name: "torubaniku.html from file://: the form's answers come back after a reload, or the page says they cannot",
    sizes: [[390, 844]],
    fresh: true,
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      const url = pathToFileURL(oneFile(ctx)).href;
      await helpers.openForm(page, url);
      await helpers.typeAnswers(page, SAMPLE.slice(0, 3));
      const said = await page.evaluate(() => document.getElementById("storage-problem").textContent);
      expectEqual((await helpers.formReport(page)).length > 0, true, "a result from the disk");
      await page.reload();
      await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
      const back = await page.evaluate(() => Array.from(document.querySelectorAll("#answers input"), (i) => i.value).slice(0, 3));
      const kept = JSON.stringify(back) === JSON.stringify(SAMPLE.slice(0, 3));
      ctx.report("fileKeepsAnswers", kept);
      console.log(`     ${ctx.engine}: torubaniku.html from file:// ${kept ? "keeps" : "does not keep"} the answers (${said || "no word"})`);
      expect(kept || said.includes("保存できません"), `neither kept nor said: ${JSON.stringify(back)} ${said}`);
    },
  },
  {
    name: "torubaniku.html is at most 170 KB",
    engines: ["chromium"],
    sizes: [[390, 844]],
    async run(page, ctx) {
      const size = fs.statSync(oneFile(ctx)).size;
      ctx.report("oneFileBytes", size);
      console.log(`     torubaniku.html: ${size} bytes`);
      ctx.expect(size <= 170 * 1000, `torubaniku.html holds ${size} bytes`);
    },
  },
];
