// The page without the network: the site kept by its service worker, and
// torubaniku.html, the whole page in one file opened from the disk.
"use strict";
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");

// torubaniku.html is made beside the site's folder.
const oneFile = (ctx) => path.resolve(ctx.siteDir, "..", "torubaniku.html");

// Runs the README's sample session in the page, and checks the screen
// against the Linux build.
async function runSample(page, { helpers, linux, SAMPLE, expectEqual }) {
  const expected = linux(helpers.answersInput(SAMPLE));
  for (const a of SAMPLE) await helpers.answer(page, a);
  expectEqual(await helpers.finished(page), expected.status, "exit status");
  expectEqual(await helpers.programLines(page), helpers.linesOf(expected.bytes), "lines");
}

module.exports = [
  {
    name: "after one load, with the network cut (Chromium) or the server stopped, a reload runs the sample exactly",
    // In WebKit a session of its own, so that no earlier page has left the
    // worker behind.
    fresh: true,
    async run(page, ctx) {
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
