// The kept answers put back into the form before the program has arrived,
// by the small script inside the page itself (kept_inline.js, right after
// the form): the same reader of the same storage as the page's own
// (store.js), so that there is one format and one reader.
//
//   putBack(fields, storage, thisYear, situation) -> { year, ask, loaded }
//     fields: the fifteen inputs (anything with a `value`), storage: the
//     browser's localStorage or null, situation: the question of whom the
//     lines bind (a select: `value` and `options`), or null. Fills the
//     fields with the answers kept for the year to show (yearToShow), and
//     chooses the situation kept for it where the select has that choice,
//     unless one of the fields already holds something (typed before this
//     ran: never overwritten, never doubled).
//     year: the year whose answers the form shows; ask: whether to ask about
//     starting thisYear; loaded: store.load()'s result, whose failure the
//     page reports once it is ready.
//   keepTyping(form, fields, storage, year, situation) -> stop()
//     saves the answers as typed, and the situation as chosen, until
//     stop(), for the time before the page itself is ready (it then saves,
//     and reports, every change itself).
//   yearLine(year)  the words above the form: the year of its answers
import { openStore, yearToShow, situationOf } from "./store.js";

export const yearLine = (year) => `${year}年の答え`;

export function putBack(fields, storage, thisYear, situation = null) {
  const loaded = openStore(storage).load();
  if (!loaded.ok) return { year: thisYear, ask: false, loaded };
  const { year, ask } = yearToShow(loaded.data, thisYear);
  const answers = loaded.data.years[String(year)] || [];
  if (fields.every((f) => f.value === "")) {
    fields.forEach((f, i) => {
      f.value = answers[i] ?? "";
    });
    // None kept (null) is no choice of the select's.
    const key = situationOf(loaded.data, year);
    if (situation && Array.from(situation.options, (o) => o.value).includes(key)) situation.value = key;
  }
  return { year, ask, loaded };
}

export function keepTyping(form, fields, storage, year, situation = null) {
  const store = openStore(storage);
  // One answer at a time: another tab's are never written over.
  // (An input's target is never null: without a select, always a field.)
  const save = (event) => (event.target === situation
    ? store.saveSituation(year, situation.value) : store.put(year, fields.indexOf(event.target), event.target.value));
  form.addEventListener("input", save);
  return () => form.removeEventListener("input", save);
}
