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
});

// A field as the DOM gives it: listeners by event name.
function field() {
  const listeners = {};
  return {
    addEventListener: (name, fn) => (listeners[name] ||= []).push(fn),
    fire: (name, event = {}) => (listeners[name] || []).forEach((fn) => fn(event)),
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
