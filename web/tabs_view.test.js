// Two tabs on one storage, on pages of node's making: September typed in A,
// January changed in B, and A told at once; the field being typed in keeps
// what is typed, with the other's answer offered beside it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fakeDom } from "./test/fake_dom.mjs";
import { openStore, STORAGE_KEY } from "./store.js";

import { followOtherTabs } from "./tabs_view.js";

// One storage and the tabs on it: a write in one is an event in the others,
// as browsers do it.
function device() {
  const items = new Map();
  const tabs = [];
  const storage = (self) => ({
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => {
      items.set(k, String(v));
      for (const t of tabs) if (t !== self) t.window.dispatch("storage", { key: k, newValue: String(v) });
    },
    removeItem: (k) => {
      items.delete(k);
      for (const t of tabs) if (t !== self) t.window.dispatch("storage", { key: k, newValue: null });
    },
  });
  function tab() {
    // Each tab its own page.
    const dom = fakeDom();
    const t = { window: dom.window, dom, changes: 0, words: [] };
    t.window.document = dom.document;
    t.store = openStore(storage(t));
    t.inputs = Array.from({ length: 15 }, (_, i) => {
      const input = t.dom.element("input");
      input.id = `t${tabs.length}a${i + 1}`;
      return input;
    });
    t.type = (field, text) => {
      t.inputs[field].focus();
      t.inputs[field].value = text;
      t.inputs[field].dispatch("input");
      t.store.put(2026, field, text);
    };
    t.follow = followOtherTabs(t.window, { inputs: t.inputs, year: () => 2026, changed: () => ++t.changes,
                                           said: (w) => t.words.push(w), latest: () => (items.has(STORAGE_KEY) ? items.get(STORAGE_KEY) : null) });
    tabs.push(t);
    return t;
  }
  return { tab, items };
}

test("September typed in A and January changed in B: each reaches the other at once, none is lost", () => {
  const d = device();
  const a = d.tab();
  const b = d.tab();
  a.type(8, "120000");
  assert.equal(b.inputs[8].value, "120000", "B has A's September");
  assert.equal(b.changes, 1);
  // A change there that changes nothing here: nothing is run again.
  b.type(8, "120000");
  assert.equal(a.changes, 0);
  b.type(3, "90000");
  assert.equal(a.inputs[3].value, "90000", "A has B's January");
  assert.equal(a.inputs[8].value, "120000");
  // An event that comes after a later write (its value old): what storage
  // holds now is taken.
  const old = JSON.stringify({ years: { 2026: Array(15).fill("") } });
  a.window.dispatch("storage", { key: STORAGE_KEY, newValue: old });
  assert.equal(a.inputs[3].value, "90000", "not the old value");
  // A reloaded: both answers are kept.
  assert.deepEqual([3, 8].map((f) => JSON.parse(d.items.get(STORAGE_KEY)).years[2026][f]), ["90000", "120000"]);
});

test("the field being typed in keeps what is typed; the other's answer is offered and taken with a tap", () => {
  const d = device();
  const a = d.tab();
  const b = d.tab();
  a.type(3, "8");          // A is typing January...
  b.type(3, "90000");      // ...when B changes it
  assert.equal(a.inputs[3].value, "8", "not written over");
  assert.deepEqual(a.follow.offers(), [{ field: 3, text: "90000" }]);
  const [beside, box] = a.dom.document.placedAfter.at(-1);
  assert.equal(beside, a.inputs[3], "right under the field");
  const button = box.children[0];
  assert.deepEqual([box.tag, box.className, box.hidden, button.tag, button.type], ["p", "other-tab", false, "button", "button"]);
  assert.equal(button.textContent, "別のタブの答え「90000」にする");
  // The same offer again (another change there): the same box stays, and
  // typing something else keeps it.
  const placed = a.dom.document.placedAfter.length;
  b.type(6, "3");
  assert.equal(a.dom.document.placedAfter.length, placed);
  assert.equal(box.hidden, false);
  a.inputs[3].focus();
  a.inputs[3].value = "80";
  a.inputs[3].dispatch("input");
  assert.deepEqual(a.follow.offers(), [{ field: 3, text: "90000" }]);
  button.dispatch("click");
  assert.equal(a.inputs[3].value, "90000");
  assert.deepEqual(a.follow.offers(), []);
  assert.equal(box.hidden, true);
  // Typed until it says the same: the offer goes.
  a.type(4, "1");
  b.type(4, "12");
  assert.deepEqual(a.follow.offers(), [{ field: 4, text: "12" }]);
  a.inputs[4].value = "12";
  a.inputs[4].dispatch("input");
  assert.deepEqual(a.follow.offers(), []);
  // Another offer for a field made empty there.
  a.type(5, "7");
  b.type(5, "");
  assert.equal(a.dom.document.placedAfter.at(-1)[1].children[0].textContent, "別のタブでは空欄です。空欄にする");
  // The next change there, with the field left: the offer is withdrawn and the field follows.
  a.inputs[0].focus();
  b.type(6, "3");
  assert.deepEqual(a.follow.offers(), []);
  assert.equal(a.inputs[5].value, "");
});

test("an offer goes once its field is no longer typed in, while another field's stays", () => {
  const d = device();
  const a = d.tab();
  const b = d.tab();
  a.type(3, "8");
  b.type(3, "90000");
  a.type(4, "1");      // A goes on to February...
  b.type(4, "12");     // ...and B changes both
  assert.deepEqual(a.follow.offers(), [{ field: 4, text: "12" }]);
  assert.equal(a.inputs[3].value, "90000", "January follows B once it is left");
});

test("erased in another tab: told, and the screen keeps its answers; other keys change nothing", () => {
  const d = device();
  const a = d.tab();
  const b = d.tab();
  a.type(0, "1100");
  b.store.erase();
  assert.equal(a.inputs[0].value, "1100");
  assert.deepEqual(a.words, ["別のタブで、保存した答えが消されました。この画面の答えは、そのまま残っています。"]);
  const changes = a.changes;
  a.window.dispatch("storage", { key: "other", newValue: "x" });
  assert.equal(a.changes, changes);
});
