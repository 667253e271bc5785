// The kept answers put back into the form before the program has arrived,
// by the small script inside the page itself (kept_inline.js, right after
// the form): the same reader of the same storage as the page's own
// (store.js), so that there is one format and one reader.
//
//   putBack(fields, storage, thisYear) -> { year, ask, loaded }
//     fields: the fifteen inputs (anything with a `value`), storage: the
//     browser's localStorage or null. Fills the fields with the answers kept
//     for the year to show (yearToShow), unless one of them already holds
//     something (typed before this ran: never overwritten, never doubled).
//     year: the year whose answers the form shows; ask: whether to ask about
//     starting thisYear; loaded: store.load()'s result, whose failure the
//     page reports once it is ready.
//   keepTyping(form, fields, storage, year) -> stop()
//     saves the answers as typed until stop(), for the time before the page
//     itself is ready (it then saves, and reports, every change itself).
//   yearLine(year)  the words above the form: the year of its answers
import { openStore, yearToShow } from "./store.js";

export const yearLine = (year) => `${year}年の答え`;

export function putBack(fields, storage, thisYear) {
  const loaded = openStore(storage).load();
  if (!loaded.ok) return { year: thisYear, ask: false, loaded };
  const { year, ask } = yearToShow(loaded.data, thisYear);
  const answers = loaded.data.years[String(year)] || [];
  if (fields.every((f) => f.value === "")) {
    fields.forEach((f, i) => {
      f.value = answers[i] ?? "";
    });
  }
  return { year, ask, loaded };
}

export function keepTyping(form, fields, storage, year) {
  const store = openStore(storage);
  const save = () => store.save(year, fields.map((f) => f.value));
  form.addEventListener("input", save);
  return () => form.removeEventListener("input", save);
}
