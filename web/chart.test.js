// The picture of the year (web/chart.js): its scale against the numbers,
// its labels against each other at a phone's width, the months taken as 0,
// and a year with nothing in it.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import {
  layoutYear, drawYear, describe as describeYear, table, mergeLines, man, yen, niceStep, wrap, spread, textWidth,
} from "./chart.js";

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
    // The amount in 万円, the unit written once above the scale.
    assert.match(svg, /<text class="limit-label" data-amount="1030000"[^>]*>103<\/text>/);
    assert.match(svg, /<text class="unit"[^>]*>\(万円\)<\/text>/);
    assert.doesNotMatch(svg, /NaN|undefined|Infinity/);
  });

  test("a total below 0 (pay wrapped around) is drawn to scale below the 0 mark", () => {
   for (const gross of [[-50000, 120000, -10000, ...new Array(9).fill(0)], [-1000000, 30000, ...new Array(10).fill(0)]]) {
    const g = layoutYear({ gross, takenAsZero: new Array(12).fill(false), lines: [LINES[0]] }, { width: 320, em: 16 });
    const perYen = (g.bottom - g.top) / (g.max - g.min);
    const lowest = Math.min(...running(gross));
    assert.ok(g.min <= lowest && g.min > lowest - g.step && g.min % g.step === 0, `min ${g.min}, step ${g.step}`);
    assert.ok(g.max >= 1030000 && g.max < 1030000 + g.step);
    const totals = running(gross);
    gross.forEach((v, k) => {
      near(g.bars[k].height, Math.abs(v) * perYen, `month ${k + 1}`);
      near(g.bars[k].y, yOf(g, Math.max(totals[k], k === 0 ? 0 : totals[k - 1])), `month ${k + 1} top`);
      near(g.points[k + 1].y, yOf(g, totals[k]), `total ${k + 1}`);
    });
    near(g.points[0].y, yOf(g, 0), "the start at 0, above the foot");
    assert.ok(g.points[0].y < g.bottom);
    assert.ok(g.ticks.some((t) => t.value === 0) && g.ticks[0].value === g.min);
    g.ticks.slice(1).forEach((t, i) => assert.ok(g.ticks[i].y - t.y >= 1.5 * 16 - 1e-9));
    assert.ok(g.ticks.length <= Math.floor((g.bottom - g.top) / 24) + 1);
    assert.ok(g.ticks.length >= 4);
   }
  });

  test("many lines: the picture grows above the plot until each amount has its row, and nothing overlaps", () => {
    const lines = Array.from({ length: 14 }, (_, i) => ({ amount: 1000000 + i * 10000, label: `線${i}`, main: i === 3 }));
    for (const em of [16, 24]) {
      const { svg, layout: g } = drawYear({ ...YEAR, lines }, { width: 320, em });
      const few = layoutYear({ ...YEAR, lines: lines.slice(0, 2) }, { width: 320, em });
      assert.ok(g.top > few.top + 5 * em, `top ${g.top} against ${few.top}`);
      near(g.bottom - g.top, few.bottom - few.top, "the plot keeps its height");
      const rows = g.lines.map((l) => l.text).sort((a, b) => a.top - b.top);
      assert.ok(rows[0].top >= 0 && rows[rows.length - 1].bottom <= g.bottom + 0.75 * em + 1e-9);
      // The main line's amount stays level with it; the others part around it.
      const main = g.lines.find((l) => l.main);
      near(main.text.mid, main.y, "the main line's amount");
      assert.ok(!main.leader && g.lines.some((l) => l.leader));
      // Above and below the main one, each amount a little apart from the next.
      assert.ok(rows.some((r) => r.top > main.text.bottom) && rows.some((r) => r.bottom < main.text.top));
      rows.slice(1).forEach((r, i) => assert.ok(r.top - rows[i].bottom >= 0.05 * em - 1e-9, `${em}: row ${i + 1}`));
      assertDrawnTextsApart(readMarkup(svg), 320, em);
    }
  });

  test("an amount moved less than a quarter em off its line has no stroke to it; moved further, it has one", () => {
    const lines = [LINES[0], { amount: 1300000, label: "x" }, LINES[5]];
    const g0 = layoutYear({ ...YEAR, lines }, { width: 320, em: 16 });
    const perYen = (g0.bottom - g0.top) / (g0.max - g0.min);
    // A second line 1.4 em and 1 em above the main one: its amount, 1.5 em
    // high, is moved up 0.15 em and 0.55 em.
    for (const [apart, moved, leader] of [[1.4, 0.15, false], [1, 0.55, true]]) {
      lines[1] = { amount: 1030000 + Math.round((apart * 16) / perYen), label: "x" };
      const g = layoutYear({ ...YEAR, lines }, { width: 320, em: 16 });
      const l = g.lines[1];
      assert.ok(Math.abs(l.y - l.text.mid - moved * 16) < 0.1, `${apart}: moved ${(l.y - l.text.mid) / 16} em`);
      assert.equal(l.leader, leader, `${apart} em apart`);
      const drawn = readMarkup(drawYear({ ...YEAR, lines }, { width: 320, em: 16 }).svg);
      assert.equal(ofClass(drawn, "leader").length, leader ? 1 : 0);
    }
  });

  test("a line at the foot of the scale keeps its amount level with it", () => {
    const g = layoutYear({ ...YEAR, lines: [{ amount: 0, label: "0円" }] }, { width: 320, em: 16 });
    near((g.lines[0].text.top + g.lines[0].text.bottom) / 2, g.bottom, "centre");
  });

  test("without lines, the plot takes the width that the amounts would have had", () => {
    const g = layoutYear({ ...YEAR, lines: [] }, { width: 320, em: 16 });
    near(g.right, 320 - 8, "right edge");
  });
});

