// The picture of the year (web/lib/chart.js): its scale against the numbers,
// its labels against each other at a phone's width, the months taken as 0,
// and a year with nothing in it.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import {
  layoutYear, drawYear, describe as describeYear, table, mergeLines, man, yen, niceStep, wrap, spread, textWidth,
} from "../../lib/chart.js";

// A year as the 内訳 gives it: eight months with transfers, four left empty,
// and the lines of a year with many of them close together.
const LINES = [
  { amount: 1030000, label: "この計算の線", main: true },
  { amount: 1300000, label: "社会保険の扶養" },
  { amount: 1360000, label: "扶養・配偶者控除の対象" },
  { amount: 1500000, label: "19〜22歳の社会保険の扶養" },
  { amount: 1780000, label: "本人の所得税" },
  { amount: 1970000, label: "19〜22歳の特定親族特別控除" },
];
const GROSS = [97750, 93500, 0, 118000, 97750, 97750, 97750, 97750, 0, 0, 0, 0];
const EMPTY = [false, false, false, false, false, false, false, false, true, true, true, true];
const YEAR = { gross: GROSS, takenAsZero: EMPTY, lines: LINES };
const running = (gross) => gross.map((_, k) => gross.slice(0, k + 1).reduce((a, b) => a + b, 0));

// Where an amount must be on the scale, from the layout's own ends.
const yOf = (g, v) => g.bottom - ((v - g.min) / (g.max - g.min)) * (g.bottom - g.top);
const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-6,
                                                   `${what}: ${actual} is not ${expected}`);
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
const SIZES = [[320, 16], [320, 20], [320, 24], [288, 16], [390, 20]];

