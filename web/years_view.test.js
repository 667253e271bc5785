// The year list and the new year's question on a page of node's making:
// answers of 2026 reopened on 2027-01-03, each answer to the question, and
// each year opened again after a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fakeDom } from "./test/fake_dom.mjs";
import { openStore } from "./store.js";

const dom = fakeDom();
globalThis.document = dom.document;
const { setUpYears } = await import("./years_view.js");

function memory() {
  const items = new Map();
  return { items, getItem: (k) => (items.has(k) ? items.get(k) : null), setItem: (k, v) => items.set(k, String(v)),
           removeItem: (k) => items.delete(k) };
}
const fifteen = (changes = {}) => Array.from({ length: 15 }, (_, i) => changes[i] ?? "");

// The page opened (or reloaded) on one storage.
function page(storage, thisYear) {
  const el = Object.fromEntries(["list", "question", "questionText", "start", "keep"].map((n) => [n, dom.element()]));
  el.question.hidden = true;
  const opened = [];
  const store = openStore(storage);
  const years = setUpYears(el, { store, thisYear, open: (year, answers) => opened.push({ year, answers }) });
  const listed = () => {
    // Options, and nothing else, in the list.
    assert.ok(el.list.children.every((o) => o.tag === "option"));
    assert.equal(el.list.textContent, el.list.children.map((o) => o.textContent).join(""));
    return el.list.children.map((o) => `${o.value}:${o.textContent}`);
  };
  const pick = (year) => {
    el.list.value = String(year);
    el.list.dispatch("change");
  };
  return { el, years, opened, store, listed, pick };
}

test("2026 reopened in January 2027: finish 2026, start 2027, both reachable after reloads", () => {
  const storage = memory();
  openStore(storage).save(2026, fifteen({ 0: "1100", 1: "5", 2: "0", 3: "100000" }));

  let p = page(storage, 2027);
  assert.equal(p.el.question.hidden, false);
  assert.match(p.el.questionText.textContent, /^2027年になりました。2027年の記入をはじめますか？2026年の答えも残り/);
  assert.deepEqual([p.el.start.textContent, p.el.keep.textContent], ["2027年をはじめる", "2026年の答えを見る"]);
  assert.deepEqual(p.opened.at(-1), { year: 2026, answers: fifteen({ 0: "1100", 1: "5", 2: "0", 3: "100000" }) });
  assert.deepEqual(p.listed(), ["2027:2027年をはじめる", "2026:2026年の答え"]);
  // Another year picked from the list while asked: the question goes.
  const asked = page(storage, 2027);
  asked.pick(2026);
  assert.equal(asked.el.question.hidden, true);
  openStore(storage).save(2026, fifteen({ 0: "1100", 1: "5", 2: "0", 3: "100000" }));
  storage.items.set("torubaniku-answers", JSON.stringify({ years: JSON.parse(storage.items.get("torubaniku-answers")).years, declined: [] }));
  p = page(storage, 2027);
  // 「2026年の答えを見る」, December put in; after a reload 2027 is still in the list.
  p.el.keep.dispatch("click");
  assert.equal(p.el.question.hidden, true);
  p.store.put(2026, 14, "95000");
  p = page(storage, 2027);
  assert.equal(p.el.question.hidden, true, "asked once");
  assert.equal(p.years.year(), 2026);
  assert.equal(p.opened.at(-1).answers[14], "95000");
  assert.deepEqual(p.listed(), ["2027:2027年をはじめる", "2026:2026年の答え"]);
  // 2027 started from the list: empty, kept, shown after a reload.
  p.pick(2027);
  assert.deepEqual(p.opened.at(-1), { year: 2027, answers: fifteen() });
  assert.deepEqual(p.listed(), ["2027:2027年の答え", "2026:2026年の答え"]);
  p = page(storage, 2027);
  assert.equal(p.years.year(), 2027);
  assert.equal(p.el.list.value, "2027");
  // And 2026 again, to finish it: its answers are all there.
  p.pick(2026);
  assert.deepEqual(p.opened.at(-1).answers, fifteen({ 0: "1100", 1: "5", 2: "0", 3: "100000", 14: "95000" }));
  p = page(storage, 2027);
  assert.equal(p.years.year(), 2026);
});

test("「2027年をはじめる」 at the question starts it; 2026 stays in the list", () => {
  const storage = memory();
  openStore(storage).save(2026, fifteen({ 0: "850" }));
  const p = page(storage, 2027);
  p.el.start.dispatch("click");
  assert.equal(p.el.question.hidden, true);
  assert.deepEqual(p.opened.at(-1), { year: 2027, answers: fifteen() });
  assert.deepEqual(page(storage, 2027).listed(), ["2027:2027年の答え", "2026:2026年の答え"]);
});

test("a first visit, and storage that cannot be reached: this year, no question, the screen kept", () => {
  const fresh = page(memory(), 2027);
  assert.equal(fresh.el.question.hidden, true);
  assert.deepEqual(fresh.opened, [{ year: 2027, answers: fifteen() }]);
  assert.deepEqual(fresh.listed(), ["2027:2027年をはじめる"]);
  const none = page(null, 2027);
  assert.deepEqual(none.listed(), ["2027:2027年をはじめる"]);
  none.years.choose(2026);
  assert.deepEqual(none.opened.at(-1), { year: 2026, answers: null }, "nothing on the screen is thrown away");
  assert.deepEqual(none.listed(), ["2027:2027年をはじめる", "2026:2026年の答え"]);
});

test("an entry of fewer answers (an older page's) opens as fifteen", () => {
  const storage = memory();
  storage.items.set("torubaniku-answers", JSON.stringify({ years: { 2026: ["850", "5"], 2025: ["900"] }, declined: [] }));
  const p = page(storage, 2026);
  assert.deepEqual(p.opened.at(-1), { year: 2026, answers: fifteen({ 0: "850", 1: "5" }) });
  p.pick(2025);
  assert.deepEqual(p.opened.at(-1), { year: 2025, answers: fifteen({ 0: "900" }) });
});

test("after erasing, this year is shown and listed to start, with nothing written", () => {
  const storage = memory();
  openStore(storage).save(2026, fifteen({ 0: "850" }));
  const p = page(storage, 2027);
  p.store.erase();
  p.years.reset(2027);
  assert.equal(p.years.year(), 2027);
  assert.deepEqual(p.listed(), ["2027:2027年をはじめる"]);
  assert.equal(storage.items.size, 0);
});

test("this year's entry says はじめる until its first answer is kept, then names its answers", () => {
  const storage = memory();
  const p = page(storage, 2027);
  assert.deepEqual(p.listed(), ["2027:2027年をはじめる"]);
  // A write that failed keeps nothing: the entry stays as it was.
  p.years.kept(2027);
  assert.deepEqual(p.listed(), ["2027:2027年をはじめる"]);
  assert.equal(p.store.put(2027, 0, "1100").ok, true);
  p.years.kept(2027);
  assert.deepEqual(p.listed(), ["2027:2027年の答え"]);
  assert.equal(p.el.list.value, "2027");
});