describe("labels at a phone's width", () => {
  for (const [width, em] of SIZES) {
    test(`${width} px wide, text ${em} px: nothing overlaps, nothing leaves the picture`, () => {
      const g = layoutYear(YEAR, { width, em });
      // The lines' amounts, beside the plot, one above another.
      const amounts = g.lines.map((l) => ({ x: l.text.x, y: l.text.top, width: textWidth(l.text.text) * em,
                                            height: l.text.bottom - l.text.top }));
      const ticks = g.ticks.map((t) => ({ x: g.left - 0.3 * em - textWidth(t.text) * em, y: t.y - 0.5 * em,
                                         width: textWidth(t.text) * em, height: em }));
      const months = g.monthLabels.map((m) => ({ x: m.x - textWidth(m.text) * em / 2, y: m.y - em,
                                                 width: textWidth(m.text) * em, height: em }));
      for (const group of [amounts, ticks, months]) {
        group.forEach((a, i) => group.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b), JSON.stringify([a, b]))));
      }
      const all = [...amounts, ...ticks, ...months];
      for (const box of all) {
        assert.ok(box.x >= -1e-6 && box.x + box.width <= width + 1e-6, `inside the width: ${JSON.stringify(box)}`);
        assert.ok(box.y >= -1e-6 && box.y + box.height <= g.height + 1e-6, `inside the height: ${JSON.stringify(box)}`);
      }
      // The plot's parts never run into the key or into the amounts' column.
      assert.ok(Math.min(...g.key.map((k) => k.y)) >= Math.max(...months.map((m) => m.y + m.height)));
      // Each amount has a row of its own, a little apart from the next.
      const rows = g.lines.map((l) => l.text).sort((a, b) => a.top - b.top);
      rows.slice(1).forEach((r, i) => assert.ok(r.top - rows[i].bottom >= 0.05 * em - 1e-9));
      assert.ok(Math.min(...amounts.map((a) => a.x)) > g.right);
      // Each amount stays within a line's height of its own line, and in order.
      for (const l of g.lines) assert.ok(Math.abs((l.text.top + l.text.bottom) / 2 - l.y) <= 5 * em, `${l.amount}`);
      const order = [...g.lines].sort((a, b) => a.amount - b.amount).map((l) => l.text.top);
      assert.deepEqual(order, [...order].sort((a, b) => b - a));
      // Each month has its name, or every second or third has (never none),
      // evenly and only months.
      assert.ok(g.monthLabels.length >= 3 && g.monthLabels[0].text === "1");
      const every = g.monthLabels[1].month - g.monthLabels[0].month;
      g.monthLabels.forEach((m, i) => {
        assert.equal(m.month, 1 + i * every);
        assert.equal(m.text, String(m.month));
        near(m.x, g.left + g.slot * (m.month - 0.5), `month ${m.month}`);
      });
      assert.ok(g.monthLabels[g.monthLabels.length - 1].month <= 12 && g.monthLabels.length === Math.ceil(12 / every));
      // As many as fit: one step fewer, and two names would touch.
      const fewer = [1, 2, 3, 4, 6, 12][[1, 2, 3, 4, 6, 12].indexOf(every) - 1];
      if (fewer) {
        const names = Array.from({ length: Math.ceil(12 / fewer) }, (_, i) => 1 + i * fewer);
        assert.ok(names.slice(1).some((m, i) => fewer * g.slot < ((textWidth(String(names[i])) + textWidth(String(m))) / 2 + 0.3) * em),
                  `every ${fewer} would have fitted`);
      }
      // The scale has several marks, at least 1.5 em apart.
      assert.ok(g.ticks.length >= 4);
      g.ticks.slice(1).forEach((t, i) => assert.ok(g.ticks[i].y - t.y >= 1.5 * em - 1e-9));
      // Every line is named in the key, with what it is for.
      for (const line of LINES) {
        assert.ok(g.key.some((k) => k.amount === line.amount && k.rows.join("").includes(line.label)), line.label);
      }
    });
  }

  // The picture's width on each phone (the page's width less its padding)
  // with the screen's height, at the largest text asked for too.
  // How the lines are told: "each" in the key and each amount beside its
  // line; "together": the other lines named together in the key, every
  // amount beside its line; "main": the main line's amount only; null:
  // either.
  const TWO = [LINES[0], LINES[4]];
  const WITH_OLD = [{ amount: 1070250, label: "2024年分まで", old: true }, ...LINES];
  // The plot keeps 8 em where the lines are told each or together, but
  // where the screen leaves no way of telling them that room (the last
  // number: the least plot, in em).
  const PHONES = [[284, 16, 568, LINES, "each"], [284, 24, 568, LINES, "main"], [324, 20, 640, LINES, "each"],
                  [324, 24, 640, LINES, "together"], [354, 24, 844, LINES, "each"], [284, 24, 640, LINES, "together"],
                  [284, 24, 568, TWO, "together"], [324, 24, 640, WITH_OLD, "together"], [280, 22, 400, TWO, "each", 6],
                  [284, 20, 360, TWO, "each", 6]];
  for (const [width, em, maxHeight, lines, told, leastPlot = 8] of PHONES) {
    test(`${width} px wide, text ${em} px, a screen ${maxHeight} px high, ${lines.length} lines: the whole picture on it, true and readable`, () => {
      const year = { ...YEAR, lines };
      const { svg, layout: g } = drawYear(year, { width, em, maxHeight });
      assert.ok(g.height <= maxHeight + 0.05, `${g.height} px high`);
      const plot = g.bottom - g.top;
      assert.ok(plot >= 6 * em, "the plot keeps a height to read");
      // It gives up only the height it must, and keeps 8 em but where the
      // shortest key leaves less.
      if (plot < 12 * em - 1e-6) assert.ok(g.height >= maxHeight - 0.05, `${g.height} px high, on ${maxHeight}`);
      if (told !== null) {
        assert.equal(g.lines.every((l) => l.text !== null), told !== "main", "every amount beside its line");
        const together = g.key.find((k) => k.amount === null);
        assert.equal(together && together.rows.join(""), { each: undefined, together: "ほかの線(上の一覧)",
                                                            main: "ほかの線(金額は上の一覧)" }[told]);
        assert.equal(g.key.filter((k) => k.kind === "line").length, told === "each" ? lines.length - 1 : 1);
        assert.ok(told === "main" || plot >= leastPlot * em, `a plot of ${plot / em} em`);
      }
      // Every month named, or every second or third.
      assert.ok(g.monthLabels[1].month - g.monthLabels[0].month <= 3, `every ${g.monthLabels[1].month - 1}th month`);
      // Every empty month is marked, and each run of them carries its 0.
      assert.deepEqual(g.zeroMarks.map((z) => z.month), [9, 10, 11, 12]);
      assert.equal(g.zeroMarks[0].text, "0");
      // The key: every row within the width, none beginning with a closing
      // bracket, every line named or the others pointed at the 内訳's list.
      for (const k of g.key) assert.ok(k.rows.every((r) => !/^[)）、。]/.test(r)), JSON.stringify(k.rows));
      const named = g.key.filter((k) => k.kind === "line" || k.kind === "main");
      // The main line named with its own words, even where a line of past
      // years comes first.
      assert.ok(named.some((k) => k.kind === "main" && k.rows.join("").replace(/ /g, "") === "103万円この計算の線"));
      assert.ok(named.length === lines.length || named.some((k) => k.amount === null && k.rows.join("").includes("一覧")));
      // The main line's amount level with it; another line's beside it (or
      // led to it), or, where they cannot all be, only in the 内訳's list,
      // which the key points at. Every line straight.
      const main = g.lines.find((l) => l.main);
      assert.ok(!main.leader && Math.abs(main.text.mid - main.y) < 1e-6);
      if (g.lines.some((l) => l.text === null)) {
        assert.ok(g.lines.every((l) => l.main || l.text === null));
        assert.ok(named.some((k) => k.amount === null && k.rows.join("").includes("金額は上の一覧")));
      }
      assertDrawnTextsApart(readMarkup(svg), width, em);
      for (const d of [...svg.matchAll(/<path class="limit"[^>]* d="([^"]+)"/g)].map((m) => m[1])) assert.match(d, /^M[\d.]+ [\d.]+H[\d.]+$/);
    });
  }

  test("with no line binding, where the lines' own words do not fit, the key points at the 内訳's list", () => {
    const lines = LINES.map((l) => ({ amount: l.amount, label: l.label }));
    for (const [width, em, maxHeight] of [[324, 24, 640], [284, 24, 568]]) {
      const g = layoutYear({ ...YEAR, lines }, { width, em, maxHeight });
      assert.ok(g.height <= maxHeight + 0.05, `${width}/${em}: ${g.height} px high`);
      assert.ok(lines.every((line) => g.key.some((k) => k.amount === line.amount)) ||
                g.key.some((k) => k.amount === null && k.rows.join("").includes("一覧")), `${width}/${em}: every line told`);
    }
  });

  // On a screen too short for any way of telling the lines, the one that
  // comes nearest: with many lines, the main line's amount only beside it;
  // with two, each line's own words make the shorter key.
  test("on a screen too short for it, the plot keeps 6 em, the lines told as makes the shortest picture", () => {
    for (const [width, em, maxHeight, lines, told] of [[284, 24, 400, LINES, "main"], [284, 24, 400, [LINES[0]], "main"],
                                                       [280, 22, 360, TWO, "each"]]) {
      const what = `${width}/${em}/${maxHeight}, ${lines.length} lines`;
      const g = layoutYear({ ...YEAR, lines }, { width, em, maxHeight });
      near(g.bottom - g.top, 6 * em, what);
      assert.ok(g.height > maxHeight, what);
      assert.deepEqual(g.lines.map((l) => l.text !== null), lines.map((l) => told === "each" || l.main === true), what);
      // The key points at other lines only where there are some not named.
      assert.deepEqual(g.key.filter((k) => k.amount === null).map((k) => k.rows.join("")),
                       told === "main" && lines.length > 1 ? ["ほかの線(金額は上の一覧)"] : [], what);
      for (const line of told === "each" ? lines : []) {
        assert.ok(g.key.some((k) => k.amount === line.amount && k.rows.join("").includes(line.label)), `${what}: ${line.label}`);
      }
    }
  });

  test("with room, the height asked for changes nothing", () => {
    assert.deepEqual(layoutYear(YEAR, { width: 354, em: 16, maxHeight: 2000 }), layoutYear(YEAR, { width: 354, em: 16 }));
  });

  test("larger text makes the picture taller, never the text smaller", () => {
    const small = layoutYear(YEAR, { width: 320, em: 16 });
    const large = layoutYear(YEAR, { width: 320, em: 24 });
    assert.ok(large.height > small.height * 1.3);
    assert.match(drawYear(YEAR, { width: 320, em: 24 }).svg, /font-size="24"/);
  });

  test("a narrow picture names every fourth month, 1, 5 and 9", () => {
    const g = layoutYear({ ...YEAR, lines: [] }, { width: 90, em: 16 });
    assert.deepEqual(g.monthLabels.map((m) => m.text), ["1", "5", "9"]);
  });

  test("where the key's first words are wider than the picture, they still start on its first row", () => {
    for (const width of [30, 320]) {
      const g = layoutYear({ ...YEAR, lines: [] }, { width, em: 16 });
      near(g.key[0].y, g.bottom + 1.8 * 16, `${width} px`);
    }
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
    // Where a month's place is narrower than a 0, the run of such months
    // (September to December) has one 0, in its middle; a lone month has its
    // 0 above its box.
    for (const width of [284, 200]) {
      const narrow = layoutYear(YEAR, { width, em: 24 });
      assert.ok(narrow.slot < 0.85 * 24);
      assert.deepEqual(narrow.zeroMarks.map((z) => z.text), ["0", "", "", ""]);
      near(narrow.zeroMarks[0].x, narrow.left + narrow.slot * 10, "the middle of September to December");
      assert.equal(narrow.zeroMarks[0].y, narrow.bottom - 0.3 * 24);
      const lone = layoutYear({ ...YEAR, takenAsZero: EMPTY.map((e, k) => k === 2) }, { width, em: 24 });
      assert.deepEqual(lone.zeroMarks.map((z) => [z.month, z.text]), [[3, "0"]]);
      assert.ok(lone.zeroMarks[0].y < lone.zeroMarks[0].box.y);
    }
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

  test("a half-width character is narrower than a full-width one", () => {
    for (const [text, width] of [["", 0], ["12", 1.3], ["万円", 2], ["\u007f", 0.65], ["\u0080", 1], ["103万", 2.95]]) {
      near(textWidth(text), width, JSON.stringify(text));
    }
  });

  test("a label wraps into rows that fit and lose no character", () => {
    assert.deepEqual(wrap("", 5), []);
    assert.deepEqual(wrap(" ", 5), [], "no row of spaces only");
    assert.deepEqual(wrap("万円", 0.5), ["万", "円"], "a character wider than the room has a row of its own");
    assert.deepEqual(wrap("1212", 1.3), ["12", "12"], "a row exactly as wide as the room");
    const text = "197万円 19〜22歳の特定親族特別控除";
    for (const room of [4, 7.5, 12, 100]) {
      const rows = wrap(text, room);
      // A row ends at the space, which goes; nothing else is lost.
      assert.equal(rows.join("").replace(/ /g, ""), text.replace(/ /g, ""));
      assert.ok(rows.every((r) => !/^[)、。：／]/.test(r) && !/[(]$/.test(r)), `${room}: ${rows}`);
      assert.ok(!rows.some((r, i) => i > 0 && /^\d/.test(r) && /\d$/.test(rows[i - 1])), `${room}: a number cut: ${rows}`);
      assert.ok(rows.every((r) => textWidth(r) <= room || [...r].length === 1), `${room}: ${rows}`);
      assert.equal(rows.length > 1, textWidth(text) > room);
    }
  });

  test("a row breaks between words: before an opening bracket, at a space, never before a closing one", () => {
    assert.deepEqual(wrap("空欄の月(0として計算)", 10.33), ["空欄の月", "(0として計算)"]);
    assert.deepEqual(wrap("空欄の月(0として計算)", 11), ["空欄の月(0として計算)"]);
    assert.deepEqual(wrap("197万円 19〜22歳の特定親族", 7.5), ["197万円", "19〜22歳の特", "定親族"]);
    assert.deepEqual(wrap("103万円 本人の所得税", 6), ["103万円", "本人の所得税"]);
    assert.deepEqual(wrap("19-22歳の社会保険", 3.3), ["19-22", "歳の社", "会保険"]);
    assert.deepEqual(wrap("特定親族19〜22歳", 4), ["特定親族", "19〜22", "歳"], "a number kept whole");
    assert.deepEqual(wrap("歳の19〜22", 3.6), ["歳の", "19〜22"], "a number kept whole");
    assert.deepEqual(wrap("本人の所得税／扶養", 8), ["本人の所得税／", "扶養"], "after ／");
    assert.deepEqual(wrap("本人の所得税、扶養", 8), ["本人の所得税、", "扶養"], "after 、");
    // A space at a row's end takes no room, and the words after a break keep
    // theirs.
    assert.deepEqual(wrap("103万円 130万円 本人", textWidth("103万円 130万円")), ["103万円 130万円", "本人"]);
    assert.deepEqual(wrap("本人の所得税 103万円 本人", 7), ["本人の所得税", "103万円 本人"]);
    // A number wider than the room alone is cut where it must be.
    assert.deepEqual(wrap("19", 0.5), ["1", "9"]);
    assert.deepEqual(wrap("19〜22", 2), ["19", "〜2", "2"]);
    assert.deepEqual(wrap("万万 1", 1.3), ["万", "万", "1"]);
    assert.deepEqual(wrap("歳」 本人", 1.95), ["歳」", "本", "人"], "no row begins with a space");
    for (const room of [2, 3, 4.5, 6]) {
      const rows = wrap("空欄の月(0として計算)、ほか。", room);
      assert.ok(rows.every((r) => !/^[)、。]/.test(r)), `${room}: ${rows}`);
      assert.equal(rows.join(""), "空欄の月(0として計算)、ほか。");
    }
  });

  test("spread keeps free blocks where they want to be, and parts crowded ones within bounds", () => {
    assert.deepEqual(spread([{ want: 50, height: 10 }, { want: 100, height: 10 }], 0, 200, 2), [50, 100]);
    const crowded = [{ want: 100, height: 20 }, { want: 102, height: 20 }, { want: 104, height: 20 }, { want: 5, height: 20 }];
    // Crowded at the top, they are pushed down, each apart from the next.
    assert.deepEqual(spread([{ want: 5, height: 10 }, { want: 6, height: 10 }], 0, 100, 2), [10, 22]);
    // Fixed blocks stay, in any order; the others part around them, a gap
    // apart, moved only as far as they must.
    for (const [blocks, want] of [
      [[{ want: 100, height: 10, fixed: true }, { want: 101, height: 10 }], [100, 112]],
      [[{ want: 80, height: 10 }, { want: 100, height: 10, fixed: true }, { want: 120, height: 10 }], [80, 100, 120]],
      [[{ want: 100, height: 10, fixed: true }, { want: 50, height: 10, fixed: true }, { want: 95, height: 10 }], [100, 50, 88]],
      [[{ want: 50, height: 10, fixed: true }, { want: 100, height: 10, fixed: true }, { want: 95, height: 10 }], [50, 100, 88]],
    ]) {
      assert.deepEqual(spread(blocks, -Infinity, Infinity, 2), want, JSON.stringify(blocks));
    }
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
    assert.equal(alt, "月ごとの推定額面を棒で、その累計を線で示した図です。12月までの累計は700,250円です。" +
      "横線は103万円(この計算の線)、130万円(社会保険の扶養)、136万円(扶養・配偶者控除の対象)、" +
      "150万円(19〜22歳の社会保険の扶養)、178万円(本人の所得税)、197万円(19〜22歳の特定親族特別控除)です。" +
      "9月、10月、11月、12月は空欄なので0として計算しています。");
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
                       { ...YEAR, takenAsZero: [] }, { ...YEAR, takenAsZero: "x".repeat(12) },
                       { ...YEAR, lines: [{ amount: "1030000", label: "x" }] }, { ...YEAR, lines: "" },
                       { ...YEAR, lines: [{ amount: 1030000 }] }, { ...YEAR, gross: "0" }]) {
      assert.throws(() => layoutYear(bad), { name: "TypeError", message: /twelve gross amounts/ });
    }
    assert.doesNotThrow(() => layoutYear(YEAR));
  });
});