describe("scale", () => {
  test("each bar's height is its month's gross, on one scale, standing on the months before", () => {
    for (const [width, em] of SIZES) {
      const g = layoutYear(YEAR, { width, em });
      const perYen = (g.bottom - g.top) / (g.max - g.min);
      const totals = running(GROSS);
      g.bars.forEach((b, k) => {
        near(b.height, GROSS[k] * perYen, `month ${k + 1} height at ${width}/${em}`);
        near(b.y + b.height, yOf(g, k === 0 ? 0 : totals[k - 1]), `month ${k + 1} foot`);
      });
      // The tallest bar is April's, and two equal months are equally tall.
      assert.equal(g.bars.reduce((a, b) => (b.height > a.height ? b : a)).month, 4);
      near(g.bars[0].height, g.bars[4].height, "January and May");
    }
  });

  test("the running total's points are at the month's end and the total's height", () => {
    const g = layoutYear(YEAR, { width: 320, em: 16 });
    assert.equal(g.points.length, 13);
    near(g.points[0].y, g.bottom, "start at 0");
    running(GROSS).forEach((t, k) => {
      near(g.points[k + 1].y, yOf(g, t), `total after month ${k + 1}`);
      near(g.points[k + 1].x, g.left + g.slot * (k + 1), `x after month ${k + 1}`);
    });
    // Months taken as 0 leave the line level.
    near(g.points[12].y, g.points[8].y, "September to December");
  });

  test("each line is drawn at its amount, and the scale holds the highest line and total", () => {
    const g = layoutYear(YEAR, { width: 320, em: 16 });
    assert.deepEqual(g.lines.map((l) => l.amount), LINES.map((l) => l.amount));
    for (const l of g.lines) near(l.y, yOf(g, l.amount), `line ${l.amount}`);
    assert.ok(g.max >= 1970000 && g.min <= 0);
    // The scale's marks are its round steps, each at its own height.
    for (const t of g.ticks) near(t.y, yOf(g, t.value), `mark ${t.value}`);
    assert.equal(g.ticks[g.ticks.length - 1].value, g.max);
    // When the year's total is above every line, the scale reaches it.
    const big = layoutYear({ ...YEAR, gross: new Array(12).fill(200000) }, { width: 320, em: 16 });
    assert.ok(big.max >= 2400000);
    near(big.points[12].y, yOf(big, 2400000), "total of 2,400,000");
    assert.ok(big.points[12].y >= big.top - 1e-6);
  });

  test("the drawn picture carries the layout's numbers", () => {
    const { svg, layout: g } = drawYear(YEAR, { width: 320, em: 16 });
    const rects = [...svg.matchAll(/<rect class="bar" data-month="(\d+)" x="[\d.]+" y="([\d.]+)" width="[\d.]+" height="([\d.]+)"/g)];
    // A month with no pay has no bar, but its place is kept.
    assert.deepEqual(rects.map((r) => Number(r[1])), [1, 2, 4, 5, 6, 7, 8]);
    for (const [, month, y, h] of rects) {
      const b = g.bars[month - 1];
      assert.ok(Math.abs(Number(y) - b.y) <= 0.05 && Math.abs(Number(h) - b.height) <= 0.05, `bar ${month}`);
    }
    const limit = svg.match(/<path class="limit" data-amount="1030000" d="M[\d.]+ ([\d.]+)H/);
    assert.ok(Math.abs(Number(limit[1]) - yOf(g, 1030000)) <= 0.05);
    assert.match(svg, /<text class="limit-label" data-amount="1030000"[^>]*>103万<\/text>/);
    assert.doesNotMatch(svg, /NaN|undefined|Infinity/);
  });

  test("a negative month (a wrapped-around total) goes down, still to scale", () => {
    const gross = [100000, -50000, ...new Array(10).fill(0)];
    const g = layoutYear({ gross, takenAsZero: new Array(12).fill(false), lines: [] }, { width: 320, em: 16 });
    const perYen = (g.bottom - g.top) / (g.max - g.min);
    near(g.bars[1].height, 50000 * perYen, "February");
    near(g.bars[1].y, yOf(g, 100000), "February hangs from January's top");
    assert.ok(g.min <= 0);
  });
});

describe("labels at a phone's width", () => {
  for (const [width, em] of SIZES) {
    test(`${width} px wide, text ${em} px: nothing overlaps, nothing leaves the picture`, () => {
      const g = layoutYear(YEAR, { width, em });
      // The lines' amounts, beside the plot, one above another.
      const amounts = g.lines.map((l) => ({ x: l.text.x, y: l.text.top, width: l.text.width, height: l.text.bottom - l.text.top }));
      const ticks = g.ticks.map((t) => ({ x: g.left - 0.3 * em - textWidth(t.text) * em, y: t.y - 0.5 * em,
                                         width: textWidth(t.text) * em, height: em }));
      const months = g.monthLabels.map((m) => ({ x: m.x - textWidth(m.text) * em / 2, y: m.y - em,
                                                 width: textWidth(m.text) * em, height: em }));
      const key = g.key.map((k) => ({ x: k.x, y: k.y, width: k.width, height: k.height }));
      for (const group of [amounts, ticks, months, key]) {
        group.forEach((a, i) => group.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b), JSON.stringify([a, b]))));
      }
      const all = [...amounts, ...ticks, ...months, ...key];
      for (const box of all) {
        assert.ok(box.x >= -1e-6 && box.x + box.width <= width + 1e-6, `inside the width: ${JSON.stringify(box)}`);
        assert.ok(box.y >= -1e-6 && box.y + box.height <= g.height + 1e-6, `inside the height: ${JSON.stringify(box)}`);
      }
      // The plot's parts never run into the key or into the amounts' column.
      assert.ok(Math.min(...key.map((k) => k.y)) >= Math.max(...months.map((m) => m.y + m.height)));
      assert.ok(Math.min(...amounts.map((a) => a.x)) > g.right);
      // Each amount stays within a line's height of its own line, and in order.
      for (const l of g.lines) assert.ok(Math.abs((l.text.top + l.text.bottom) / 2 - l.y) <= 5 * em, `${l.amount}`);
      const order = [...g.lines].sort((a, b) => a.amount - b.amount).map((l) => l.text.top);
      assert.deepEqual(order, [...order].sort((a, b) => b - a));
      // Each month has its name, or every second or third has (never none).
      assert.ok(g.monthLabels.length >= 4 && g.monthLabels[0].text === "1");
      // Every line is named in the key, with what it is for.
      for (const line of LINES) {
        assert.ok(g.key.some((k) => k.amount === line.amount && k.rows.join("").includes(line.label)), line.label);
      }
    });
  }

  test("larger text makes the picture taller, never the text smaller", () => {
    const small = layoutYear(YEAR, { width: 320, em: 16 });
    const large = layoutYear(YEAR, { width: 320, em: 24 });
    assert.ok(large.height > small.height * 1.3);
    assert.match(drawYear(YEAR, { width: 320, em: 24 }).svg, /font-size="24"/);
  });

  test("a lone line's amount sits level with it", () => {
    const g = layoutYear({ ...YEAR, lines: [LINES[0]] }, { width: 320, em: 16 });
    near((g.lines[0].text.top + g.lines[0].text.bottom) / 2, g.lines[0].y, "centre");
  });
});

