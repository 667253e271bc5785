// While a month's amount is being typed, the checks that need the whole
// amount wait: 9, 95 and 950 on the way to 9500 are each too small for a
// day's pay, and saying so after every key would flash red at each. Such a
// stop (a month the program cannot place in a band, UV-05) is held back
// until the field is left, Enter is pressed, or typing pauses for
// PAUSE_MS; meanwhile the last good result stays, marked as not yet
// including the change.
//
//   waitsForWhole(stop, field, typing) -> true when `stop`, of the run on
//     the answers (or null), is one to hold back while `typing` (the field
//     being typed in, or null) is `field` (its field, -1 for none)
//   setUpTyping(inputs, settle) -> { typing() }: which field is being typed
//     in (null when none: a change to a field without the focus, as a
//     paste by a script, is no typing), already up to date in the page's
//     own listeners of the fields' input and keydown, whenever added;
//     settle(field) is called when it stops being
import { isMonth } from "./fields.js";

export const PAUSE_MS = 800;

export function waitsForWhole(stop, field, typing) {
  return stop?.name === "unset-element" && field === typing && isMonth(field);
}

const hasFocus = (input) => document.activeElement === input;

export function setUpTyping(inputs, settle, { setTimer = setTimeout, clearTimer = clearTimeout, focused = hasFocus } = {}) {
  let typing = null;
  let timer = null;
  const done = () => {
    clearTimer(timer);
    timer = null;
    if (typing !== null) {
      const field = typing;
      typing = null;
      settle(field);
    }
  };
  inputs.forEach((input, i) => {
    input.addEventListener("input", () => {
      if (!focused(input)) {
        done();
        return;
      }
      typing = i;
      clearTimer(timer);
      timer = setTimer(done, PAUSE_MS);
    }, { capture: true });
    input.addEventListener("blur", done);
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter") done();
    }, { capture: true });
  });
  return { typing: () => typing };
}
