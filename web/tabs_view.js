// Two tabs (or windows) of the page on one device share its storage: what
// one keeps reaches the other at once, by the browser's storage event. The
// field being typed in is never written over: the other tab's answer is
// offered beside it, to take with one tap.
//
//   followOtherTabs(target, { inputs, year, changed, said, latest })
//     target: the window (its "storage" events, its document)
//     inputs: the fifteen fields; year(): the year shown
//     changed(): the answers on the screen changed (check, run, show)
//     said(text): a word for the page's storage line
//     latest(): the entry as storage holds it now: an event may come after
//               a later write (this tab's own), and its value is then old
//   -> { offers(): [{ field, text }] the answers offered now }
import { fromOtherTab } from "./store.js";
import { putText, on } from "./dom.js";

const ERASED = "別のタブで、保存した答えが消されました。この画面の答えは、そのまま残っています。";

export function followOtherTabs(target, { inputs, year, changed, said, latest }) {
  const document = target.document;
  const offered = new Map();  // field -> { text, box }

  function withdraw(field) {
    const offer = offered.get(field);
    if (offer === undefined) return;
    offer.box.hidden = true;
    offered.delete(field);
  }

  function offer(field, text) {
    withdraw(field);
    const input = inputs[field];
    const box = document.createElement("p");
    box.className = "other-tab";
    const button = document.createElement("button");
    button.type = "button";
    putText(button, text === "" ? "別のタブでは空欄です。空欄にする" : `別のタブの答え「${text}」にする`);
    on(button, "click", () => {
      input.value = text;
      withdraw(field);
      changed();
      input.focus();
    });
    box.appendChild(button);
    // Right under the field, above its note: the note changes when the field
    // is left (a tap on the offer leaves it), and must not move the offer.
    input.after(box);
    offered.set(field, { text, box });
  }

  on(target, "storage", (event) => {
    const typing = inputs.indexOf(document.activeElement);
    const change = fromOtherTab({ key: event.key, newValue: latest() }, { year: year(), answers: inputs.map((i) => i.value), typing });
    if (change === null) return;
    if (change.erased) {
      said(ERASED);
      return;
    }
    let any = false;
    change.answers.forEach((text, field) => {
      if (inputs[field].value !== text) {
        inputs[field].value = text;
        any = true;
      }
    });
    for (const field of [...offered.keys()]) {
      if (!change.offers.some((o) => o.field === field)) withdraw(field);
    }
    for (const o of change.offers) {
      if (offered.get(o.field)?.text !== o.text) offer(o.field, o.text);
    }
    if (any) changed();
  });
  // Once the field says what the other tab says, there is nothing to offer.
  inputs.forEach((input, field) => on(input, "input", () => {
    if (offered.get(field)?.text === input.value) withdraw(field);
  }));
  return { offers: () => [...offered].map(([field, o]) => ({ field, text: o.text })) };
}
