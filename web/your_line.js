// Your line: which of the year's lines binds the worker first, how far the
// gross estimate is from it in yen and days, the other lines of their
// situation, and what the months left blank may still bring. Every figure
// is the program's (the room to each line, program.detail); this module only
// chooses among them and puts them in the page's words (texts.js, list web
// of console/texts.txt), without the DOM.
//
//   SITUATIONS                  [{ key, label }]: the question's options,
//                               分からない first (DEFAULT_SITUATION); the
//                               build writes them into the page
//   SITUATION_KEYS              their keys alone, in that order
//   situationIndex(key)         the situation's place in the program's
//                               table (0 to 4), or -1 for 分からない or a key
//                               not known
//   comparedYear(year, kind)    -> { year, held, heading }: the answers'
//                               own year, whether the page holds its lines
//                               (kind: program.detail's "held",
//                               "toBeReviewed" or "notHeld"), and the
//                               heading that says so
//   yourLine(room, key)         -> null (no line), or { headline, over,
//                               note, blank, others: [text], every: [text],
//                               binding }: binding the index in room.lines
//                               of the line the headline names; every
//                               empty for 分からない, whose others are all
//   fill(template, values)      a text with its {name}s filled in
//
// room: program.detail's numbers (the program's line_room()): year,
//   dayPay, lines [{ amount, below, purpose, purposeText, countsAllowance,
//   binds (indices of situations), standing ("inside", "onTheLine" or
//   "over"), left, over, hasDays, days, hasMonthly, perBlankMonth }],
//   nearest[5] and nearestOfAll (indices of lines, -1 for none),
//   situations [{ tag, name }], blankMonths (month numbers)
import {
  kWebSituationAll, kWebSituationNotDependant, kWebSituationParentYoung, kWebSituationParentOther,
  kWebSituationSpouse, kWebSituationElderlyOrDisabled, kWebComparedYear, kWebHeadNearest, kWebHeadLeftDays,
  kWebHeadLeft, kWebHeadExactly, kWebHeadOver, kWebLineName, kWebManYen, kWebRuleAtMost, kWebRuleBelow,
  kWebOverOwnTax, kWebOverDependant, kWebOverRelativeFull, kWebOverRelativeEnd, kWebOverInsurance,
  kWebBlankMonths, kWebMonthRange, kWebMonthJoin, kDetailMonth, kYen, kDetailYearUnknown, kDetailYearReviewed,
  kDetailYearReviewedWhy, kDetailAllowanceNote, kDetailExpectedNote,
} from "./texts.js";
import { yen } from "./chart.js";
import { lineHead, lineDistance } from "./detail_view.js";

// In the order of the program's table of situations (estimator/detail.h).
// The labels are the build's alone (the page has them in its HTML), so the
// page's script, which needs only the keys, leaves them out.
export const DEFAULT_SITUATION = "all";
export const SITUATION_KEYS = [DEFAULT_SITUATION, "notDependant", "parentYoung", "parentOther", "spouse",
                               "elderlyOrDisabled"];
const LABELS = [kWebSituationAll, kWebSituationNotDependant, kWebSituationParentYoung, kWebSituationParentOther,
                kWebSituationSpouse, kWebSituationElderlyOrDisabled];
export const SITUATIONS = /* @__PURE__ */ SITUATION_KEYS.map((key, i) => ({ key, label: LABELS[i] }));

export function situationIndex(key) {
  const at = SITUATION_KEYS.indexOf(key);
  return at <= 0 ? -1 : at - 1;
}

export function fill(template, values) {
  return template.replace(/\{(\w+)\}/g, (whole, name) => {
    if (!Object.prototype.hasOwnProperty.call(values, name)) throw new Error(`no value for {${name}} in ${template}`);
    return String(values[name]);
  });
}

