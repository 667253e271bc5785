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
    // Nothing kept yet: the fields stay empty.
    [{ years: {}, declined: [] }, 2027, 2027, false, Array(15).fill("")],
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
  // Only input events are listened to.
  const form = { addEventListener: (k, fn) => k === "input" && listeners.add(fn),
                 removeEventListener: (k, fn) => k === "input" && listeners.delete(fn) };
  const storage = storageWith(JSON.stringify({ years: { 2026: ["1"], 2027: ["", "6"] }, declined: [2027] }));
  const f = fields();
  const stop = keepTyping(form, f, storage, 2027);
  f[0].value = "850";
  listeners.forEach((fn) => fn({ target: f[0] }));
  // That answer alone: another tab's 6 hours stay.
  assert.deepEqual(JSON.parse(storage.items.get(STORAGE_KEY)), { years: { 2026: ["1"], 2027: ["850", "6", ...Array(13).fill("")] },
                                                                 declined: [2027] });
  stop();
  assert.equal(listeners.size, 0);

  const unreadable = storageWith("{not json");
  const stopToo = keepTyping(form, f, unreadable, 2027);
  listeners.forEach((fn) => fn({ target: f[0] }));
  assert.equal(unreadable.items.get(STORAGE_KEY), "{not json");
  stopToo();
});

// The question of whom the lines bind, as a select holds it.
const select = (value = "all") => ({ value, options: ["all", "spouse", "parentYoung"].map((v) => ({ value: v })) });

test("the situation kept for the year shown is chosen with its answers, never over typing or a choice not offered", () => {
  const older = { years: { 2026: ANSWERS }, declined: [2027], situations: { 2026: "spouse" } };
  const unknown = { years: { 2027: ANSWERS }, declined: [], situations: { 2027: "gone" } };
  const nothing = { years: { 2027: ANSWERS }, declined: [] };
  // [what is kept, typed first, the select before, after]: 2026's shown in
  // 2027; nothing over what was typed; a choice not offered, or none kept:
  // the select as it was
  for (const [data, typed, before, after] of [[older, [], "all", "spouse"], [older, ["9"], "all", "all"],
                                               [unknown, [], "all", "all"], [nothing, [], "parentYoung", "parentYoung"]]) {
    const s = select(before);
    putBack(fields(typed), storageWith(JSON.stringify(data)), 2027, s);
    assert.equal(s.value, after, `${JSON.stringify(data)} ${typed}`);
  }
  // No question on the page: the answers alone, the situation kept left be.
  const f = fields();
  assert.equal(putBack(f, storageWith(JSON.stringify(older)), 2027).year, 2026);
  assert.deepEqual(f.map((x) => x.value), ANSWERS);
});

test("a situation chosen before the page is ready is kept for the year, beside the answers", () => {
  const listeners = new Set();
  const form = { addEventListener: (k, fn) => listeners.add(fn), removeEventListener: (k, fn) => listeners.delete(fn) };
  const storage = storageWith(JSON.stringify({ years: { 2027: ANSWERS }, declined: [] }));
  const s = select();
  const f = fields(ANSWERS);
  const stop = keepTyping(form, f, storage, 2027, s);
  s.value = "spouse";
  listeners.forEach((fn) => fn({ target: s }));
  // A field typed in beside the question is that field's answer, not the situation.
  f[1].value = "6";
  listeners.forEach((fn) => fn({ target: f[1] }));
  assert.deepEqual(JSON.parse(storage.items.get(STORAGE_KEY)),
                   { years: { 2027: ["850", "6", ...ANSWERS.slice(2)] }, declined: [], situations: { 2027: "spouse" } });
  stop();
});
