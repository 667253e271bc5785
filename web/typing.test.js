// The wait for a whole amount: which stops wait, and when the wait ends.
import { test } from "node:test";
import assert from "node:assert/strict";
import { waitsForWhole, setUpTyping, PAUSE_MS } from "./typing.js";

const monthStop = (field) => ({ name: "unset-element", code: "UV-05", detail: `Z(${field - 2})`, read: field + 1 });

test("only a month's band stop waits, and only while that month is being typed", () => {
  assert.equal(waitsForWhole(monthStop(14), 14, 14), true);
  assert.equal(waitsForWhole(monthStop(14), 14, null), false, "the field left");
  assert.equal(waitsForWhole(monthStop(14), 14, 13), false, "another field typed");
  assert.equal(waitsForWhole(null, 14, 14), false);
  // A stop of the wage (no number in it) is told at once.
  assert.equal(waitsForWhole({ name: "unset-variable", read: 1 }, 0, 0), false);
  assert.equal(waitsForWhole({ name: "unset-element", read: 1 }, 0, 0), false);
  // A month's own fault (8.5 yen) is told at once too.
  assert.equal(waitsForWhole({ name: "not-whole-number", read: 15 }, 14, 14), false);
});

// A field as the DOM gives it: an event on the field itself goes to the
// listeners added to capture it first, then to the others, each in the
// order added.
function field() {
  const listeners = [];
  return {
    addEventListener: (name, fn, options) => listeners.push({ name, fn, capture: options?.capture === true }),
    fire: (name, event = {}) => [true, false].forEach((capture) => listeners
      .filter((l) => l.name === name && l.capture === capture).forEach((l) => l.fn(event))),
  };
}

test("the wait ends on leaving the field, on Enter, and after a pause, and each ends it once", () => {
  const inputs = [field(), field()];
  const timers = [];
  let settled = 0;
  let focus = null;
  const typing = setUpTyping(inputs, () => ++settled, {
    setTimer: (fn, ms) => timers.push({ fn, ms, live: true }) - 1,
    clearTimer: (id) => {
      if (id !== null && timers[id]) timers[id].live = false;
    },
    focused: (input) => input === focus,
  });
  // A change without the focus (a paste by a script) is no typing.
  inputs[1].fire("input");
  assert.equal(typing.typing(), null);
  assert.equal(timers.length, 0);
  focus = inputs[1];
  assert.equal(typing.typing(), null);
  inputs[1].fire("input");
  inputs[1].fire("input");
  assert.equal(typing.typing(), 1);
  assert.deepEqual(timers.map((t) => [t.ms, t.live]), [[PAUSE_MS, false], [PAUSE_MS, true]], "each key starts the pause again");
  timers[1].fn();
  assert.equal(typing.typing(), null);
  assert.equal(settled, 1);
  inputs[1].fire("blur");
  assert.equal(settled, 1, "leaving a field not being typed in settles nothing");
  focus = inputs[0];
  inputs[0].fire("input");
  inputs[0].fire("keydown", { key: "a" });
  assert.equal(typing.typing(), 0);
  inputs[0].fire("keydown", { key: "Enter" });
  assert.equal(settled, 2);
  inputs[0].fire("input");
  inputs[0].fire("blur");
  assert.equal(settled, 3);
  assert.equal(PAUSE_MS, 800);
});

test("the page's own listeners, even added first, see the typing as it is", () => {
  const inputs = [field()];
  const seen = [];
  let settled = 0;
  let typing = null;
  // The page's own: on each key, the field being typed in and whether
  // Enter has already ended it.
  inputs[0].addEventListener("input", () => seen.push(["input", typing.typing(), settled]));
  inputs[0].addEventListener("keydown", () => seen.push(["Enter", typing.typing(), settled]));
  // By default the field being typed in is the one with the document's
  // focus.
  globalThis.document = { activeElement: null };
  try {
    typing = setUpTyping(inputs, () => ++settled, { setTimer: () => 0, clearTimer: () => {} });
    inputs[0].fire("input");
    globalThis.document.activeElement = inputs[0];
    inputs[0].fire("input");
    inputs[0].fire("keydown", { key: "Enter" });
  } finally {
    delete globalThis.document;
  }
  assert.deepEqual(seen, [["input", null, 0], ["input", 0, 0], ["Enter", null, 1]]);
});
