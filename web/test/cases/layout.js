// The console's layout on a phone and on a desk: the report's number fields
// line up, nothing scrolls sideways, long lines wrap.
"use strict";
const path = require("path");

// The report of the sample run, laid out: every number field ends at one x.
async function expectAligned(page, { helpers, SAMPLE, expect, expectEqual }) {
  await helpers.open(page);
  await helpers.sendAll(page, SAMPLE);
  expectEqual(await helpers.finished(page), 0, "exit status");
  await page.evaluate(() => document.fonts.ready.then(() => true));
  await helpers.expectNoSidewaysScroll(page);
  const ends = await helpers.numberFieldEnds(page);
  expectEqual(ends.length, 14, "report lines measured");
  expect(ends.every((e) => e.rows === 1), `report lines wrapped: ${JSON.stringify(ends)}`);
  const xs = ends.map((e) => e.right);
  const spread = Math.max(...xs) - Math.min(...xs);
  expect(spread < 0.5, `fields end ${spread} px apart: ${JSON.stringify(ends)}`);
  expect(await page.evaluate(() => document.fonts.check('15px "Torubaniku Mono"')), "font not loaded");
  return spread;
}

module.exports = [
  {
    name: "the report: no sideways scroll, number fields end at one x",
    sizes: [[390, 844], [320, 568], [360, 740], [375, 667], [1280, 800]],
    async run(page, ctx) {
      const spread = await expectAligned(page, ctx);
      ctx.report(`alignmentSpreadPx@${ctx.width}`, spread);
      if (ctx.width === 390) await page.screenshot(path.join(ctx.outDir, `${ctx.engine}-phone.png`));
    },
  },
  {
    name: "a stop's long diagnostic wraps, no sideways scroll",
    async run(page, { helpers, linux, outDir, engine, width, expectEqual }) {
      await helpers.open(page);
      await helpers.answer(page, "T");
      expectEqual(await helpers.finished(page), 1, "exit status");
      expectEqual(await helpers.programLines(page), helpers.linesOf(linux("T\n").bytes), "lines");
      await helpers.expectNoSidewaysScroll(page);
      if (width === 390) await page.screenshot(path.join(outDir, `${engine}-phone-stop.png`));
    },
  },
];
