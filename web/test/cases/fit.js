// The form on a phone: the first field on screen at once under a small
// header, every text following the user's text size, nothing scrolling
// sideways but the program's own boxes, their columns aligned, and targets
// a finger hits.
"use strict";

const PHONES = [[320, 568], [360, 640], [390, 844]];

// Sets the root's size, as the browser's text size setting does.
const setRoot = (page, px) => page.evaluate((size) => {
  document.documentElement.style.fontSize = `${size}px`;
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));
}, px);

module.exports = [
  {
    name: "fit: on load the first field is on screen and the header takes at most a quarter of it",
    sizes: PHONES,
    async run(page, { helpers, expect }) {
      await helpers.openForm(page);
      for (const root of [16, 20, 24]) {
        await setRoot(page, root);
        const got = await page.evaluate(() => {
          window.scrollTo(0, 0);
          const field = document.getElementById("a1").getBoundingClientRect();
          return { header: document.querySelector("header").getBoundingClientRect().height,
                   field: [field.top, field.bottom], height: window.innerHeight, scrollY: window.scrollY };
        });
        expect(got.header <= got.height / 4, `root ${root}: the header is ${got.header} of ${got.height} px`);
        expect(got.field[0] >= 0 && got.field[1] <= got.height, `root ${root}: the first field at ${got.field}`);
      }
    },
  },
  {
    name: "fit: text follows the root (16, 20, 24 px); no sideways scroll; the report in the page's font, fitting; 44 px targets",
    sizes: PHONES,
    async run(page, { helpers, SAMPLE, expect, expectEqual }) {
      await helpers.openForm(page);
      await helpers.fillAnswers(page, SAMPLE);
      await page.waitFor(() => !document.getElementById("detail").hidden);
      await page.evaluate(() => document.fonts.ready.then(() => true));
      for (const root of [16, 20, 24]) {
        await setRoot(page, root);
        const got = await page.evaluate(() => {
          const px = (sel) => parseFloat(getComputedStyle(document.querySelector(sel)).fontSize);
          const box = document.getElementById("report");
          const targets = Array.from(document.querySelectorAll("button, input, select, summary"))
            .filter((e) => e.getClientRects().length > 0)
            .map((e) => ({ id: e.id || e.tagName, w: e.getBoundingClientRect().width, h: e.getBoundingClientRect().height }))
            .filter((t) => t.w < 44 || t.h < 44);
          return { label: px("#answers label"), check: px(".check"), report: px("#report .figure"), note: px(".note"),
                   fits: box.scrollWidth <= box.clientWidth, small: targets };
        });
        expectEqual([got.label, got.check, got.report], [0.9 * root, 0.9 * root, root], `root ${root}: the form's words`);
        expect(got.note >= 0.85 * root - 0.5, `root ${root}: ${JSON.stringify(got)}`);
        await helpers.expectNoSidewaysScroll(page);
        expect(got.fits, `root ${root}: the report does not fit its width`);
        expectEqual(got.small, [], `root ${root}: targets under 44 px`);
      }
    },
  },
];
