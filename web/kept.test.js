// The kept answers put back before the program arrives, and what is typed
// meanwhile kept.
import { test } from "node:test";
import assert from "node:assert/strict";
import { putBack, keepTyping, yearLine } from "./kept.js";
import { STORAGE_KEY } from "./store.js";

const storageWith = (text) => {
  const items = new Map(text === null ? [] : [[STORAGE_KEY, text]]);
  return { items, getItem: (k) => (items.has(k) ? items.get(k) : null), setItem: (k, v) => items.set(k, String(v)),
           removeItem: (k) => items.delete(k) };
};
const fields = (values = []) => Array.from({ length: 15 }, (_, i) => ({ value: values[i] ?? "" }));
const ANSWERS = ["850", "5", "200", ...Array(12).fill("100000")];

test("the answers of the year to show are put back, the question asked as the store says", () => {
  const cases = [
    // [what is kept, this year, year shown, ask, answers shown]
    [{ years: { 2027: ANSWERS }, declined: [] }, 2027, 2027, false, ANSWERS],
    [{ years: { 2026: ANSWERS }, declined: [] }, 2027, 2026, true, ANSWERS],
    [{ years: { 2026: ANSWERS }, declined: [2027] }, 2027, 2026, false, ANSWERS],
    [{ years: { 2027: ["1"] }, declined: [] }, 2027, 2027, false, ["1", ...Array(14).fill("")]],
  ];
  for (const [data, thisYear, year, ask, shown] of cases) {
    const f = fields();
    const got = putBack(f, storageWith(JSON.stringify(data)), thisYear);
    assert.deepEqual([got.year, got.ask, got.loaded.ok], [year, ask, true], JSON.stringify(data));
    assert.deepEqual(f.map((x) => x.value), shown);
  }
  assert.equal(yearLine(2026), "2026年の答え");
});

test("what was typed before is never overwritten; storage that fails leaves the fields as they are", () => {
  const typed = fields(["9"]);
  putBack(typed, storageWith(JSON.stringify({ years: { 2027: ANSWERS } })), 2027);
  assert.deepEqual(typed.map((x) => x.value), ["9", ...Array(14).fill("")]);
  for (const [storage, reason] of [[null, "unavailable"], [storageWith("{not json"), "unreadable"]]) {
    const f = fields();
    const got = putBack(f, storage, 2027);
    assert.deepEqual([got.year, got.ask, got.loaded], [2027, false, { ok: false, reason }]);
    assert.ok(f.every((x) => x.value === ""));
  }
});

test("typing is saved for the year until stopped; an unreadable entry is left as it is", () => {
  const listeners = new Set();
  const form = { addEventListener: (k, fn) => listeners.add(fn), removeEventListener: (k, fn) => listeners.delete(fn) };
  const storage = storageWith(JSON.stringify({ years: { 2026: ["1"] }, declined: [2027] }));
  const f = fields();
  const stop = keepTyping(form, f, storage, 2027);
  f[0].value = "850";
  listeners.forEach((fn) => fn());
  assert.deepEqual(JSON.parse(storage.items.get(STORAGE_KEY)), { years: { 2026: ["1"], 2027: ["850", ...Array(14).fill("")] },
                                                                 declined: [2027] });
  stop();
  assert.equal(listeners.size, 0);

  const unreadable = storageWith("{not json");
  const stopToo = keepTyping(form, f, unreadable, 2027);
  listeners.forEach((fn) => fn());
  assert.equal(unreadable.items.get(STORAGE_KEY), "{not json");
  stopToo();
});
