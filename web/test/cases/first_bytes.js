// The form before the program arrives: its fields are in the page itself,
// the kept answers are put back by the small script inside it, and what is
// typed before the program is ready is kept, once, and gives the result as
// soon as it is. The test server holds back the program (and, in the second
// case, the page's script too) while a user types.
"use strict";

// page.waitFor(fn) while the frame may still be between two documents: an
// evaluation that the navigation cut short is tried again.
async function waitThroughNavigation(page, fn) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await page.waitFor(fn);
    } catch (e) {
      if (attempt === 5 || !/context was destroyed|navigat/i.test(String(e))) throw e;
    }
  }
}

// Loads the page with the sample kept but its wage, holding back `paths`,
// types the wage while they are held, then lets them load.
async function typeBeforeTheProgram(page, ctx, paths) {
  const { helpers, linux, SAMPLE, expect, expectEqual, server } = ctx;
  const held = server.hold(paths);
  try {
    await page.goto(`${ctx.url}?kept-sample-but-wage`, { wait: false });
    const before = await waitThroughNavigation(page, () => {
      const last = document.getElementById("a15");
      return last !== null && last.value !== "" && {
        answers: Array.from(document.querySelectorAll("#answers input"), (i) => i.value),
        status: document.getElementById("page-status").textContent,
        year: document.getElementById("year-line").textContent,
        ready: Boolean(window.torubaniku && window.torubaniku.ready),
      };
    });
    expectEqual(before.answers, ["", ...SAMPLE.slice(1)], "the kept answers, put back before the program is there");
    expect(before.status.includes("計算の準備をしています"), `the status before the program: ${before.status}`);
    expectEqual(before.year, `${new Date().getFullYear()}年の答え`, "the year of the answers");
    expect(!before.ready, "the page was ready before its program had arrived");

    await page.type("#a1", SAMPLE[0]);
    const typed = await page.evaluate(() => ({
      wage: document.getElementById("a1").value, ready: Boolean(window.torubaniku && window.torubaniku.ready),
      report: document.getElementById("report").textContent,
    }));
    expectEqual(typed.wage, SAMPLE[0], "the wage typed before the program arrived");
    expect(!typed.ready && typed.report === "", "a result before the program arrived");
    // The page did ask for what is held (nothing else answered for it).
    for (const until = Date.now() + 10000; held.waiting() === 0; await new Promise((r) => setTimeout(r, 50))) {
      expect(Date.now() < until, `the page never asked for ${paths.join(", ")}`);
    }
    expect(!(await page.evaluate(() => Boolean(window.torubaniku && window.torubaniku.ready))),
           "the page was ready before its program had arrived");
  } finally {
    held.release();
  }

  try {
    await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
  } catch (e) {
    const status = await page.evaluate(() => document.getElementById("page-status").textContent);
    throw new Error(`not ready once let go (the page says: ${status}; errors: ${await page.errors()}): ${e.message}`);
  }
  const after = await page.waitFor(() => window.torubaniku.formBytes && {
    answers: Array.from(document.querySelectorAll("#answers input"), (i) => i.value),
    status: document.getElementById("page-status").textContent,
    bytes: window.torubaniku.formBytes,
    kept: JSON.parse(localStorage.getItem("torubaniku-answers")).years[String(new Date().getFullYear())],
  });
  expectEqual(after.answers, SAMPLE, "the answers once the program is ready");
  expectEqual(after.status, "", "the status once the program is ready");
  expect(Buffer.from(after.bytes).equals(linux(helpers.answersInput(SAMPLE)).bytes),
         "the result once the program is ready differs from the Linux output");
  expectEqual(after.kept, SAMPLE, "the answers kept on the device");
  const errors = await page.errors();
  expect(errors.length === 0, `page errors: ${errors}`);
}

module.exports = [
  {
    name: "first bytes: typed before the program arrives is kept once, and the result follows",
    sizes: [[390, 844]],
    // A session of its own in WebKit: no service worker of an earlier case
    // answers for the server. Alone: the server holds back the program for
    // every page.
    fresh: true,
    alone: true,
    run: (page, ctx) => typeBeforeTheProgram(page, ctx, ["/torubaniku.wasm"]),
  },
  {
    name: "first bytes: the form takes typing with no script of the page's but the one inside it",
    sizes: [[390, 844]],
    // WebKitWebDriver takes no command while a page's deferred scripts are
    // held back (it waits for the document to be parsed), so WebKit types
    // only with the program held, above.
    engines: ["chromium", "firefox"],
    alone: true,
    run: (page, ctx) => typeBeforeTheProgram(page, ctx, ["/page.js", "/torubaniku.js", "/torubaniku.wasm"]),
  },
];