// --- The drawn picture, read back as a browser would get it ----------------

// The elements of an SVG or HTML string, in order: { tag, attrs, text,
// parent }. Throws where a tag is left open or closed out of turn, as a
// broken string would show in the page.
function readMarkup(markup) {
  const elements = [];
  const stack = [];
  const entity = (s) => s.replace(/&#(\d+);/g, (_, n) => String.fromCharCode(Number(n)));
  const token = /<(\/?)([a-z]+)((?:\s+[A-Za-z0-9:-]+="[^"]*")*)\s*(\/?)>|([^<]+)/gy;
  let at = 0;
  for (let m; (m = token.exec(markup)) !== null; at = token.lastIndex) {
    const [, closing, tag, attrText, selfClosing, text] = m;
    if (text !== undefined) {
      if (stack.length === 0) throw new Error(`text outside any element: ${text}`);
      stack[stack.length - 1].text += entity(text);
    } else if (closing) {
      const open = stack.pop();
      if (!open || open.tag !== tag) throw new Error(`</${tag}> closes ${open && open.tag}`);
    } else {
      const attrs = {};
      for (const [, name, value] of attrText.matchAll(/([A-Za-z0-9:-]+)="([^"]*)"/g)) attrs[name] = entity(value);
      const element = { tag, attrs, text: "", parent: stack[stack.length - 1] || null };
      elements.push(element);
      if (!selfClosing) stack.push(element);
    }
  }
  if (at !== markup.length) throw new Error(`unreadable at ${at}: ${markup.slice(at, at + 40)}`);
  if (stack.length > 0) throw new Error(`<${stack[stack.length - 1].tag}> is never closed`);
  return elements;
}
const num = (e, name) => {
  const v = Number(e.attrs[name]);
  if (!Number.isFinite(v)) throw new Error(`${e.tag}.${name} = ${e.attrs[name]}`);
  return v;
};
const ofClass = (elements, cls) => elements.filter((e) => (e.attrs.class || "").split(" ").includes(cls));
const ROUNDING = 0.11; // the picture's numbers are written to 0.1 px

// The scale as the picture shows it: the two outer marks' values and heights.
function drawnScale(elements) {
  const ticks = ofClass(elements, "tick").map((t) => ({ value: Number(t.attrs["data-tick"]), y: num(t, "y") }));
  const grid = ofClass(elements, "grid").map((l) => num(l, "y1"));
  const first = { value: ticks[0].value, y: grid[0] };
  const last = { value: ticks[ticks.length - 1].value, y: grid[grid.length - 1] };
  const perYen = (first.y - last.y) / (last.value - first.value);
  return { y: (v) => first.y - (v - first.value) * perYen, perYen, ticks, grid };
}

// Every drawn text against every other: apart, and inside the picture.
function assertDrawnTextsApart(elements, width, em) {
  const height = num(elements[0], "height");
  const texts = elements.filter((e) => e.tag === "text");
  const boxes = texts.map((t) => textBox(t, em));
  boxes.forEach((a, i) => {
    assert.ok(a.x >= -ROUNDING && a.x + a.width <= width + ROUNDING, `${texts[i].text} leaves the width`);
    assert.ok(a.y >= -ROUNDING && a.y + a.height <= height + ROUNDING, `${texts[i].text} leaves the height`);
    boxes.slice(i + 1).forEach((b, j) => {
      assert.ok(!overlap(a, b), `${width}/${em}: "${texts[i].text}" and "${texts[i + 1 + j].text}"`);
    });
  });
  // The key's marks touch no text and no other mark.
  const swatches = ofClass(elements, "swatch").map((s) => s.tag === "line"
    ? { x: num(s, "x1"), y: num(s, "y1") - 1, width: num(s, "x2") - num(s, "x1"), height: 2 }
    : { x: num(s, "x"), y: num(s, "y"), width: num(s, "width"), height: num(s, "height") });
  for (const s of swatches) {
    for (const b of boxes) assert.ok(!overlap(s, b), `swatch ${JSON.stringify(s)} and a text`);
    assert.ok(s.x + s.width <= width && s.y + s.height <= height);
  }
  swatches.forEach((a, i) => swatches.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b))));
}

