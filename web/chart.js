// The picture of the year under the 内訳: each month's gross estimate as a
// bar standing on the total of the months before it, so that the bars climb
// like steps; the running total as a line through the steps' corners; the
// year's lines drawn across, each labelled; and the months taken as 0 marked
// at the foot of their place.
//
// Everything is worked out here from plain numbers, without the DOM:
//   layoutYear(year, { width, em, maxHeight })  -> the geometry (numbers, for the tests)
//   drawYear(year, { width, em, maxHeight, id }) -> { svg, table, alt, layout }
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
// room for its labels, never smaller writing; maxHeight the height it must
// fit in (the screen's), which the plot and then the key give way to. Each
// line is drawn straight at its amount, its amount beside its right end. Colours come from CSS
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

// Splits `text` into rows no wider than `room` em, between words where it
// can: at a space (which goes), before an opening bracket, after 、。／：.
// A word wider than the room is broken between its Japanese characters,
// never inside a run of half-width letters and digits ("19-22", "0.15",
// "19～22") and
// never so that a row begins with a closing bracket or a comma (no lone
// 「)」); a run wider than the room alone is cut where it must be.
const OPENING = "(（「『";
const CLOSING = ")）」』、。，．：／・";
const AFTER_WORD = "、。／：";
// Letters, digits and what joins them into one run: "19-22", "19～22".
const HALF = /[0-9A-Za-z.,\-+%～〜]/;
// `text` cut where `breakAfter(ch, next)` allows.
// (An empty piece may end the list: it adds nothing to a row.)
function cut(text, breakAfter) {
  const out = [""];
  const chars = [...text];
  chars.forEach((ch, i) => {
    out[out.length - 1] += ch;
    if (breakAfter(ch, chars[i + 1])) out.push("");
  });
  return out;
}
const words = (text) => cut(text, (ch, next) => ch === " " || AFTER_WORD.includes(ch) || OPENING.includes(next));
const syllables = (text) => cut(text, (ch, next) => !(CLOSING.includes(next) || OPENING.includes(ch) ||
                                                         (HALF.test(ch) && HALF.test(next))));
export function wrap(text, room) {
  const rows = [];
  let row = "";
  const fits = (t) => textWidth(t.trimEnd()) <= room;
  const flush = () => {
    if (row.trim() !== "") rows.push(row.trimEnd());
  };
  const add = (piece) => {
    if (fits(row + piece)) {
      row += piece;
    } else {
      flush();
      row = piece.trimStart();
    }
  };
  for (const word of words(text)) {
    if (fits(row + word) || fits(word)) {
      add(word);
      continue;
    }
    for (const piece of syllables(word)) {
      add(piece);
      // A piece wider than the whole room: cut at the room.
      while (!fits(row)) {
        let head = "";
        for (const ch of row) {
          // A closing bracket or comma stays on the row it closes.
          if (head !== "" && textWidth(head + ch) > room && !CLOSING.includes(ch)) break;
          head += ch;
        }
        if (head === row) break;
        rows.push(head);
        row = row.slice(head.length);
      }
    }
  }
  flush();
  return rows;
}

// Places label blocks, each wanting its bottom at `want`, so that none
// overlaps another and all lie within [low, high] (screen y, growing
// downwards): pushed up from the bottom first, then down from the top where
// they ran out of room. A block marked `fixed` stays where it wants to be,
// and the others part around it. Blocks come in any order; the result keeps
// it.
export function spread(blocks, low, high, gap) {
  const bottom = blocks.map((b) => b.want);
  const fixed = blocks.map((b, i) => i).filter((i) => blocks[i].fixed).sort((i, j) => blocks[i].want - blocks[j].want);
  const free = blocks.map((b, i) => i).filter((i) => !blocks[i].fixed);
  // The free blocks between two fixed ones (or an end), in their bounds.
  const bounds = [low, ...fixed.map((i) => blocks[i].want + gap)];
  const tops = [...fixed.map((i) => blocks[i].want - blocks[i].height - gap), high];
  bounds.forEach((from, k) => {
    const lower = k === 0 ? -Infinity : blocks[fixed[k - 1]].want;
    const upper = k === fixed.length ? Infinity : blocks[fixed[k]].want;
    // Stryker disable next-line EqualityOperator: a block level with a fixed one goes below it either way
    const group = free.filter((i) => blocks[i].want > lower && blocks[i].want <= upper)
      .sort((i, j) => blocks[j].want - blocks[i].want);
    let limit = tops[k];
    for (const i of group) {
      bottom[i] = Math.min(blocks[i].want, limit);
      limit = bottom[i] - blocks[i].height - gap;
    }
    let floor = from;
    for (const i of [...group].reverse()) {
      bottom[i] = Math.max(bottom[i], floor + blocks[i].height);
      floor = bottom[i] + gap;
    }
  });
  return bottom;
}

