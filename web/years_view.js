// The years of the form: a list of every year kept on the device, and this
// calendar year to start where it is not kept yet, so that no year is ever
// out of reach (December's transfer of last year goes in during January,
// and this year can be started beside it). On the first visit in a later
// year the page asks once whether to start it; either answer leaves both
// years in the list.
//
//   setUpYears(el, { store, thisYear, open, said })
//     el: { list (a select), question, questionText, start, keep }
//     open(year, answers): show the year's answers (fifteen strings)
//     said(result): what storage answered a write ({ ok, reason })
//   -> { year(): the year shown, refresh(): the list again from storage,
//        choose(year): open it (kept at once), reset(year): show it
//        without writing (after erasing), kept(year): a write of the
//        year's answers was kept (its entry no longer says はじめる) }
// Storage that fails is told by the caller: open() is still called, with
// the answers on the screen kept as they are (answers null).
import { yearToShow, yearList } from "./store.js";
import { FIELDS } from "./fields.js";
import { putText, on } from "./dom.js";

// A year's answers as fifteen (an older page kept fewer).
const fifteen = (kept) => Array.from({ length: FIELDS }, (_, i) => kept[i] ?? "");
const yearWords = ({ year, kept }) => (kept ? `${year}年の答え` : `${year}年をはじめる`);

export function setUpYears(el, { store, thisYear, open, said = () => {} }) {
  let shown = thisYear;
  // What storage holds, as last read (nothing where it cannot be read).
  let data = { years: {} };

  function fill() {
    const years = yearList(data, thisYear);
    if (!years.some((y) => y.year === shown)) years.push({ year: shown, kept: true });
    putText(el.list, "");
    for (const y of years) {
      const option = document.createElement("option");
      option.value = String(y.year);
      putText(option, yearWords(y));
      el.list.appendChild(option);
    }
    el.list.value = String(shown);
  }

  function refresh() {
    const loaded = store.load();
    if (loaded.ok) data = loaded.data;
    fill();
    return loaded;
  }

  function choose(year) {
    shown = year;
    said(store.show(year));
    const loaded = refresh();
    const kept = loaded.ok ? data.years[String(year)] : null;
    open(year, kept ? fifteen(kept) : null);
  }

  refresh();
  // Storage that cannot be read holds no year: this year, nothing asked.
  const what = yearToShow(data, thisYear);
  shown = what.year;
  if (what.ask) {
    putText(el.questionText, `${thisYear}年になりました。${thisYear}年の記入をはじめますか？` +
      `${shown}年の答えも残り、「答えの年」からいつでも開けます。`);
    putText(el.start, `${thisYear}年をはじめる`);
    putText(el.keep, `${shown}年の答えを見る`);
    el.question.hidden = false;
  }
  fill();
  const kept = data.years[String(shown)];
  open(shown, fifteen(kept || []));

  on(el.list, "change", () => {
    el.question.hidden = true;
    choose(Number(el.list.value));
  });
  on(el.start, "click", () => {
    el.question.hidden = true;
    choose(thisYear);
  });
  on(el.keep, "click", () => {
    el.question.hidden = true;
    said(store.decline(thisYear));
    refresh();
  });
  function reset(year) {
    shown = year;
    refresh();
  }
  // The list read again only for a year it has as not kept: not at every
  // key press.
  function wasKept(year) {
    // Stryker disable next-line ConditionalExpression: equivalent, the list read again each time is the same list: the test only spares storage a read at every key press
    if (!data.years[String(year)]) refresh();
  }
  return { year: () => shown, refresh, choose, reset, kept: wasKept };
}
