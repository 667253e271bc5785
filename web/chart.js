// The picture of the year under the 内訳: each month's gross estimate as a
// bar standing on the total of the months before it, so that the bars climb
// like steps; the running total as a line through the steps' corners; the
// year's lines drawn across, each labelled; and the months taken as 0 marked
// at the foot of their place.
//
// Everything is worked out here from plain numbers, without the DOM:
//   layoutYear(year, { width, em })  -> the geometry (numbers, for the tests)
//   drawYear(year, { width, em, id }) -> { svg, table, alt, layout }
// year:
//   gross[12]        each month's gross estimate in yen (0 for none)
//   takenAsZero[12]  true for a month left empty and counted as 0
//   lines[]          { amount, label, main, old }: the lines to draw (yen);
//                    main marks the line that binds, drawn the strongest, old
//                    a line of past years only, drawn grey.
//                    Lines of the same amount are drawn once, their labels
//                    joined.
// width is the picture's width in CSS px, em the text size in px (the
// page's computed font size), so that larger text gets a taller picture with
// room for its labels, never smaller writing. Colours come from CSS
// variables with fallbacks, and the text is currentColor, so that the
// page's dark mode reaches the picture.

import { MONTHS } from "./fields.js";

// Estimated width of a text, in em: a half-width character (ASCII) takes
// 0.65 em, any other 1 em: what Noto Sans CJK, a phone's usual Japanese
// font, takes for digits and kanji (a little more, so that an estimate never
// makes two labels touch).
export function textWidth(text) {
  let w = 0;
  for (const ch of text) w += ch.codePointAt(0) < 0x80 ? 0.65 : 1;
  return w;
}

// 1234567 -> "1,234,567" (the same in every engine, unlike toLocaleString).
export function yen(n) {
  const digits = String(Math.abs(Math.trunc(n))).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  return n < 0 ? "-" + digits : digits;
}

// An amount in 万 for the picture's labels: 1030000 -> "103万", 1500 ->
// "0.15万", 0 -> "0".
export function man(n) {
  if (n === 0) return "0";
  const value = n / 10000;
  const text = Number.isInteger(value) ? String(value) : String(Math.round(value * 100) / 100);
  return text + "万";
}

// A step between the scale's marks: 1, 2 or 5 times a power of ten, the
// smallest that leaves at most `count` intervals up to `span`.
export function niceStep(span, count) {
  if (!(span > 0)) return 1;
  const rough = span / count;
  const power = 10 ** Math.floor(Math.log10(rough));
  // rough < 10 * power, so one of these always holds.
  return [1, 2, 5, 10].find((m) => m * power >= rough) * power;
}

function check({ gross, takenAsZero, lines }) {
  const twelve = (list) => Array.isArray(list) && list.length === MONTHS;
  if (!twelve(gross) || !gross.every(Number.isFinite) || !twelve(takenAsZero) || !Array.isArray(lines) ||
      !lines.every((l) => Number.isFinite(l.amount) && typeof l.label === "string")) {
    throw new TypeError("a year is twelve gross amounts, twelve flags and lines of { amount, label }");
  }
}

// Lines of the same amount as one, in ascending order.
export function mergeLines(lines) {
  const byAmount = new Map();
  for (const line of lines) {
    const seen = byAmount.get(line.amount);
    if (seen) {
      if (!seen.labels.includes(line.label)) seen.labels.push(line.label);
      seen.main = seen.main || Boolean(line.main);
      seen.old = seen.old && Boolean(line.old);
    } else {
      byAmount.set(line.amount, { amount: line.amount, labels: [line.label], main: Boolean(line.main),
                                  old: Boolean(line.old) });
    }
  }
  return [...byAmount.values()]
    .sort((a, b) => a.amount - b.amount)
    .map((l) => ({ amount: l.amount, label: l.labels.join("／"), main: l.main, ...(l.old && !l.main ? { old: true } : {}) }));
}

