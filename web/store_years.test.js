// Every year kept stays reachable, and two tabs on one storage lose no
// answer: the year question from November into January, and the changes
// of one tab as the other sees them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openStore, yearToShow, yearList, fromOtherTab, STORAGE_KEY } from "./store.js";

function memory() {
  const items = new Map();
  return { items, getItem: (k) => (items.has(k) ? items.get(k) : null), setItem: (k, v) => items.set(k, String(v)),
           removeItem: (k) => items.delete(k) };
}
const fifteen = (changes = {}) => Array.from({ length: 15 }, (_, i) => changes[i] ?? "");

test("answers of 2026 reopened in January 2027: both years stay reachable, across reloads", () => {
  const storage = memory();
  // Filled on 2026-11-30.
  openStore(storage).save(2026, fifteen({ 0: "1100", 1: "5", 2: "0", 3: "100000" }));
  // Reopened on 2027-01-03: the question, and 2026 shown meanwhile.
  let data = openStore(storage).load().data;
  assert.deepEqual(yearToShow(data, 2027), { year: 2026, ask: true });
  assert.deepEqual(yearList(data, 2027), [{ year: 2027, kept: false }, { year: 2026, kept: true }]);
  // 「2026年の答えを見る」: December's transfer goes in, and 2027 can still
  // be started after a reload, from the year list.
  openStore(storage).decline(2027);
  openStore(storage).put(2026, 14, "95000");
  data = openStore(storage).load().data;
  assert.deepEqual(yearToShow(data, 2027), { year: 2026, ask: false });
  assert.equal(data.years[2026][14], "95000");
  assert.deepEqual(yearList(data, 2027), [{ year: 2027, kept: false }, { year: 2026, kept: true }]);
  // 「2027年をはじめる」 from the list: kept at once, shown after a reload.
  assert.deepEqual(openStore(storage).show(2027), { ok: true });
  data = openStore(storage).load().data;
  assert.deepEqual(data.years[2027], fifteen());
  assert.deepEqual(yearToShow(data, 2027), { year: 2027, ask: false });
  assert.deepEqual(yearList(data, 2027), [{ year: 2027, kept: true }, { year: 2026, kept: true }]);
  // 2026 opened again from the list to finish it, and shown after a reload.
  openStore(storage).show(2026);
  data = openStore(storage).load().data;
  assert.deepEqual(yearToShow(data, 2027), { year: 2026, ask: false });
  assert.equal(data.years[2026][3], "100000", "2026's answers untouched by starting 2027");
});

test("the year shown, the question and the list at their edges", () => {
  const data = (years, more = {}) => ({ years: Object.fromEntries(years.map((y) => [y, fifteen()])), declined: [], ...more });
  // table: data, this year, what to show, the years listed (a year to start marked *)
  const table = [
    [data([]), 2027, { year: 2027, ask: false }, ["2027*"]],
    [data([2026, 2027]), 2027, { year: 2027, ask: false }, ["2027", "2026"]],
    [data([2025, 2026]), 2027, { year: 2026, ask: true }, ["2027*", "2026", "2025"]],
    [data([2026], { declined: [2027] }), 2027, { year: 2026, ask: false }, ["2027*", "2026"]],
    [data([2026], { declined: [2027] }), 2028, { year: 2026, ask: true }, ["2028*", "2026"]],
    [data([2028]), 2027, { year: 2028, ask: false }, ["2028", "2027*"]],
    [data([2025, 2026], { shown: 2025 }), 2027, { year: 2025, ask: true }, ["2027*", "2026", "2025"]],
    [data([2026, 2027], { shown: 2026 }), 2027, { year: 2026, ask: false }, ["2027", "2026"]],
    // A year shown that is no longer kept (erased elsewhere) is not shown.
    [data([2026], { shown: 2024 }), 2026, { year: 2026, ask: false }, ["2026"]],
  ];
  for (const [d, thisYear, shown, listed] of table) {
    const what = JSON.stringify([d, thisYear]);
    assert.deepEqual(yearToShow(d, thisYear), shown, what);
    assert.deepEqual(yearList(d, thisYear).map((y) => `${y.year}${y.kept ? "" : "*"}`), listed, what);
  }
});

