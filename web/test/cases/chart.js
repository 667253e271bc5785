// The picture of the year under the 内訳, as each engine lays it out: its
// bars and line against the 内訳's own numbers as shown, the lines of the
// year at their amounts, the months left empty marked, its words apart and
// on screen, following a change of answer, and nothing that axe-core finds.
"use strict";
const path = require("path");
const { violations } = require("./a11y.js");

// What the page shows: the 内訳's gross column and lines, and the picture's
// parts as laid out (their boxes from getBBox, in the picture's own px).
function shown() {
  const yen = (text) => Number(text.replace(/[^0-9-]/g, ""));
  const rows = Array.from(document.querySelectorAll("#detail-body .detail-table tbody tr"));
  const gross = rows.slice(0, 12).map((tr) => yen(tr.querySelectorAll("td")[1].textContent));
  const lines = Array.from(document.querySelectorAll("#detail-body .detail-lines li"),
                           (li) => yen(li.dataset.amount));
  const svg = document.querySelector("#chart svg");
  const num = (e, a) => Number(e.getAttribute(a));
  const ticks = Array.from(svg.querySelectorAll("text.tick"), (t) => Number(t.dataset.tick));
  const grid = Array.from(svg.querySelectorAll("line.grid"), (l) => num(l, "y1"));
  const base = svg.querySelector("line.base");
  const box = (e) => {
    const b = e.getBBox();
    return { x: b.x, y: b.y, width: b.width, height: b.height, text: e.textContent };
  };
  const frame = svg.getBoundingClientRect();
  return {
    gross, lines,
    ticks, grid,
    left: num(base, "x1"), right: num(base, "x2"), bottom: num(base, "y1"),
    bars: Array.from(svg.querySelectorAll("rect.bar"), (r) => ({ month: Number(r.dataset.month), y: num(r, "y"),
                                                                height: num(r, "height") })),
    path: svg.querySelector("path.total").getAttribute("d"),
    limits: Array.from(svg.querySelectorAll("path.limit"), (p) => ({ amount: Number(p.dataset.amount),
                                                                    y: Number(p.getAttribute("d").split(/[ H]/)[1]) })),
    zeros: Array.from(svg.querySelectorAll("rect.zero"), (r) => Number(r.dataset.month)),
    texts: Array.from(svg.querySelectorAll("text"), box),
    svgSize: { width: num(svg, "width"), height: num(svg, "height") },
    onPage: { left: frame.left, right: frame.right, width: frame.width },
    viewport: document.documentElement.clientWidth,
    sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
    table: Array.from(document.querySelectorAll("#chart-numbers tbody tr"), (tr) => tr.textContent),
    label: svg.getAttribute("aria-labelledby").split(" ").map((id) => document.getElementById(id).textContent),
  };
}