// Splits `text` into rows no wider than `room` em, at any character (a
// Japanese label has no spaces to break at).
export function wrap(text, room) {
  const rows = [];
  let row = "";
  for (const ch of text) {
    if (row !== "" && textWidth(row + ch) > room) {
      rows.push(row);
      row = "";
    }
    row += ch;
  }
  if (row !== "") rows.push(row);
  return rows;
}

// Places label blocks, each wanting its bottom at `want`, so that none
// overlaps another and all lie within [low, high] (screen y, growing
// downwards): pushed up from the bottom first, then down from the top where
// they ran out of room. Blocks come in any order; the result keeps it.
export function spread(blocks, low, high, gap) {
  const order = blocks.map((b, i) => i).sort((i, j) => blocks[j].want - blocks[i].want);
  // Stryker disable next-line ArrayDeclaration: equivalent, an array given no length grows as it is filled
  const bottom = new Array(blocks.length);
  let limit = high;
  for (const i of order) {
    bottom[i] = Math.min(blocks[i].want, limit);
    limit = bottom[i] - blocks[i].height - gap;
  }
  let floor = low;
  for (const i of [...order].reverse()) {
    bottom[i] = Math.max(bottom[i], floor + blocks[i].height);
    floor = bottom[i] + gap;
  }
  return bottom;
}

