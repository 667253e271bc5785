// The picture's month axis (x): twelve equal places filling the plot from
// the scale's labels to the lines' amounts, whatever slot the layout says,
// so that a month drawn at the wrong place, or a thirteenth place, is seen.
import { test } from "node:test";
import assert from "node:assert/strict";
import { layoutYear, drawYear, textWidth } from "./chart.js";

const GROSS = [97750, 93500, 0, 118000, 97750, 97750, 97750, 97750, 0, 0, 0, 0];
const YEAR = { gross: GROSS, takenAsZero: GROSS.map((g) => g === 0),
               lines: [{ amount: 1030000, label: "この計算の線", main: true }, { amount: 1300000, label: "社会保険の扶養" }] };
const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-6, `${what}: ${actual} is not ${expected}`);

test("the twelve months share the plot's width equally, from its left to its right edge", () => {
  for (const [width, em] of [[320, 16], [320, 24], [390, 20], [600, 16]]) {
    for (const year of [YEAR, { ...YEAR, lines: [] }]) {
      const g = layoutYear(year, { width, em });
      const what = `${width}/${em}${year.lines.length ? "" : " without lines"}`;
      // The total starts at the plot's left edge and ends at its right one.
      near(g.points[0].x, g.left, `${what} start`);
      near(g.points[12].x, g.right, `${what} end`);
      const place = (g.right - g.left) / 12;
      for (let k = 0; k < 12; ++k) {
        near(g.points[k + 1].x - g.points[k].x, place, `${what} month ${k + 1}'s width`);
        // Each bar in the middle of its month's place, inside it.
        const bar = g.bars[k];
        near(bar.x + bar.width / 2, g.left + place * (k + 0.5), `${what} bar ${k + 1}`);
        assert.ok(bar.x > g.left + place * k && bar.x + bar.width < g.left + place * (k + 1), `${what} bar ${k + 1} inside`);
      }
      for (const m of g.monthLabels) near(m.x, g.left + place * (m.month - 0.5), `${what} label ${m.month}`);
      // Left of the plot there is room for the scale's widest label, and
      // right of it for the lines' amounts; nothing leaves the width.
      assert.ok(g.left >= Math.max(...g.ticks.map((t) => textWidth(t.text))) * em, what);
      assert.ok(g.right < width, what);
      if (year.lines.length) assert.ok(g.lines.every((l) => l.text.x > g.right), what);
    }
  }
});

test("the drawn month axis is the layout's: its bars and labels at their places", () => {
  const g = layoutYear(YEAR, { width: 320, em: 16 });
  const { svg } = drawYear(YEAR, { width: 320, em: 16 });
  const xs = [...svg.matchAll(/<rect[^>]*class="[^"]*bar[^"]*"[^>]*x="([\d.]+)"/g)].map((m) => Number(m[1]));
  const wanted = g.bars.filter((b) => b.height > 0).map((b) => Math.round(b.x * 10) / 10);
  assert.ok(xs.length > 0, "bars drawn");
  assert.deepEqual(xs.slice(0, wanted.length), wanted);
});

test("the key's marks of one row share their middle: the bar's and the empty month's boxes, the total's line", () => {
  for (const [width, em] of [[600, 16], [600, 24], [800, 24]]) {
    const { svg } = drawYear(YEAR, { width, em });
    const mark = (kind) => new RegExp(`<(rect|line) class="swatch" data-kind="${kind}"([^>]*)>`).exec(svg)[2];
    const at = (attrs, name) => Number(new RegExp(` ${name}="([-\\d.]+)"`).exec(attrs)[1]);
    const middle = (attrs) => at(attrs, "y") + at(attrs, "height") / 2;
    const line = at(mark("total"), "y1");
    // Each number drawn to 0.1 px.
    assert.ok(Math.abs(middle(mark("bar")) - line) <= 0.15, `${width}/${em}: the bar's box`);
    // The empty months' item shares the row where the width allows.
    if (at(mark("zero"), "y") === at(mark("bar"), "y")) {
      assert.ok(Math.abs(middle(mark("zero")) - line) <= 0.15, `${width}/${em}: the empty month's box`);
    }
  }
});