// Words of the picture's key.
const KEY_BAR = "その月の推定額面";
const KEY_TOTAL = "累計";
const KEY_ZERO = "空欄の月(0として計算)";
const KEY_OTHER_LINES = "ほかの線(上の一覧)";
// The same, where their amounts are not beside them either.
const KEY_OTHER_AMOUNTS = "ほかの線(金額は上の一覧)";
const UNIT = "(万円)";

// An amount on the scale and beside a line, in 万円 (the unit written once,
// above the scale): 1030000 -> "103", 1500 -> "0.15".
const onScale = (n) => (n === 0 ? "0" : man(n).slice(0, -1));

// The picture's geometry. width is the picture's width, em its text size,
// both in CSS px; maxHeight (optional) the height it must not pass, as that
// of the screen: the plot gives up height first (down to 8 em; to 6 em only
// where nothing keeps 8 em), then the key names the other lines together,
// pointing at the 内訳's list of them.
export function layoutYear(year, { width = 320, em = 16, maxHeight = Infinity } = {}) {
  check(year);
  const lines = mergeLines(year.lines);
  const wanted = 12 * em;
  const least = 6 * em;
  // Within the height: every line's amount beside it and every line in the
  // key; else the other lines named together in the key; else the other
  // lines' amounts only there, none beside a line it is not level with.
  // The main line's amount is always level with it. The plot gives up
  // height first, down to 8 em; where no way keeps 8 em, the first that
  // fits with 6 em or more; where none fits, the one that comes nearest.
  const ways = [{ groupLines: false, labelAll: true }, { groupLines: true, labelAll: true }, { groupLines: true, labelAll: false }];
  // Stryker disable next-line EqualityOperator: equivalent, a picture exactly 0.05 px over the height (the drawing's rounding) fits either way
  const fits = (g) => g.height <= maxHeight + 0.05;
  const laid = ways.map((way) => {
    let plotHeight = wanted;
    let g = layoutWith(year, lines, { width, em, plotHeight, ...way });
    // Each try takes more than 0.05 px off the plot, so the search ends.
    while (!fits(g) && plotHeight > least) {
      plotHeight = Math.max(least, plotHeight - (g.height - maxHeight));
      g = layoutWith(year, lines, { width, em, plotHeight, ...way });
    }
    return g;
  });
  const nearest = Math.min(...laid.map((g) => g.height));
  // Stryker disable next-line EqualityOperator: equivalent, a plot of exactly 8 em is one of 8 em either way
  const roomy = (g) => g.bottom - g.top >= 8 * em;
  return laid.find((g) => fits(g) && roomy(g)) || laid.find(fits) || laid.find((g) => g.height === nearest);
}

// Whether the names of every `n`th month, `slot` px apart each month, stand
// 0.3 em clear of each other.
export function monthsFit(n, slot, em) {
  // Stryker disable next-line EqualityOperator: equivalent, only every month's last pair ends on 12, and 11 and 12 are as wide as 10 and 11
  for (let m = 1; m + n <= MONTHS; m += n) {
    const room = (textWidth(String(m)) + textWidth(String(m + n))) / 2 + 0.3;
    // Stryker disable next-line EqualityOperator: at exact equality the names are 0.3 em apart either way
    if (n * slot < room * em) return false;
  }
  return true;
}