// For a year without lines, the console's own words (without its 〉).
export function comparedYear(year, kind) {
  const held = kind === "held";
  const heading = held ? fill(kWebComparedYear, { year })
    : kind === "toBeReviewed" ? `${year}${kDetailYearReviewed.replace(/〉$/, "。")}${kDetailYearReviewedWhy}`
      : `${year}${kDetailYearUnknown.replace(/〉$/, "")}`;
  return { year, held, heading };
}

// 1300000 -> "130万円"; an amount not in whole 万 in yen.
const amountText = (amount) => (amount % 10000 === 0 ? `${amount / 10000}${kWebManYen}` : `${yen(amount)}${kYen}`);

// The purpose without its ※, which the note under the headline explains.
const purposeOf = (line) => line.purposeText.replace(/※$/, "");

const lineName = (line) => fill(kWebLineName, {
  amount: amountText(line.amount), rule: line.below ? kWebRuleBelow : kWebRuleAtMost, purpose: purposeOf(line),
});

// What passing a line means, by its purpose (the program's Purpose): own
// tax, dependant, the relative's deduction in full, its end, then the
// social-insurance lines.
const MEANINGS = [kWebOverOwnTax, kWebOverDependant, kWebOverRelativeFull, kWebOverRelativeEnd];
const meaningOf = (line) => MEANINGS[line.purpose] ?? kWebOverInsurance;

// A line in the lists under the headline, as the 内訳 writes it: its
// amount, purpose, whom it binds, and how far the estimate is from it.
const lineText = (room, line) => `${lineHead(room, line)} ${lineDistance(line)}`;

function headlineOf(room, line) {
  const head = fill(kWebHeadNearest, { year: room.year, line: lineName(line) });
  if (line.standing === "over") return head + fill(kWebHeadOver, { over: yen(line.over), meaning: meaningOf(line) });
  if (line.standing === "onTheLine") {
    return head + fill(kWebHeadExactly, { amount: amountText(line.amount), meaning: meaningOf(line) });
  }
  return head + (line.hasDays
    ? fill(kWebHeadLeftDays, { left: yen(line.left), dayPay: yen(room.dayPay), days: yen(line.days) })
    : fill(kWebHeadLeft, { left: yen(line.left) }));
}

// Months (their numbers, in order) as runs: 「3月・10～12月」 (two months
// side by side are named each).
export function monthsText(months) {
  const runs = [];
  for (const m of months) {
    const run = runs[runs.length - 1];
    if (run && run[1] === m - 1) run[1] = m;
    else runs.push([m, m]);
  }
  return runs.flatMap(([from, to]) => {
    if (to - from >= 2) return [`${from}${kWebMonthRange}${to}${kDetailMonth}`];
    return from === to ? [`${from}${kDetailMonth}`] : [`${from}${kDetailMonth}`, `${to}${kDetailMonth}`];
  }).join(kWebMonthJoin);
}

export function yourLine(room, key) {
  const index = situationIndex(key);
  const binding = index < 0 ? room.nearestOfAll : room.nearest[index];
  if (binding === undefined || binding < 0 || binding >= room.lines.length) return null;
  const line = room.lines[binding];
  // For 分からない the other lines are all the year's, and nothing is
  // folded; for a situation, its own lines, and every line of the year
  // folded under them.
  const ofSituation = room.lines.filter((l, i) => i !== binding && (index < 0 || l.binds.includes(index)));
  const shown = [line, ...ofSituation];
  const blank = room.blankMonths.length > 0 && line.standing === "inside" && line.hasMonthly
    ? fill(kWebBlankMonths, { months: monthsText(room.blankMonths), perMonth: yen(line.perBlankMonth) }) : "";
  return {
    headline: headlineOf(room, line),
    over: line.standing !== "inside",
    note: shown.some((l) => l.countsAllowance) ? `${kDetailAllowanceNote}${kDetailExpectedNote}` : "",
    blank,
    others: ofSituation.map((l) => lineText(room, l)),
    every: index < 0 ? [] : room.lines.map((l) => lineText(room, l)),
    binding,
  };
}