describe("months taken as 0", () => {
  test("each is marked at its place, with a 0 where it fits, and the key says what the mark is", () => {
    const { svg, layout: g } = drawYear(YEAR, { width: 320, em: 16 });
    assert.deepEqual(g.zeroMarks.map((z) => z.month), [9, 10, 11, 12]);
    assert.deepEqual([...svg.matchAll(/<rect class="zero" data-month="(\d+)"/g)].map((m) => Number(m[1])), [9, 10, 11, 12]);
    for (const z of g.zeroMarks) {
      assert.equal(z.text, "0");
      assert.ok(z.box.x >= g.left + g.slot * (z.month - 1) && z.box.x + z.box.width <= g.left + g.slot * z.month);
    }
    assert.ok(g.key.some((k) => k.kind === "zero"));
    // March has no pay but was typed: no mark.
    assert.ok(!g.zeroMarks.some((z) => z.month === 3));
    // Where a month's place is narrower than a 0, the box alone marks it.
    const narrow = layoutYear(YEAR, { width: 320, em: 24 });
    assert.equal(narrow.zeroMarks.length, 4);
    assert.ok(narrow.zeroMarks.every((z) => z.text === (narrow.slot >= 0.82 * 24 ? "0" : "")));
  });

  test("with none taken as 0, no mark and no key for it", () => {
    const g = layoutYear({ ...YEAR, takenAsZero: new Array(12).fill(false) }, { width: 320, em: 16 });
    assert.equal(g.zeroMarks.length, 0);
    assert.ok(!g.key.some((k) => k.kind === "zero"));
  });
});

describe("an empty year", () => {
  const nothing = { gross: new Array(12).fill(0), takenAsZero: new Array(12).fill(true), lines: LINES };
  test("no bars, the total flat at 0, every month marked, the lines still drawn", () => {
    const { svg, layout: g } = drawYear(nothing, { width: 320, em: 16 });
    assert.ok(g.bars.every((b) => b.height === 0));
    assert.doesNotMatch(svg, /class="bar"/);
    assert.ok(g.points.every((p) => Math.abs(p.y - g.bottom) < 1e-6));
    assert.equal(g.zeroMarks.length, 12);
    assert.equal(g.lines.length, LINES.length);
    assert.ok(g.max >= 1970000);
    assert.doesNotMatch(svg, /NaN|undefined|Infinity/);
  });

  test("with no lines either (a year the table does not hold), the scale still has a height", () => {
    const { svg, layout: g } = drawYear({ ...nothing, lines: [] }, { width: 320, em: 16 });
    assert.ok(g.max > g.min);
    assert.doesNotMatch(svg, /NaN|undefined|Infinity/);
    assert.ok(g.right > g.left + 12 * 10);
  });
});

describe("lines", () => {
  test("lines of the same amount are drawn once, their labels joined, the main one kept", () => {
    const merged = mergeLines([
      { amount: 1300000, label: "社会保険の扶養" },
      { amount: 1030000, label: "本人の所得税" },
      { amount: 1030000, label: "扶養・配偶者控除の対象" },
      { amount: 1030000, label: "この計算の線", main: true },
      { amount: 1030000, label: "本人の所得税" },
    ]);
    assert.deepEqual(merged, [
      { amount: 1030000, label: "本人の所得税／扶養・配偶者控除の対象／この計算の線", main: true },
      { amount: 1300000, label: "社会保険の扶養", main: false },
    ]);
  });
});