function layoutWith(year, lines, { width, em, plotHeight, groupLines, labelAll }) {
  // A row of words: Noto Sans CJK's line box is 1.45 em (1.16 em above the
  // baseline, 0.29 em below), and a little more between rows.
  const lineHeight = 1.5 * em;
  // An amount beside its line takes a row of words (its box as the engines
  // measure it is 1.45 em), with a hair between two.
  const labelHeight = lineHeight;
  const gap = 0.05 * em;

  // The running total after each month, and its lowest and highest points.
  const totals = [];
  let sum = 0;
  for (const g of year.gross) totals.push((sum += g));
  const amounts = [0, ...totals, ...lines.map((l) => l.amount)];
  const lowest = Math.min(...amounts);
  const highest = Math.max(...amounts);

  // The scale: marks at a round step, at least 1.5 em apart.
  const marksWanted = Math.max(1, Math.floor(plotHeight / (1.5 * em)));
  const step = niceStep(highest - lowest, marksWanted);
  const min = Math.floor(lowest / step) * step;
  const max = Math.max(Math.ceil(highest / step) * step, min + step);
  const tickTexts = [];
  // Stryker disable next-line EqualityOperator: equivalent, v is min plus whole steps and never lands on a half step
  for (let v = min; v <= max + step / 2; v += step) tickTexts.push(v);

  // Left of the plot, the scale's labels; right of it, each line's amount,
  // level with its line, or joined to it by a thin stroke where lines are
  // too near for the amounts to sit level with them. The line itself stays
  // straight at its own level.
  const labelled = lines.filter((l) => labelAll || l.main);
  const left = (Math.max(...tickTexts.map((v) => textWidth(onScale(v)))) + 0.4) * em;
  const amountWidth = Math.max(0, ...labelled.map((l) => textWidth(onScale(l.amount)))) * em;
  const right = width - (labelled.length > 0 ? amountWidth + 0.7 * em : 0.5 * em);

  // Above the plot, the unit, clear of the top mark's label (whose box
  // reaches about 0.85 em above its mark); above that, room for amounts
  // pushed up.
  let y;
  let bottoms;
  // Places the amounts with the plot `top` px down; returns how far the
  // highest of them would reach above the picture (less than 0: not at all).
  const place = (top) => {
    y = (v) => top + plotHeight - ((v - min) / (max - min)) * plotHeight;
    // The main line's amount level with it, the others parting around it
    // (above the plot where they must).
    bottoms = spread(labelled.map((l) => ({ want: y(l.amount) + labelHeight / 2, height: labelHeight, fixed: l.main })),
                     -Infinity, Infinity, gap);
    return gap - Math.min(Infinity, ...bottoms.map((b) => b - labelHeight));
  };
  let top = 2.6 * em;
  top += Math.max(0, place(top));
  place(top);
  const bottom = top + plotHeight;
  const ticks = tickTexts.map((v) => ({ value: v, y: y(v), text: onScale(v) }));
  const unit = { text: UNIT, x: 0, y: top - 1.35 * em };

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

  // A line whose amount is not beside it (named in the key only) has no
  // text, and no leader (its mid is NaN).
  const lineMarks = lines.map((l) => {
    const i = labelled.indexOf(l);
    const mid = bottoms[i] - labelHeight / 2;
    return {
      amount: l.amount,
      label: l.label,
      main: l.main,
      old: Boolean(l.old),
      y: y(l.amount),
      text: i < 0 ? null
        : { x: right + 0.3 * em, text: onScale(l.amount), top: bottoms[i] - labelHeight, bottom: bottoms[i], mid },
      // Stryker disable next-line EqualityOperator: a leader of length 0.25 em or none look alike
      leader: Math.abs(mid - y(l.amount)) > 0.25 * em,
    };
  });

  // The months' names under the plot: every month where each name stands
  // 0.3 em clear of the next, else every second, third... month.
  const every = [1, 2, 3, 4, 6, 12].find((n) => monthsFit(n, slot, em)) || 12;
  const monthLabels = [];
  for (let k = 0; k < MONTHS; k += every) {
    monthLabels.push({ month: k + 1, text: String(k + 1), x: left + slot * (k + 0.5), y: bottom + 1.2 * em });
  }

  // The months taken as 0: a dashed box at the foot of each, with a "0" in
  // it where a month's place is wide enough for the digit; where it is not,
  // one "0" for each run of such months side by side, in the middle of the
  // run, or above a lone month's box.
  const digit = (textWidth("0") + 0.2) * em;
  // Stryker disable next-line EqualityOperator: at exact equality the 0 has 0.1 em either side either way
  const eachFits = slot >= digit;
  const empty = (k) => year.takenAsZero[k];
  const zeroMarks = bars.filter((b) => b.takenAsZero).map((b) => {
    const k = b.month - 1;
    let end = k;
    while (empty(end + 1)) ++end;
    const first = eachFits || !empty(k - 1);
    const across = eachFits ? 1 : end - k + 1;
    // Stryker disable next-line EqualityOperator: equivalent, at exact equality the 0 has 0.1 em either side either way
    const inside = slot * across >= digit;
    return {
      month: b.month,
      text: first ? "0" : "",
      x: left + slot * k + (slot * across) / 2,
      y: inside ? bottom - 0.3 * em : bottom - 1.6 * em,
      box: { x: left + slot * k + 1, y: bottom - 1.3 * em, width: slot - 2, height: 1.2 * em },
    };
  });

  // The key under the plot: the bars, the line, the months taken as 0, the
  // lines, on rows as the width allows, each wrapped between words. Where
  // the lines' own words would make the picture too tall, the main line
  // keeps its words and the others are named together.
  const swatch = 1.2 * em;
  const keyTop = bottom + 1.8 * em;
  const key = [];
  const room = (width - swatch - 0.3 * em) / em;
  const items = [{ kind: "bar", text: KEY_BAR }, { kind: "total", text: KEY_TOTAL }];
  if (zeroMarks.length > 0) items.push({ kind: "zero", text: KEY_ZERO });
  const keyed = [...lines].reverse();
  // Named together, the main line keeps only its own words (a line of past
  // years is one of the others then: its words would not fit a phone's
  // screen at large text).
  for (const l of keyed) {
    if (!groupLines || l.main) {
      const own = groupLines ? year.lines.find((m) => m.main).label : l.label;
      items.push({ kind: lineKind(l), amount: l.amount, text: `${man(l.amount)}円 ${own}` });
    }
  }
  if (groupLines && lines.some((l) => !l.main)) {
    items.push({ kind: "line", amount: null, text: labelAll ? KEY_OTHER_LINES : KEY_OTHER_AMOUNTS });
  }
  let keyX = 0;
  let keyY = keyTop;
  let rowsHere = 1;
  for (const { text, ...item } of items) {
    const rows = wrap(text, room);
    const w = swatch + 0.3 * em + Math.max(...rows.map(textWidth)) * em;
    // Stryker disable next-line EqualityOperator: at exact equality the item ends on the picture's edge either way
    if (keyX > 0 && keyX + w > width) {
      keyX = 0;
      keyY += rowsHere * lineHeight;
      rowsHere = 1;
    }
    key.push({ ...item, rows, x: keyX, y: keyY });
    rowsHere = Math.max(rowsHere, rows.length);
    keyX += w + em;
  }
  keyY += rowsHere * lineHeight;
  // The last row's own height leaves room below its words.
  const height = keyY;

  return {
    width, height, em, top, bottom, left, right, slot, min, max, step, unit,
    ticks, bars, points, lines: lineMarks, monthLabels, zeroMarks, key,
  };
}
const escape = (s) => String(s).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
const f = (n) => String(Math.round(n * 10) / 10);

