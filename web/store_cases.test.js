// The answers kept on the device: entries this page did not write, and
// storage that fails in each way a browser's can.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openStore, yearToShow, situationOf, STORAGE_KEY } from "./store.js";

function memory(text) {
  const items = new Map(text === undefined ? [] : [[STORAGE_KEY, text]]);
  return { items, getItem: (k) => (items.has(k) ? items.get(k) : null), setItem: (k, v) => items.set(k, String(v)),
           removeItem: (k) => items.delete(k) };
}

test("an entry of another shape is neither read nor overwritten", () => {
  for (const text of ["null", "5", '"x"', "[]", '{"years":null}', '{"years":5}', '{"declined":[]}',
                      '{"years":{"2026":"850"}}', '{"years":{"2026":[850]}}', '{"years":{"2026":["850",5]}}', '{"years":{"2026":["850"],"2027":[null]}}']) {
    const storage = memory(text);
    const store = openStore(storage);
    // Told as an entry that cannot be read, not as a browser without storage.
    assert.deepEqual(store.load(), { ok: false, reason: "unreadable" }, text);
    assert.deepEqual(store.save(2026, ["900"]), { ok: false, reason: "unreadable" }, text);
    assert.equal(store.decline(2027).ok, false, text);
    assert.equal(storage.items.get(STORAGE_KEY), text, text);
  }
  // A well-formed entry with no list of declined years: none declined.
  const store = openStore(memory('{"years":{"2026":["850",""]},"declined":"2027"}'));
  assert.deepEqual(store.load(), { ok: true, data: { years: { 2026: ["850", ""] }, declined: [] } });
});

test("a full storage in each browser's words is 'full'; any other refusal 'unavailable'", () => {
  const failing = (name) => ({ getItem: () => null, setItem: () => { throw Object.assign(new Error(name), { name }); },
                               removeItem: () => { throw Object.assign(new Error(name), { name }); } });
  for (const [name, reason] of [["QuotaExceededError", "full"], ["NS_ERROR_DOM_QUOTA_REACHED", "full"],
                                ["SecurityError", "unavailable"], ["", "unavailable"]]) {
    assert.deepEqual(openStore(failing(name)).save(2026, ["1"]), { ok: false, reason }, name);
    assert.deepEqual(openStore(failing(name)).erase(), { ok: false, reason }, name);
  }
  assert.deepEqual(openStore(undefined).load(), { ok: false, reason: "unavailable" });
  assert.deepEqual(openStore(null).erase(), { ok: false, reason: "unavailable" });
  const thrown = { getItem: () => { throw null; } };
  assert.deepEqual(openStore(thrown).load(), { ok: false, reason: "unavailable" }, "a thrown value with no name");
});

test("the entry's name stays, or the answers a phone keeps would be lost at the next version", () => {
  assert.equal(STORAGE_KEY, "torubaniku-answers");
});

test("the latest of many years kept is shown", () => {
  const years = Object.fromEntries([2026, 2023, 2025, 2024].map((y) => [y, []]));
  assert.deepEqual(yearToShow({ years, declined: [] }, 2027), { year: 2026, ask: true });
});

test("a year declined is kept once, beside the answers", () => {
  const storage = memory();
  const store = openStore(storage);
  store.save(2026, ["850"]);
  assert.deepEqual(store.decline(2027), { ok: true });
  assert.deepEqual(store.decline(2027), { ok: true });
  assert.deepEqual(JSON.parse(storage.items.get(STORAGE_KEY)), { years: { 2026: ["850"] }, declined: [2027] });
  assert.deepEqual(yearToShow(store.load().data, 2027), { year: 2026, ask: false });
  assert.deepEqual(yearToShow(store.load().data, 2028), { year: 2026, ask: true });
});

test("whom the lines bind is kept per year beside the answers, and read back", () => {
  const storage = memory('{"years":{"2026":["850"]},"declined":[]}');
  const store = openStore(storage);
  assert.equal(situationOf(store.load().data, 2026), null);
  assert.deepEqual(store.saveSituation(2026, "spouse"), { ok: true });
  assert.deepEqual(store.saveSituation(2027, "parentYoung"), { ok: true });
  assert.deepEqual(store.save(2026, ["900"]), { ok: true });
  const { data } = store.load();
  assert.deepEqual(data.years, { 2026: ["900"] });
  assert.equal(situationOf(data, 2026), "spouse");
  assert.equal(situationOf(data, 2027), "parentYoung");
  assert.equal(situationOf(data, 2025), null);
  // An entry whose situations this page cannot read is left as it is.
  for (const text of ['{"years":{},"situations":null}', '{"years":{},"situations":{"2026":3}}',
                      '{"years":{},"situations":"spouse"}', '{"years":{},"situations":5}',
                      '{"years":{},"situations":{"2026":"spouse","2027":3}}']) {
    const odd = memory(text);
    assert.deepEqual(openStore(odd).saveSituation(2026, "spouse"), { ok: false, reason: "unreadable" }, text);
    assert.equal(odd.items.get(STORAGE_KEY), text, text);
  }
});