test("one answer put leaves the others, and another tab's, as kept", () => {
  const storage = memory();
  const a = openStore(storage);
  const b = openStore(storage);
  a.put(2026, 8, "120000");   // September in tab A
  b.put(2026, 3, "90000");    // January in tab B, which had not seen September
  const kept = a.load().data.years[2026];
  assert.equal(kept[8], "120000");
  assert.equal(kept[3], "90000");
  assert.equal(kept.length, 15);
  // An entry of fewer answers (an older page's) grows to fifteen, keeping them.
  storage.items.set(STORAGE_KEY, JSON.stringify({ years: { 2026: ["850", "5"] } }));
  a.put(2026, 2, "0");
  assert.deepEqual(a.load().data.years[2026], ["850", "5", "0", ...fifteen().slice(3)]);
  assert.equal(openStore(null).put(2026, 0, "1").reason, "unavailable");
});

test("another tab's change reaches this one; the field being typed in keeps what is typed", () => {
  const storage = memory();
  const other = openStore(storage);
  other.save(2026, fifteen({ 0: "1100", 3: "90000", 8: "120000" }));
  const event = { key: STORAGE_KEY, newValue: storage.items.get(STORAGE_KEY) };
  const mine = fifteen({ 0: "1100", 3: "8" });
  // Not typing: every answer is the other tab's.
  assert.deepEqual(fromOtherTab(event, { year: 2026, answers: mine, typing: -1 }),
                   { answers: fifteen({ 0: "1100", 3: "90000", 8: "120000" }), offers: [] });
  // Typing in January: January stays as typed, the other's offered beside it.
  assert.deepEqual(fromOtherTab(event, { year: 2026, answers: mine, typing: 3 }),
                   { answers: fifteen({ 0: "1100", 3: "8", 8: "120000" }), offers: [{ field: 3, text: "90000" }] });
  // Typing in a field the other tab holds the same: nothing offered.
  assert.deepEqual(fromOtherTab(event, { year: 2026, answers: mine, typing: 0 }).offers, []);
  // Another year's answers, another key, an entry not ours: nothing changes.
  assert.equal(fromOtherTab(event, { year: 2027, answers: mine, typing: -1 }), null);
  assert.equal(fromOtherTab({ key: "other", newValue: event.newValue }, { year: 2026, answers: mine, typing: -1 }), null);
  assert.equal(fromOtherTab({ key: STORAGE_KEY, newValue: '{"years":{"2026":[5]}}' }, { year: 2026, answers: mine, typing: -1 }),
               null, "answers that are not texts");
  assert.equal(fromOtherTab({ key: STORAGE_KEY, newValue: "null" }, { year: 2026, answers: mine, typing: -1 }), null);
  assert.equal(fromOtherTab({ key: STORAGE_KEY, newValue: "{no" }, { year: 2026, answers: mine, typing: -1 }), null);
  assert.equal(fromOtherTab({ key: STORAGE_KEY, newValue: '{"years":5}' }, { year: 2026, answers: mine, typing: -1 }), null);
  // Erased there (or the whole storage cleared).
  assert.deepEqual(fromOtherTab({ key: STORAGE_KEY, newValue: null }, { year: 2026, answers: mine, typing: -1 }), { erased: true });
  assert.deepEqual(fromOtherTab({ key: null, newValue: null }, { year: 2026, answers: mine, typing: -1 }), { erased: true });
  // An entry of fewer answers: the missing ones are empty.
  const short = { key: STORAGE_KEY, newValue: JSON.stringify({ years: { 2026: ["900"] } }) };
  assert.deepEqual(fromOtherTab(short, { year: 2026, answers: mine, typing: -1 }).answers, fifteen({ 0: "900" }));
});

test("the year shown is kept only as a whole year number", () => {
  const storage = memory();
  storage.items.set(STORAGE_KEY, JSON.stringify({ years: { 2026: fifteen() }, shown: "2026" }));
  assert.equal("shown" in openStore(storage).load().data, false);
  openStore(storage).show(2026);
  assert.equal(openStore(storage).load().data.shown, 2026);
});