// A text's box from its position, anchor and the picture's text size: the
// line box of Noto Sans CJK, 1.16 em above the baseline and 0.29 em below,
// as the engines' getBBox gives it in a Japanese page.
function textBox(e, em) {
  const w = textWidth(e.text) * em;
  const x = num(e, "x");
  const left = { start: x, middle: x - w / 2, end: x - w }[e.attrs["text-anchor"] || "start"];
  return { x: left, y: num(e, "y") - 1.16 * em, width: w, height: 1.45 * em };
}

describe("the drawn picture", () => {
  test("is well formed, as wide as asked, with its text size, title and description", () => {
    for (const [width, em] of SIZES) {
      const { svg, layout } = drawYear(YEAR, { width, em, id: "p" });
      const elements = readMarkup(svg);
      const root = elements[0];
      assert.equal(root.tag, "svg");
      assert.equal(num(root, "width"), width);
      assert.ok(Math.abs(num(root, "height") - layout.height) <= ROUNDING);
      assert.equal(root.attrs.viewBox, `0 0 ${root.attrs.width} ${root.attrs.height}`);
      assert.equal(num(root, "font-size"), em);
      assert.equal(root.attrs.role, "img");
      assert.equal(root.attrs.xmlns, "http://www.w3.org/2000/svg");
      const [title] = elements.filter((e) => e.tag === "title");
      const [desc] = elements.filter((e) => e.tag === "desc");
      assert.equal(root.attrs["aria-labelledby"], `${title.attrs.id} ${desc.attrs.id}`);
      assert.match(title.text, /推定額面/);
      assert.equal(desc.text, describeYear(YEAR));
      // No empty text, and no stray characters between the elements.
      for (const e of elements) {
        if (e.tag === "text") assert.notEqual(e.text.trim(), "", "an empty text");
        else if (!["title", "desc", "style"].includes(e.tag)) assert.equal(e.text.trim(), "", `text in <${e.tag}>`);
      }
      // The dots on the line stay inside too.
      for (const c of elements.filter((e) => e.tag === "circle")) assert.ok(num(c, "cx") + num(c, "r") <= width);
      // The months' names, under their places.
      const base = ofClass(elements, "base")[0];
      const slot = (num(base, "x2") - num(base, "x1")) / 12;
      const months = ofClass(elements, "month");
      assert.deepEqual(months.map((m) => m.text), layout.monthLabels.map((m) => m.text));
      for (const m of months) {
        assert.ok(Math.abs(num(m, "x") - (num(base, "x1") + slot * (Number(m.text) - 0.5))) <= 2 * ROUNDING);
        assert.ok(num(m, "y") > num(base, "y1") + 0.8 * em);
      }
      // Every element lies inside the picture.
      for (const e of elements) {
        for (const [a, limit] of [["x", width], ["x1", width], ["x2", width], ["cx", width],
                                  ["y", num(root, "height")], ["y1", num(root, "height")], ["cy", num(root, "height")]]) {
          if (a in e.attrs) assert.ok(num(e, a) >= 0 && num(e, a) <= limit + ROUNDING, `${e.tag} ${a}=${e.attrs[a]}`);
        }
      }
    }
  });

  test("its bars, points and lines are where the drawn scale puts their numbers", () => {
    for (const [width, em] of SIZES) {
      const elements = readMarkup(drawYear(YEAR, { width, em }).svg);
      const scale = drawnScale(elements);
      const totals = running(GROSS);
      // The marks are evenly spaced, each at its own value.
      for (const t of scale.ticks) assert.ok(Math.abs(t.y - 0.35 * em - scale.y(t.value)) <= 2 * ROUNDING);
      const bars = ofClass(elements, "bar");
      assert.deepEqual(bars.map((b) => Number(b.attrs["data-month"])), [1, 2, 4, 5, 6, 7, 8]);
      const base = ofClass(elements, "base")[0];
      const left = num(base, "x1");
      const slot = (num(base, "x2") - left) / 12;
      for (const b of bars) {
        const k = Number(b.attrs["data-month"]) - 1;
        assert.ok(Math.abs(num(b, "height") - GROSS[k] * scale.perYen) <= 2 * ROUNDING, `bar ${k + 1} height`);
        assert.ok(Math.abs(num(b, "y") - scale.y(totals[k])) <= 2 * ROUNDING, `bar ${k + 1} top`);
        // Within its month's place, and not the whole of it.
        assert.ok(num(b, "x") > left + slot * k && num(b, "x") + num(b, "width") < left + slot * (k + 1) + ROUNDING);
        assert.ok(num(b, "width") >= slot / 2);
        assert.equal(b.attrs.fill, "var(--tbk-bar)");
      }
      const path = ofClass(elements, "total")[0].attrs.d;
      const points = [...path.matchAll(/([ML])([\d.]+) ([\d.]+)/g)];
      assert.equal(points.map((p) => p[1]).join(""), "M" + "L".repeat(12));
      assert.equal(path, points.map((p) => p[0]).join(""));
      [0, ...totals].forEach((t, k) => {
        assert.ok(Math.abs(Number(points[k][3]) - scale.y(t)) <= 2 * ROUNDING, `total after month ${k}`);
        assert.ok(Math.abs(Number(points[k][2]) - (left + slot * k)) <= 2 * ROUNDING);
      });
      // A dot at each month's end, on the line.
      const dots = ofClass(elements, "point");
      assert.equal(dots.length, 12);
      dots.forEach((d, k) => {
        assert.equal(d.attrs.cx, points[k + 1][2]);
        assert.equal(d.attrs.cy, points[k + 1][3]);
        assert.ok(num(d, "r") > 0 && num(d, "r") < slot / 2);
      });
      for (const line of ofClass(elements, "limit")) {
        const amount = Number(line.attrs["data-amount"]);
        // Straight across at its own level, and nothing more.
        const [, x0, y0, x1] = line.attrs.d.match(/^M([\d.]+) ([\d.]+)H([\d.]+)$/).map(Number);
        assert.ok(Math.abs(y0 - scale.y(amount)) <= 2 * ROUNDING, `line ${amount}`);
        assert.equal(x0, left);
        assert.equal(x1, num(base, "x2"));
        const main = LINES.find((l) => l.amount === amount).main === true;
        assert.equal(line.attrs.stroke, main ? "var(--tbk-limit)" : "currentColor");
        assert.equal("stroke-dasharray" in line.attrs, !main);
        // Its amount beside its end: level with it, or led to by a faint
        // stroke of its own from the line's end.
        const [label] = ofClass(elements, "limit-label").filter((t) => Number(t.attrs["data-amount"]) === amount);
        const leader = ofClass(elements, "leader").find((t) => Number(t.attrs["data-amount"]) === amount);
        const labelMid = num(label, "y") - 0.4 * em;
        if (leader) {
          const [, lx0, ly0, lx1, ly1] = leader.attrs.d.match(/^M([\d.]+) ([\d.]+)L([\d.]+) ([\d.]+)$/).map(Number);
          // A hair apart from the line's end and from the amount.
          assert.ok(Math.abs(ly0 - y0) <= ROUNDING && lx0 > x1 && lx1 < num(label, "x"));
          assert.ok(Math.abs(ly1 - labelMid) <= 2 * ROUNDING);
          assert.ok(Number(leader.attrs["stroke-opacity"]) > 0 && leader.attrs["stroke-opacity"] < 1);
          assert.ok(!("stroke-dasharray" in leader.attrs) && !main);
        } else {
          assert.ok(Math.abs(labelMid - y0) <= 0.25 * em + 2 * ROUNDING, `the amount ${amount} is level with its line`);
        }
        assert.ok(num(label, "x") > x1 && num(label, "x") - x1 < em);
        assert.equal(label.text, man(amount).replace("万", ""));
      }
      assert.equal(ofClass(elements, "limit").length, LINES.length);
      for (const t of ofClass(elements, "tick")) assert.equal(t.text, man(Number(t.attrs["data-tick"])).replace("万", ""));
    }
  });

  test("no two texts overlap and none leaves the picture", () => {
    for (const [width, em] of SIZES) {
      for (const year of [YEAR, { ...YEAR, takenAsZero: new Array(12).fill(true) }]) {
        assertDrawnTextsApart(readMarkup(drawYear(year, { width, em }).svg), width, em);
      }
    }
  });

  test("at every phone width and text size, the texts stay apart and inside", () => {
    const years = [YEAR, { ...YEAR, takenAsZero: new Array(12).fill(true) }, { ...YEAR, lines: [LINES[0]] }];
    for (let width = 280; width <= 432; width += 8) {
      for (let em = 14; em <= 26; em += 2) {
        for (const year of years) assertDrawnTextsApart(readMarkup(drawYear(year, { width, em }).svg), width, em);
      }
    }
  });

  test("the key has no empty row, short items share a row, and each mark is level with its words", () => {
    for (const [width, em] of SIZES) {
      const elements = readMarkup(drawYear(YEAR, { width, em }).svg);
      const words = ofClass(elements, "key");
      const marks = ofClass(elements, "swatch");
      const baselines = [...new Set(words.map((w) => num(w, "y")))].sort((a, b) => a - b);
      baselines.slice(1).forEach((b, i) => assert.ok(Math.abs(b - baselines[i] - 1.5 * em) <= 2 * ROUNDING));
      const months = ofClass(elements, "month").map((m) => num(m, "y"));
      assert.ok(baselines[0] - Math.max(...months) <= 2 * em);
      if (width >= 320 && em === 16) assert.equal(num(words[0], "y"), num(words[1], "y"), "bars and total on one row");
      for (const mark of marks) {
        const kind = mark.attrs["data-kind"];
        const own = words.find((w) => w.attrs["data-kind"] === kind && (kind !== "line" ||
          Math.abs(num(w, "y") - 1.2 * em - (mark.tag === "line" ? num(mark, "y1") - 0.69 * em : num(mark, "y") - 0.15 * em)) < 1));
        const rowTop = num(own, "y") - 1.2 * em;
        const [top, bottom, right, size] = mark.tag === "line"
          ? [num(mark, "y1"), num(mark, "y1"), num(mark, "x2"), num(mark, "x2") - num(mark, "x1")]
          : [num(mark, "y"), num(mark, "y") + num(mark, "height"), num(mark, "x") + num(mark, "width"), num(mark, "height")];
        assert.ok(top >= rowTop - ROUNDING && bottom <= rowTop + 1.5 * em + ROUNDING, `${kind} mark within its row`);
        assert.ok(size >= 0.5 * em, `${kind} mark big enough to see`);
        const gap = num(own, "x") - right;
        assert.ok(gap >= 0.2 * em && gap <= em, `${kind}: ${gap}`);
      }
    }
  });

  test("its key names the bars, the total, the months taken as 0 and each line", () => {
    const elements = readMarkup(drawYear(YEAR).svg);
    const key = ofClass(elements, "key");
    const kinds = ofClass(elements, "swatch").map((s) => s.attrs["data-kind"]);
    assert.deepEqual(kinds, ["bar", "total", "zero", "line", "line", "line", "line", "line", "main"]);
    const words = (kind) => key.filter((k) => k.attrs["data-kind"] === kind).map((k) => k.text).join("");
    assert.match(words("bar"), /推定額面/);
    assert.match(words("total"), /累計/);
    assert.match(words("zero"), /空欄.*0として計算/);
    assert.equal(words("main"), "103万円 この計算の線");
    assert.match(words("line"), /^197万円 19〜22歳の特定親族特別控除178万円 本人の所得税150万円/);
    // Each swatch is drawn in the same way as what it names.
    const swatch = (kind) => ofClass(elements, "swatch").find((s) => s.attrs["data-kind"] === kind);
    assert.equal(swatch("bar").attrs.fill, "var(--tbk-bar)");
    assert.equal(swatch("total").attrs.stroke, "var(--tbk-total)");
    assert.equal(swatch("main").attrs.stroke, "var(--tbk-limit)");
    assert.ok("stroke-dasharray" in swatch("line").attrs && "stroke-dasharray" in swatch("zero").attrs);
    assert.equal(ofClass(elements, "total")[0].attrs["stroke-width"], swatch("total").attrs["stroke-width"]);
    // A key row wider than the picture wraps, and each row stays beside its mark.
    const narrow = readMarkup(drawYear(YEAR, { width: 320, em: 24 }).svg);
    const rows = ofClass(narrow, "key").filter((k) => k.attrs["data-kind"] === "line");
    assert.ok(rows.length > 5);
    assert.equal(rows.map((r) => r.text).join("").replace(/ /g, ""),
                 LINES.slice(1).reverse().map((l) => `${man(l.amount)}円${l.label}`).join(""));
  });

  test("the months taken as 0 have their dashed box and 0 inside their place", () => {
    const elements = readMarkup(drawYear(YEAR, { width: 320, em: 16 }).svg);
    const base = ofClass(elements, "base")[0];
    const slot = (num(base, "x2") - num(base, "x1")) / 12;
    const boxes = elements.filter((e) => e.tag === "rect" && e.attrs.class === "zero");
    const zeros = elements.filter((e) => e.tag === "text" && e.attrs.class === "zero");
    assert.equal(boxes.length, 4);
    assert.equal(zeros.length, 4);
    boxes.forEach((b, i) => {
      const k = Number(b.attrs["data-month"]) - 1;
      assert.ok(num(b, "x") >= num(base, "x1") + slot * k && num(b, "x") + num(b, "width") <= num(base, "x1") + slot * (k + 1));
      assert.ok(num(b, "y") + num(b, "height") <= num(base, "y1") + ROUNDING && num(b, "height") >= 16);
      assert.equal(b.attrs["stroke-dasharray"], "2 2");
      assert.equal(zeros[i].text, "0");
      const t = textBox(zeros[i], 16);
      assert.ok(t.x >= num(b, "x") && t.x + t.width <= num(b, "x") + num(b, "width"));
      // A digit stands on its baseline, about 0.7 em tall.
      assert.ok(num(zeros[i], "y") - 0.7 * 16 >= num(b, "y") && num(zeros[i], "y") <= num(b, "y") + num(b, "height") - 2);
    });
  });

  test("its colours follow the page's settings and the device's dark mode", () => {
    const old = { amount: 1070250, label: "2024年分まで", old: true };
    const elements = readMarkup(drawYear({ ...YEAR, lines: [old, ...LINES] }).svg);
    const style = elements.find((e) => e.tag === "style").text;
    const used = new Set([...elements.flatMap((e) => Object.values(e.attrs))].flatMap((v) => [...v.matchAll(/var\((--[\w-]+)\)/g)].map((m) => m[1])));
    assert.deepEqual([...used].sort(), ["--tbk-bar", "--tbk-limit", "--tbk-old", "--tbk-total"]);
    const [light, dark] = style.split("@supports (color:light-dark(#000,#fff))");
    assert.ok(dark, "a rule for a dark scheme, where the engine can tell it");
    for (const v of used) {
      // The page's own variable first, then a light colour; where the
      // engine has light-dark(), the same light colour and a dark one.
      const [, page, plain] = light.match(new RegExp(`${v}:var\\((--chart-[\\w-]+),(#[0-9a-f]{6})\\)`)) || [];
      assert.ok(page, `${v} is taken from the page's own variable first`);
      const [, darkPage, lightAgain, darkColour] =
        dark.match(new RegExp(`${v}:var\\((--chart-[\\w-]+),light-dark\\((#[0-9a-f]{6}),(#[0-9a-f]{6})\\)\\)`)) || [];
      assert.equal(darkPage, page);
      assert.equal(lightAgain, plain);
      assert.notEqual(darkColour, plain);
    }
    assert.match(light, /--tbk-halo:var\(--chart-bg,Canvas\)/);
    // The style sheet reads as rules of declarations.
    const inner = style.replace(/@supports \([a-z-]+:[a-z-]+\(#000,#fff\)\)\{((?:[^{}]*\{[^{}]*\})*)\}/g, "$1");
    const rules = [...inner.matchAll(/([^{}]+)\{([^{}]*)\}/g)];
    assert.equal(rules.map((r) => r[0]).join(""), inner, "every rule closed");
    for (const [, , body] of rules) {
      for (const decl of body.split(";")) assert.match(decl, /^[a-z-]+:[^:;]+$/, decl);
    }
    // Words are the text colour, with a halo of the background behind them.
    assert.match(style, /\.tbk-chart text\{fill:currentColor;paint-order:stroke;stroke:var\(--tbk-halo\)/);
    for (const e of elements.filter((x) => ["line", "rect"].includes(x.tag) && x.attrs.stroke)) {
      assert.match(e.attrs.stroke, /^(currentColor|var\(--tbk-\w+\))$/);
    }
  });
});

describe("the drawn picture's paint", () => {
  test("lines are not filled, dashes and faint marks are as the key shows them", () => {
    const elements = readMarkup(drawYear(YEAR).svg);
    const of = (cls) => ofClass(elements, cls);
    const swatch = (kind) => of("swatch").find((e) => e.attrs["data-kind"] === kind);
    for (const e of [...of("limit"), ...of("total"), ...elements.filter((x) => x.attrs.class === "zero" && x.tag === "rect"),
                     swatch("zero")]) {
      assert.equal(e.attrs.fill, "none", `${e.tag}.${e.attrs.class}`);
    }
    for (const e of [...of("grid"), ...of("base"), ...elements.filter((x) => x.tag === "rect" && x.attrs.class === "zero")]) {
      assert.equal(e.attrs.stroke, "currentColor", e.attrs.class);
    }
    const grid = Number(of("grid")[0].attrs["stroke-opacity"]);
    assert.ok(grid > 0 && grid < 0.5, "the scale's marks are faint");
    assert.equal(of("base")[0].attrs["stroke-opacity"], undefined, "the foot is not");
    const dashedLines = of("limit").filter((l) => l.attrs.stroke === "currentColor");
    assert.ok(dashedLines.length > 0 && dashedLines.every((l) => l.attrs["stroke-dasharray"] === swatch("line").attrs["stroke-dasharray"]));
    assert.match(swatch("line").attrs["stroke-dasharray"], /^\d+ \d+$/);
    assert.equal(swatch("zero").attrs["stroke-dasharray"], elements.find((x) => x.tag === "rect" && x.attrs.class === "zero").attrs["stroke-dasharray"]);
    const total = of("total")[0];
    assert.ok(Number(total.attrs["stroke-width"]) >= 2);
    assert.deepEqual([swatch("total").attrs.stroke, swatch("total").attrs["stroke-width"]], [total.attrs.stroke, total.attrs["stroke-width"]]);
    assert.ok(of("point").every((p) => p.attrs.fill === total.attrs.stroke));
    const main = of("limit").find((l) => l.attrs["data-amount"] === "1030000");
    assert.deepEqual([swatch("main").attrs.stroke, swatch("main").attrs["stroke-width"]], [main.attrs.stroke, main.attrs["stroke-width"]]);
    assert.ok(Number(main.attrs["stroke-width"]) > Number(dashedLines[0].attrs["stroke-width"]), "the main line the strongest");
    for (const e of [...of("month"), ...elements.filter((x) => x.tag === "text" && x.attrs.class === "zero")]) {
      assert.equal(e.attrs["text-anchor"], "middle", e.text);
    }
  });
});

describe("the table and the words, without lines or empty months", () => {
  test("they say nothing of lines or empty months that are not there", () => {
    const plain = { gross: GROSS, takenAsZero: new Array(12).fill(false), lines: [] };
    const alt = describeYear(plain);
    assert.doesNotMatch(alt, /横線|空欄/);
    const elements = readMarkup(table(plain));
    assert.equal(elements.filter((e) => e.tag === "tbody").length, 1);
    assert.equal(elements.filter((e) => e.tag === "tr").length, 13);
    assert.equal(elements.find((e) => e.tag === "caption").text, "図の数字：月ごとの推定額面と累計");
    assert.deepEqual(elements.filter((e) => e.tag === "th" && e.attrs.scope === "col").map((e) => e.text),
                     ["月", "推定額面", "累計", "備考"]);
    for (const e of elements.filter((x) => ["table", "thead", "tbody", "tr"].includes(x.tag))) {
      assert.equal(e.text, "", `text in <${e.tag}>`);
    }
    const withLines = readMarkup(table(YEAR));
    for (const e of withLines.filter((x) => ["table", "thead", "tbody", "tr"].includes(x.tag))) {
      assert.equal(e.text, "", `text in <${e.tag}>`);
    }
    assert.equal(withLines.filter((e) => e.tag === "tbody").length, 2);
    assert.equal(withLines.filter((e) => e.tag === "tr").length, 13 + 1 + LINES.length);
    assert.equal(withLines.filter((e) => e.tag === "td" && e.text.startsWith("空欄")).length, 4);
  });
});

test("the line that binds is red, a line of past years only grey and dashed, in the plot and in the key", () => {
  const lines = [
    { amount: 1030000, label: "2024年分まで", old: true },
    { amount: 1300000, label: "社会保険の扶養", main: true },
    { amount: 1780000, label: "本人の所得税" },
  ];
  const elements = readMarkup(drawYear({ gross: GROSS, takenAsZero: EMPTY, lines }).svg);
  const drawn = (amount) => ofClass(elements, "limit").find((l) => l.attrs["data-amount"] === String(amount)).attrs;
  assert.equal(drawn(1300000).stroke, "var(--tbk-limit)");
  assert.equal("stroke-dasharray" in drawn(1300000), false);
  assert.equal(drawn(1030000).stroke, "var(--tbk-old)");
  assert.equal(drawn(1030000)["stroke-dasharray"], "6 3");
  assert.equal(drawn(1780000).stroke, "currentColor");
  const swatches = ofClass(elements, "swatch");
  assert.deepEqual(swatches.map((s) => s.attrs["data-kind"]).slice(-3), ["line", "main", "old"]);
  assert.equal(swatches.find((s) => s.attrs["data-kind"] === "old").attrs.stroke, "var(--tbk-old)");
  const key = ofClass(elements, "key").filter((k) => k.attrs["data-kind"] === "old").map((k) => k.text).join("");
  assert.equal(key, "103万円 2024年分まで");
  // Where the old line is also one that binds (a year through 2024), it is
  // the red one.
  assert.deepEqual(mergeLines([{ amount: 1030000, label: "a", old: true }, { amount: 1030000, label: "b", main: true }]),
                   [{ amount: 1030000, label: "a／b", main: true }]);
  assert.deepEqual(mergeLines([{ amount: 1030000, label: "a", old: true }]),
                   [{ amount: 1030000, label: "a", main: false, old: true }]);
  // Two lines of past years at one amount stay grey; one that is also a
  // line of this year is not.
  assert.deepEqual(mergeLines([{ amount: 1030000, label: "a", old: true }, { amount: 1030000, label: "b", old: true }]),
                   [{ amount: 1030000, label: "a／b", main: false, old: true }]);
  for (const pair of [[{ old: true }, {}], [{}, { old: true }]]) {
    assert.deepEqual(mergeLines(pair.map((l, i) => ({ amount: 1030000, label: "ab"[i], ...l }))),
                     [{ amount: 1030000, label: "a／b", main: false }]);
  }
});