export function layoutYear(year, { width = 320, em = 16 } = {}) {
  check(year);
  // A row of words: Noto Sans CJK's line box is 1.45 em (1.16 em above the
  // baseline, 0.29 em below), and a little more between rows.
  const lineHeight = 1.5 * em;
  const lines = mergeLines(year.lines);

  // The running total after each month, and its lowest and highest points.
  const totals = [];
  let sum = 0;
  for (const g of year.gross) totals.push((sum += g));
  const amounts = [0, ...totals, ...lines.map((l) => l.amount)];
  const lowest = Math.min(...amounts);
  const highest = Math.max(...amounts);

  // Tall enough for every line's amount beside it, one above another.
  const top = 1 * em;
  const plotHeight = Math.max(12 * em, lines.length * (lineHeight + 0.1 * em) + em);
  const bottom = top + plotHeight;

  // The scale: marks at a round step, at least 1.5 em apart.
  const marksWanted = Math.max(1, Math.floor(plotHeight / (1.5 * em)));
  const step = niceStep(highest - lowest, marksWanted);
  const min = Math.floor(lowest / step) * step;
  const max = Math.max(Math.ceil(highest / step) * step, min + step);
  const y = (v) => bottom - ((v - min) / (max - min)) * plotHeight;
  const ticks = [];
  // Stryker disable next-line EqualityOperator: equivalent, v is min plus whole steps and never lands on a half step
  for (let v = min; v <= max + step / 2; v += step) {
    ticks.push({ value: v, y: y(v), text: man(v) });
  }

  // Left of the plot, the scale's labels; right of it, each line's amount,
  // joined to its line by a short stroke where lines are too near for the
  // amounts to sit level with them.
  const left = (Math.max(...ticks.map((t) => textWidth(t.text))) + 0.4) * em;
  const amountWidth = Math.max(0, ...lines.map((l) => textWidth(man(l.amount)))) * em;
  const right = width - (lines.length > 0 ? amountWidth + 1 * em : 0.5 * em);
  const slot = (right - left) / MONTHS;
  const barWidth = slot * 0.7;

  const bars = year.gross.map((g, k) => {
    const from = k === 0 ? 0 : totals[k - 1];
    const y0 = y(from);
    const y1 = y(from + g);
    return {
      month: k + 1,
      gross: g,
      total: totals[k],
      x: left + slot * k + (slot - barWidth) / 2,
      width: barWidth,
      y: Math.min(y0, y1),
      height: Math.abs(y1 - y0),
      takenAsZero: Boolean(year.takenAsZero[k]),
    };
  });
  const points = [{ x: left, y: y(0), total: 0 },
    ...totals.map((t, k) => ({ x: left + slot * (k + 1), y: y(t), total: t }))];

  // Each amount centred on its line, moved apart where lines are near. No
  // line is below the foot of the scale, so none needs holding up from below.
  const bottoms = spread(lines.map((l) => ({ want: y(l.amount) + lineHeight / 2, height: lineHeight })), 0.1 * em,
                         Infinity, 0.1 * em);
  const lineMarks = lines.map((l, i) => ({
    amount: l.amount,
    label: l.label,
    main: l.main,
    old: Boolean(l.old),
    y: y(l.amount),
    text: {
      x: right + 0.7 * em,
      text: man(l.amount),
      top: bottoms[i] - lineHeight,
      bottom: bottoms[i],
    },
  }));

  // The months' names under the plot: every month where "12" fits its
  // place, else every second, third... month.
  const monthRoom = (textWidth("12") + 0.3) * em;
  // Stryker disable next-line EqualityOperator: at exact equality the names are 0.3 em apart either way
  const every = [1, 2, 3, 4, 6, 12].find((n) => n * slot >= monthRoom) || 12;
  const monthLabels = [];
  for (let k = 0; k < MONTHS; k += every) {
    monthLabels.push({ month: k + 1, text: String(k + 1), x: left + slot * (k + 0.5), y: bottom + 1.2 * em });
  }

  // The months taken as 0: a dashed box at the foot of the month, with a "0"
  // in it where the place is wide enough.
  // Stryker disable next-line EqualityOperator: at exact equality the 0 has 0.1 em either side either way
  const zeroFits = slot >= (textWidth("0") + 0.2) * em;
  const zeroMarks = bars.filter((b) => b.takenAsZero).map((b) => ({
    month: b.month,
    text: zeroFits ? "0" : "",
    x: left + slot * (b.month - 1) + slot / 2,
    y: bottom - 0.3 * em,
    box: { x: left + slot * (b.month - 1) + 1, y: bottom - 1.3 * em, width: slot - 2, height: 1.2 * em },
  }));

  // The key under the plot: the bars, the line, the months taken as 0 on
  // rows as the width allows, then each line with its amount and what it is
  // for, wrapped to the width.
  const swatch = 1.2 * em;
  const keyTop = bottom + 1.8 * em;
  const key = [];
  const room = (width - swatch - 0.3 * em) / em;
  const items = [{ kind: "bar", text: "その月の推定額面" }, { kind: "total", text: "累計" }];
  if (zeroMarks.length > 0) items.push({ kind: "zero", text: "空欄の月(0として計算)" });
  let keyX = 0;
  let keyY = keyTop;
  let rowsHere = 1;
  for (const item of items) {
    const rows = wrap(item.text, room);
    const w = swatch + 0.3 * em + Math.max(...rows.map(textWidth)) * em;
    // Stryker disable next-line EqualityOperator: at exact equality the item ends on the picture's edge either way
    if (keyX + w > width) {
      keyX = 0;
      keyY += rowsHere * lineHeight;
      rowsHere = 1;
    }
    key.push({ ...item, rows, x: keyX, y: keyY });
    rowsHere = Math.max(rowsHere, rows.length);
    keyX += w + em;
  }
  keyY += rowsHere * lineHeight;
  for (const l of [...lines].reverse()) {
    const rows = wrap(`${man(l.amount)}円 ${l.label}`, room);
    key.push({ kind: l.main ? "main" : l.old ? "old" : "line", amount: l.amount, rows, x: 0, y: keyY });
    keyY += rows.length * lineHeight;
  }
  // The last row's own height leaves room below its words.
  const height = keyY;

  return {
    width, height, em, top, bottom, left, right, slot, min, max, step,
    ticks, bars, points, lines: lineMarks, monthLabels, zeroMarks, key,
  };
}
const escape = (s) => String(s).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
const f = (n) => String(Math.round(n * 10) / 10);

// The colours: CSS variables the page may set (--chart-bar, --chart-total,
// --chart-limit, --chart-bg), else colours for a light page, and where the
// page allows a dark scheme (color-scheme: light dark) and the device is
// dark, colours for a dark page (light-dark(), where the engine has it). The
// words are the text's own colour with a halo of the background behind
// them.
const COLOURS = { bar: ["#5b8fc7", "#4f86c6"], total: ["#1b4f8a", "#9cc7f5"], limit: ["#b3261e", "#ff8f86"],
                  old: ["#767676", "#a8a8a8"] };
