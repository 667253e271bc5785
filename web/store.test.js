// The answers kept on the device.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openStore, yearToShow, STORAGE_KEY } from "./store.js";

// A Storage of its own, which may refuse to write.
function memory({ full = false } = {}) {
  const items = new Map();
  return {
    items,
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => {
      if (full) throw Object.assign(new Error("full"), { name: "QuotaExceededError" });
      items.set(k, String(v));
    },
    removeItem: (k) => items.delete(k),
  };
}

test("answers are kept as typed, per year, and erased", () => {
  const storage = memory();
  const store = openStore(storage);
  assert.deepEqual(store.save(2026, ["850", "7,5", ""]), { ok: true });
  assert.deepEqual(store.save(2027, ["900"]), { ok: true });
  assert.deepEqual(store.load(), { ok: true, data: { years: { 2026: ["850", "7,5", ""], 2027: ["900"] }, declined: [] } });
  assert.deepEqual(store.erase(), { ok: true });
  assert.equal(storage.items.has(STORAGE_KEY), false);
});

test("no storage, full storage and an entry it cannot read are told, and nothing is overwritten", () => {
  assert.deepEqual(openStore(null).save(2026, []), { ok: false, reason: "unavailable" });
  assert.deepEqual(openStore(memory({ full: true })).save(2026, ["1"]), { ok: false, reason: "full" });
  const throwing = { getItem: () => { throw Object.assign(new Error("denied"), { name: "SecurityError" }); } };
  assert.deepEqual(openStore(throwing).load(), { ok: false, reason: "unavailable" });
  const storage = memory();
  storage.items.set(STORAGE_KEY, "{not json");
  assert.equal(openStore(storage).save(2026, ["1"]).ok, false);
  assert.equal(storage.items.get(STORAGE_KEY), "{not json");
});

test("the year shown: this year, else the latest kept, asking once about a new calendar year", () => {
  const data = (years, declined = []) => ({ years: Object.fromEntries(years.map((y) => [y, []])), declined });
  assert.deepEqual(yearToShow(data([]), 2027), { year: 2027, ask: false });
  assert.deepEqual(yearToShow(data([2026, 2027]), 2027), { year: 2027, ask: false });
  assert.deepEqual(yearToShow(data([2025, 2026]), 2027), { year: 2026, ask: true });
  assert.deepEqual(yearToShow(data([2026], [2027]), 2027), { year: 2026, ask: false });
  assert.deepEqual(yearToShow(data([2028]), 2027), { year: 2028, ask: false });
});