describe("words and numbers", () => {
  test("amounts", () => {
    for (const [n, text] of [[0, "0"], [999, "999"], [1000, "1,000"], [1234567, "1,234,567"], [-1030000, "-1,030,000"],
                             [2147483647, "2,147,483,647"]]) {
      assert.equal(yen(n), text);
    }
    for (const [n, text] of [[0, "0"], [1030000, "103万"], [1500000, "150万"], [15000, "1.5万"], [1500, "0.15万"],
                             [-500000, "-50万"]]) {
      assert.equal(man(n), text);
    }
  });

  test("the scale's step is 1, 2 or 5 times a power of ten, and no more marks than asked", () => {
    for (const [span, count, step] of [[1970000, 8, 500000], [1970000, 10, 200000], [100000, 5, 20000], [0, 5, 1],
                                       [7, 7, 1], [3, 1, 5]]) {
      assert.equal(niceStep(span, count), step, `${span}/${count}`);
      if (span > 0) assert.ok(span / niceStep(span, count) <= count);
    }
  });

  test("a label wraps into rows that fit and lose no character", () => {
    const text = "197万円 19〜22歳の特定親族特別控除";
    for (const room of [4, 7.5, 12, 100]) {
      const rows = wrap(text, room);
      assert.equal(rows.join(""), text);
      assert.ok(rows.every((r) => textWidth(r) <= room || [...r].length === 1), `${room}: ${rows}`);
      assert.equal(rows.length > 1, textWidth(text) > room);
    }
  });

  test("spread keeps free blocks where they want to be, and parts crowded ones within bounds", () => {
    assert.deepEqual(spread([{ want: 50, height: 10 }, { want: 100, height: 10 }], 0, 200, 2), [50, 100]);
    const crowded = [{ want: 100, height: 20 }, { want: 102, height: 20 }, { want: 104, height: 20 }, { want: 5, height: 20 }];
    const bottoms = spread(crowded, 0, 110, 2);
    const boxes = bottoms.map((b, i) => [b - crowded[i].height, b]).sort((a, b) => a[0] - b[0]);
    boxes.forEach(([top, bottom], i) => {
      assert.ok(top >= 0 && bottom <= 110);
      if (i > 0) assert.ok(top >= boxes[i - 1][1] + 2 - 1e-9);
    });
  });

  test("the text alternative and the table hold the same numbers as the picture", () => {
    const alt = describeYear(YEAR);
    assert.match(alt, /12月までの累計は700,250円/);
    assert.match(alt, /9月、10月、11月、12月は空欄/);
    assert.match(alt, /103万円\(この計算の線\)/);
    const html = table(YEAR);
    const rows = [...html.matchAll(/<tr><th scope="row">(\d+)月<\/th><td>([\d,]+)円<\/td><td>([\d,]+)円<\/td><td>([^<]*)<\/td><\/tr>/g)];
    assert.equal(rows.length, 12);
    const totals = running(GROSS);
    rows.forEach((r, k) => {
      assert.equal(r[2], yen(GROSS[k]));
      assert.equal(r[3], yen(totals[k]));
      assert.equal(r[4] !== "", EMPTY[k]);
    });
    assert.match(html, /<th scope="row">本人の所得税<\/th><td colspan="3">1,780,000円<\/td>/);
    assert.equal(drawYear(YEAR).table, html);
    assert.equal(drawYear(YEAR).alt, alt);
  });

  test("labels are escaped, and the picture's ids are the caller's", () => {
    const year = { ...YEAR, lines: [{ amount: 1000000, label: "<b>&\"'" }] };
    const { svg, table: html } = drawYear(year, { id: "x1" });
    assert.doesNotMatch(svg + html, /<b>/);
    assert.match(html, /&#60;b&#62;&#38;&#34;&#39;/);
    assert.match(svg, /aria-labelledby="x1-title x1-desc"/);
    assert.match(svg, /<title id="x1-title">/);
    assert.match(svg, /<desc id="x1-desc">/);
  });

  test("numbers that are not twelve finite amounts are refused", () => {
    for (const bad of [{ ...YEAR, gross: GROSS.slice(1) }, { ...YEAR, gross: [...GROSS.slice(1), NaN] },
                       { ...YEAR, takenAsZero: [] }, { ...YEAR, lines: [{ amount: "1030000", label: "x" }] },
                       { ...YEAR, lines: [{ amount: 1030000 }] }, { ...YEAR, gross: "0" }]) {
      assert.throws(() => layoutYear(bad), TypeError);
    }
  });
});