const STYLE = [
  `.tbk-chart{${Object.entries(COLOURS).map(([k, [light]]) => `--tbk-${k}:var(--chart-${k},${light})`).join(";")};`,
  "--tbk-halo:var(--chart-bg,Canvas)}",
  "@supports (color:light-dark(#000,#fff)){.tbk-chart{",
  Object.entries(COLOURS).map(([k, [light, dark]]) => `--tbk-${k}:var(--chart-${k},light-dark(${light},${dark}))`).join(";"),
  "}}",
  ".tbk-chart{line-height:normal}.tbk-chart text{fill:currentColor;paint-order:stroke;stroke:var(--tbk-halo);stroke-width:3px;",
  "stroke-linejoin:round}",
].join("");

// One element: its attributes in the order given, numbers to 0.1 px.
const el = (tag, attrs, text) => {
  const a = Object.entries(attrs).map(([k, v]) => ` ${k}="${typeof v === "number" ? f(v) : v}"`).join("");
  return text === undefined ? `<${tag}${a}/>` : `<${tag}${a}>${text}</${tag}>`;
};
const CURRENT = "currentColor";

// Stryker disable next-line StringLiteral: equivalent, any prefix gives the picture a pair of ids that it references
export function drawYear(year, { width = 320, em = 16, id = "tbk-chart" } = {}) {
  const g = layoutYear(year, { width, em });
  const alt = describe(year);
  const out = [];
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" class="tbk-chart" role="img" width="${f(g.width)}" ` +
           `height="${f(g.height)}" viewBox="0 0 ${f(g.width)} ${f(g.height)}" font-size="${f(em)}" ` +
           `aria-labelledby="${id}-title ${id}-desc">`);
  out.push(`<title id="${id}-title">1年の推定額面の図</title><desc id="${id}-desc">${escape(alt)}</desc>`);
  out.push(`<style>${STYLE}</style>`);
  const across = (cls, y, more) => el("line", { class: cls, x1: g.left, x2: g.right, y1: y, y2: y, stroke: CURRENT, ...more });
  for (const t of g.ticks) {
    out.push(across("grid", t.y, { "stroke-opacity": "0.15" }));
    out.push(el("text", { class: "tick", x: g.left - 0.3 * em, y: t.y + 0.35 * em, "text-anchor": "end", "data-tick": t.value },
                escape(t.text)));
  }
  for (const b of g.bars) {
    if (b.height > 0) {
      out.push(el("rect", { class: "bar", "data-month": b.month, x: b.x, y: b.y, width: b.width, height: b.height,
                            fill: "var(--tbk-bar)" }));
    }
  }
  const dashed = { fill: "none", stroke: CURRENT, "stroke-dasharray": "2 2" };
  for (const z of g.zeroMarks) {
    out.push(el("rect", { class: "zero", "data-month": z.month, ...z.box, ...dashed }));
    if (z.text) out.push(el("text", { class: "zero", x: z.x, y: z.y, "text-anchor": "middle" }, z.text));
  }
  out.push(across("base", g.bottom, {}));
  for (const l of g.lines) {
    const mid = (l.text.top + l.text.bottom) / 2;
    out.push(el("path", { class: "limit", "data-amount": l.amount,
                          d: `M${f(g.left)} ${f(l.y)}H${f(g.right)}L${f(l.text.x - 0.2 * em)} ${f(mid)}`, fill: "none",
                          stroke: l.main ? "var(--tbk-limit)" : l.old ? "var(--tbk-old)" : CURRENT,
                          "stroke-width": l.main ? 2 : 1,
                          ...(l.main ? {} : { "stroke-dasharray": "6 3" }) }));
    out.push(el("text", { class: "limit-label", "data-amount": l.amount, x: l.text.x, y: mid + 0.4 * em }, escape(l.text.text)));
  }
  const path = g.points.map((p, i) => `${i === 0 ? "M" : "L"}${f(p.x)} ${f(p.y)}`).join("");
  const total = { stroke: "var(--tbk-total)", "stroke-width": "2.5" };
  out.push(el("path", { class: "total", d: path, fill: "none", ...total }));
  for (const p of g.points.slice(1)) {
    out.push(el("circle", { class: "point", cx: p.x, cy: p.y, r: 0.18 * em, fill: "var(--tbk-total)" }));
  }
  for (const m of g.monthLabels) out.push(el("text", { class: "month", x: m.x, y: m.y, "text-anchor": "middle" }, m.text));
  for (const k of g.key) {
    const sy = k.y + 0.15 * em;
    const s = 1.2 * em;
    const mid = sy + s * 0.45;
    const swatch = { class: "swatch", "data-kind": k.kind, x: k.x, y: sy };
    if (k.kind === "bar") {
      out.push(el("rect", { ...swatch, width: s * 0.6, height: s * 0.9, fill: "var(--tbk-bar)" }));
    } else if (k.kind === "zero") {
      out.push(el("rect", { ...swatch, width: s, height: s * 0.9, ...dashed }));
    } else {
      const stroke = { total, main: { stroke: "var(--tbk-limit)", "stroke-width": "2" },
                       line: { stroke: CURRENT, "stroke-dasharray": "6 3" },
                       old: { stroke: "var(--tbk-old)", "stroke-dasharray": "6 3" } }[k.kind];
      out.push(el("line", { class: "swatch", "data-kind": k.kind, x1: k.x, x2: k.x + s, y1: mid, y2: mid, ...stroke }));
    }
    k.rows.forEach((row, i) => {
      out.push(el("text", { class: "key", "data-kind": k.kind, x: k.x + s + 0.3 * em, y: k.y + 1.2 * em + i * 1.5 * em },
                  escape(row)));
    });
  }
  out.push("</svg>");
  return { svg: out.join(""), table: table(year), alt, layout: g };
}