// The picture's parts against the 内訳's numbers, on the scale the picture
// draws (its two outer marks).
function expectPictureMatches(s, { expect, expectEqual }, what) {
  const perYen = (s.grid[0] - s.grid[s.grid.length - 1]) / (s.ticks[s.ticks.length - 1] - s.ticks[0]);
  const y = (v) => s.grid[0] - (v - s.ticks[0]) * perYen;
  const near = (a, b, tolerance) => Math.abs(a - b) <= tolerance;
  let total = 0;
  const totals = s.gross.map((g) => (total += g));
  expectEqual(s.bars.map((b) => b.month), s.gross.map((g, k) => (g !== 0 ? k + 1 : null)).filter(Boolean),
              `${what}: a bar for each month with gross pay`);
  for (const b of s.bars) {
    const g = s.gross[b.month - 1];
    expect(near(b.height, g * perYen, 0.2), `${what}: month ${b.month}'s bar is ${b.height} px for ${g} yen`);
    expect(near(b.y, y(totals[b.month - 1]), 0.2), `${what}: month ${b.month}'s bar top`);
  }
  const points = [...s.path.matchAll(/[ML]([\d.]+) ([\d.]+)/g)].map((m) => Number(m[2]));
  expectEqual(points.length, 13, `${what}: the line's points`);
  [0, ...totals].forEach((t, k) => expect(near(points[k], y(t), 0.2), `${what}: the total after month ${k}: ${t}`));
  for (const amount of s.lines) {
    const drawn = s.limits.find((l) => l.amount === amount);
    expect(drawn && near(drawn.y, y(amount), 0.2), `${what}: the line of ${amount} yen`);
  }
  // The texts as the engine laid them out: apart, and inside the picture.
  s.texts.forEach((a, i) => {
    expect(a.x >= -0.5 && a.x + a.width <= s.svgSize.width + 0.5 && a.y >= -0.5 && a.y + a.height <= s.svgSize.height + 0.5,
           `${what}: "${a.text}" leaves the picture`);
    for (const b of s.texts.slice(i + 1)) {
      const apart = a.x + a.width <= b.x + 0.5 || b.x + b.width <= a.x + 0.5 || a.y + a.height <= b.y + 0.5
        || b.y + b.height <= a.y + 0.5;
      expect(apart, `${what}: "${a.text}" and "${b.text}" overlap`);
    }
  });
  expect(s.onPage.left >= 0 && s.onPage.right <= s.viewport && !s.sideways, `${what}: the picture fits the screen's width`);
  expectEqual(s.table.filter((row) => /^\d+月/.test(row)).length, 12, `${what}: the table's months`);
}

module.exports = [
  {
    name: "picture: bars and line match the 内訳, lines at their amounts, empty months marked, follows a change; axe-core",
    sizes: [[390, 844], [320, 568]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      // The sample with its last three months left empty, as in October.
      const answers = [...SAMPLE.slice(0, 12), "", "", ""];
      await helpers.typeAnswers(page, answers);
      await page.waitFor(() => !document.getElementById("detail").hidden && document.querySelector("#chart svg") !== null);
      const s = await page.evaluate(shown);
      expectPictureMatches(s, ctx, `${ctx.engine} ${ctx.width}`);
      expectEqual(s.zeros, [10, 11, 12], "the months left empty are marked");
      expect(s.label.join(" ").includes("10月、11月、12月は空欄"), `the picture's words: ${s.label}`);
      expect(s.limits.some((l) => l.amount === 1030000), "the line the result compares with");
      expectEqual(await violations(page), [], "axe-core with the picture");
      await page.evaluate(() => {
        document.getElementById("chart").scrollIntoView({ block: "start" });
        return true;
      });
      await page.screenshot(path.join(ctx.outDir, `${ctx.engine}-chart-${ctx.width}x${ctx.height}.png`));

      // December typed: its bar appears, its mark goes, the line rises.
      await helpers.typeAnswers(page, [...answers.slice(0, 14), "100000"]);
      await page.waitFor(() => document.querySelector("#chart rect.bar[data-month='12']") !== null);
      const after = await page.evaluate(shown);
      expectPictureMatches(after, ctx, `${ctx.engine} ${ctx.width} with December`);
      expectEqual(after.zeros, [10, 11], "December is no longer marked");
      expect(after.gross[11] > 0, "December's gross in the 内訳");
      const errors = await page.errors();
      expect(errors.length === 0, `page errors: ${errors}`);
    },
  },
  {
    name: "picture: larger text draws it again in larger words, still within the screen, its words apart",
    sizes: [[320, 568]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, SAMPLE);
      await page.waitFor(() => document.querySelector("#chart svg") !== null);
      await page.evaluate(() => {
        document.documentElement.style.fontSize = "24px";
        return true;
      });
      await page.waitFor(() => document.querySelector("#chart svg") !== null
        && document.querySelector("#chart svg").getAttribute("font-size") === "24");
      const large = await page.evaluate(shown);
      expectPictureMatches(large, ctx, `${ctx.engine} at 24 px`);
      expect(large.texts.length > 0 && large.svgSize.height <= ctx.height, `at 24 px: ${JSON.stringify(large.svgSize)}`);
    },
  },
];
