// The answers kept on the device: the browser's own storage (localStorage),
// one entry holding each calendar year's fifteen answers as typed. Nothing
// leaves the device. Storage may be missing (a private window, a page from
// the disk in some browsers) or full; every call says whether it worked, and
// what is on the screen is never touched by a failure.
//
//   const store = openStore(storageOrNull)
//   store.load()              -> { ok, data } (data: see below) | { ok: false, reason }
//   store.save(year, answers) -> { ok: true } | { ok: false, reason }
//   store.put(year, field, text) -> as save: one answer (field 0 to 14) of
//                                the year, the others as kept (another tab's
//                                answers are never written over)
//   store.decline(year)       -> as save: the user keeps showing an older year
//   store.saveSituation(year, key) -> as save: whom the lines bind that year
//                             (a key of your_line.js's SITUATIONS)
//   store.show(year)          -> as save: the year opened last, shown again
//                                at the next visit (kept with empty answers
//                                when it holds none yet: a year started)
//   store.erase()             -> { ok: true } | { ok: false, reason }
//   yearToShow(data, thisYear) -> { year, ask }: the year whose answers to
//                                show, and whether to ask about starting thisYear
//   yearList(data, thisYear)  -> [{ year, kept }]: every year kept, latest
//                                first, and thisYear (not kept: to start)
//                                where it is not; every year stays reachable
//   situationOf(data, year)   -> the situation kept for year, or null
//   fromOtherTab(event, { year, answers, typing }) -> what a storage event
//                                of another tab changes on this one: null
//                                (not ours), { erased: true }, or
//                                { answers, offers: [{ field, text }] }:
//                                the field being typed in (typing, or -1)
//                                keeps what is typed, the other's answer
//                                offered beside it
// data: { years: { "2026": [15 strings] }, declined: [2027], shown: 2026 },
// and situations: { "2026": "spouse" } once one is kept
// reason: "unavailable" (no storage), "full" (the browser refused to write),
// or "unreadable" (an entry this page cannot read, left as it is).
import { FIELDS } from "./fields.js";

export const STORAGE_KEY = "torubaniku-answers";

const empty = () => ({ years: {}, declined: [] });

function reasonOf(error) {
  const name = error && error.name;
  if (name === "Unreadable") return "unreadable";
  return name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" ? "full" : "unavailable";
}

// JSON's value of the text, or null where it is not JSON.
function parsed(text) {
  try {
    return JSON.parse(text);
  }
  // Stryker disable next-line BlockStatement: equivalent, an empty catch gives undefined, refused as null is
  catch {
    return null;
  }
}

function valid(data) {
  // Null, numbers and texts have no years.
  const years = data?.years;
  const situations = data?.situations;
  return typeof years === "object" && years !== null &&
    Object.values(years).every((a) => Array.isArray(a) && a.every((x) => typeof x === "string")) &&
    (situations === undefined || (typeof situations === "object" && situations !== null &&
                                  Object.values(situations).every((s) => typeof s === "string")));
}

// The year's answers in data, made (all empty) where it holds none.
function yearAnswers(data, year) {
  const key = String(year);
  const kept = data.years[key] || [];
  data.years[key] = Array.from({ length: Math.max(FIELDS, kept.length) }, (_, i) => kept[i] ?? "");
  return data.years[key];
}

export function openStore(storage) {
  // No storage at all (null) fails as one that refuses: unavailable.
  const attempt = (fn) => {
    try {
      return fn();
    } catch (error) {
      return { ok: false, reason: reasonOf(error) };
    }
  };
  const read = () => {
    const text = storage.getItem(STORAGE_KEY);
    if (text === null) return empty();
    const data = parsed(text);
    // An entry this page cannot read is left as it is, never overwritten.
    if (!valid(data)) throw Object.assign(new Error(), { name: "Unreadable" });
    return { years: data.years, declined: Array.isArray(data.declined) ? data.declined : [],
             ...(Number.isInteger(data.shown) ? { shown: data.shown } : {}),
             ...(data.situations === undefined ? {} : { situations: data.situations }) };
  };
  const write = (change) => attempt(() => {
    const data = read();
    change(data);
    storage.setItem(STORAGE_KEY, JSON.stringify(data));
    return { ok: true };
  });
  return {
    load: () => attempt(() => ({ ok: true, data: read() })),
    save: (year, answers) => write((data) => {
      // Stored as JSON: a copy.
      data.years[String(year)] = answers;
    }),
    put: (year, field, text) => write((data) => {
      const answers = yearAnswers(data, year);
      answers[field] = text;
    }),
    show: (year) => write((data) => {
      yearAnswers(data, year);
      data.shown = year;
    }),
    decline: (year) => write((data) => {
      if (!data.declined.includes(year)) data.declined.push(year);
    }),
    saveSituation: (year, key) => write((data) => {
      data.situations = { ...data.situations, [String(year)]: key };
    }),
    erase: () => attempt(() => {
      storage.removeItem(STORAGE_KEY);
      return { ok: true };
    }),
  };
}

// The years kept, earliest first: an object's keys that are whole numbers
// come in ascending order.
const keptYears = (data) => Object.keys(data.years).map(Number);

export function yearToShow(data, thisYear) {
  const years = keptYears(data);
  // Asked when every year kept is earlier (none kept: nothing to ask).
  const ask = years[years.length - 1] < thisYear && !data.declined.includes(thisYear);
  if (years.includes(data.shown)) return { year: data.shown, ask };
  if (years.includes(thisYear) || years.length === 0) return { year: thisYear, ask: false };
  return { year: years[years.length - 1], ask };
}

export function yearList(data, thisYear) {
  const years = keptYears(data).map((year) => ({ year, kept: true }));
  if (!years.some((y) => y.year === thisYear)) years.push({ year: thisYear, kept: false });
  return years.sort((a, b) => b.year - a.year);
}

export function fromOtherTab(event, { year, answers, typing }) {
  if (event.key !== STORAGE_KEY && event.key !== null) return null;
  if (event.newValue === null) return { erased: true };
  const data = parsed(event.newValue);
  if (!valid(data)) return null;
  const theirs = data.years[String(year)];
  if (theirs === undefined) return null;
  const offers = [];
  const merged = answers.map((mine, field) => {
    const other = theirs[field] ?? "";
    if (field !== typing) return other;
    if (other !== mine) offers.push({ field, text: other });
    return mine;
  });
  return { answers: merged, offers };
}

export function situationOf(data, year) {
  const key = data.situations?.[String(year)];
  return typeof key === "string" ? key : null;
}