// The colours: CSS variables the page may set (--chart-bar, --chart-total,
// --chart-limit, --chart-old, --chart-bg), else colours for a light page, and where the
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
// The class comes first.
const el = (tag, cls, attrs, text) => {
  const a = Object.entries(attrs).map(([k, v]) => ` ${k}="${typeof v === "number" ? f(v) : v}"`).join("");
  return `<${tag} class="${cls}"${a}` + (text === undefined ? "/>" : `>${text}</${tag}>`);
};
const CURRENT = "currentColor";

// How each kind of line is drawn, across the plot and in the key.
const LINE_STYLES = {
  main: { stroke: "var(--tbk-limit)", "stroke-width": 2 },
  line: { stroke: CURRENT, "stroke-width": 1, "stroke-dasharray": "6 3" },
  old: { stroke: "var(--tbk-old)", "stroke-width": 1, "stroke-dasharray": "6 3" },
};
const lineKind = (l) => (l.main ? "main" : l.old ? "old" : "line");

// Stryker disable next-line StringLiteral: equivalent, any prefix gives the picture a pair of ids that it references
export function drawYear(year, { width = 320, em = 16, maxHeight = Infinity, id = "tbk-chart" } = {}) {
  const g = layoutYear(year, { width, em, maxHeight });
  const alt = describe(year);
  const out = [];
  const put = (...element) => out.push(el(...element));
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" class="tbk-chart" role="img" width="${f(g.width)}" ` +
           `height="${f(g.height)}" viewBox="0 0 ${f(g.width)} ${f(g.height)}" font-size="${f(em)}" ` +
           `aria-labelledby="${id}-title ${id}-desc"><title id="${id}-title">1年の推定額面の図</title>` +
           `<desc id="${id}-desc">${escape(alt)}</desc><style>${STYLE}</style>`);
  const across = (cls, y, more) => put("line", cls, { x1: g.left, x2: g.right, y1: y, y2: y, stroke: CURRENT, ...more });
  for (const t of g.ticks) {
    across("grid", t.y, { "stroke-opacity": "0.15" });
    put("text", "tick", { x: g.left - 0.3 * em, y: t.y + 0.35 * em, "text-anchor": "end", "data-tick": t.value },
                escape(t.text));
  }
  for (const b of g.bars) {
    if (b.height > 0) {
      put("rect", "bar", { "data-month": b.month, x: b.x, y: b.y, width: b.width, height: b.height,
                            fill: "var(--tbk-bar)" });
    }
  }
  const middle = { "text-anchor": "middle" };
  const dashed = { fill: "none", stroke: CURRENT, "stroke-dasharray": "2 2" };
  for (const z of g.zeroMarks) {
    put("rect", "zero", { "data-month": z.month, ...z.box, ...dashed });
    if (z.text) put("text", "zero", { x: z.x, y: z.y, ...middle }, z.text);
  }
  across("base", g.bottom, {});
  for (const l of g.lines) {
    const amount = { "data-amount": l.amount };
    put("path", "limit", { ...amount, d: `M${f(g.left)} ${f(l.y)}H${f(g.right)}`, fill: "none",
                          ...LINE_STYLES[lineKind(l)] });
    if (l.text === null) continue;
    const mid = l.text.mid;
    // An amount moved off its line's level: a faint stroke from the line's
    // end to it, apart from the line, which stays level.
    if (l.leader) {
      put("path", "leader", { ...amount,
                            d: `M${f(g.right + 0.05 * em)} ${f(l.y)}L${f(l.text.x - 0.05 * em)} ${f(mid)}`,
                            stroke: CURRENT, "stroke-width": 1, "stroke-opacity": "0.45" });
    }
    put("text", "limit-label", { ...amount, x: l.text.x, y: mid + 0.4 * em }, escape(l.text.text));
  }
  put("text", "unit", { x: g.unit.x, y: g.unit.y }, escape(g.unit.text));
  const path = g.points.map((p, i) => `${i === 0 ? "M" : "L"}${f(p.x)} ${f(p.y)}`).join("");
  const total = { stroke: "var(--tbk-total)", "stroke-width": "2.5" };
  put("path", "total", { d: path, fill: "none", ...total });
  for (const p of g.points.slice(1)) {
    put("circle", "point", { cx: p.x, cy: p.y, r: 0.18 * em, fill: "var(--tbk-total)" });
  }
  for (const m of g.monthLabels) put("text", "month", { x: m.x, y: m.y, ...middle }, m.text);
  for (const k of g.key) {
    const sy = k.y + 0.15 * em;
    const s = 1.2 * em;
    const mid = sy + s * 0.45;
    const kind = { "data-kind": k.kind };
    const swatch = { ...kind, x: k.x, y: sy };
    if (k.kind === "bar") {
      put("rect", "swatch", { ...swatch, width: s * 0.6, height: s * 0.9, fill: "var(--tbk-bar)" });
    } else if (k.kind === "zero") {
      put("rect", "swatch", { ...swatch, width: s, height: s * 0.9, ...dashed });
    } else {
      const stroke = k.kind === "total" ? total : LINE_STYLES[k.kind];
      put("line", "swatch", { ...kind, x1: k.x, x2: k.x + s, y1: mid, y2: mid, ...stroke });
    }
    k.rows.forEach((row, i) => {
      put("text", "key", { ...kind, x: k.x + s + 0.3 * em, y: k.y + 1.2 * em + i * 1.5 * em },
                  escape(row));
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

const COL = '<th scope="col"';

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
    `<thead><tr>${["月", "推定額面", "累計", "備考"].map((h) => `${COL}>${h}</th>`).join("")}</tr></thead>` +
    `<tbody>${rows.join("")}</tbody>` +
    (lines.length > 0 ? `<tbody><tr>${COL}>線</th>${COL} colspan="3">金額</th></tr>${lines.join("")}</tbody>` : "") +
    `</table>`;
}