// The picture in words, for a screen reader and as the picture's own text.
export function describe(year) {
  check(year);
  const total = year.gross.reduce((a, b) => a + b, 0);
  const zeros = year.takenAsZero.map((z, k) => (z ? `${k + 1}月` : null)).filter(Boolean);
  const parts = [`月ごとの推定額面を棒で、その累計を線で示した図です。12月までの累計は${yen(total)}円です。`];
  const lines = mergeLines(year.lines);
  if (lines.length > 0) {
    parts.push(`横線は${lines.map((l) => `${man(l.amount)}円(${l.label})`).join("、")}です。`);
  }
  if (zeros.length > 0) parts.push(`${zeros.join("、")}は空欄なので0として計算しています。`);
  return parts.join("");
}

// The same numbers as a table: each month's gross estimate and the running
// total, then the lines.
export function table(year) {
  check(year);
  const rows = [];
  let sum = 0;
  year.gross.forEach((g, k) => {
    sum += g;
    const note = year.takenAsZero[k] ? "空欄(0として計算)" : "";
    rows.push(`<tr><th scope="row">${k + 1}月</th><td>${yen(g)}円</td><td>${yen(sum)}円</td><td>${note}</td></tr>`);
  });
  const lines = mergeLines(year.lines).map(
    (l) => `<tr><th scope="row">${escape(l.label)}</th><td colspan="3">${yen(l.amount)}円</td></tr>`);
  return `<table class="tbk-chart-table"><caption>図の数字：月ごとの推定額面と累計</caption>` +
    `<thead><tr><th scope="col">月</th><th scope="col">推定額面</th><th scope="col">累計</th>` +
    `<th scope="col">備考</th></tr></thead><tbody>${rows.join("")}</tbody>` +
    (lines.length > 0 ? `<tbody><tr><th scope="col">線</th><th scope="col" colspan="3">金額</th></tr>${lines.join("")}</tbody>` : "") +
    `</table>`;
}
