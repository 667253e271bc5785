// The answers kept on the device: the browser's own storage (localStorage),
// one entry holding each calendar year's fifteen answers as typed. Nothing
// leaves the device. Storage may be missing (a private window, a page from
// the disk in some browsers) or full; every call says whether it worked, and
// what is on the screen is never touched by a failure.
//
//   const store = openStore(storageOrNull)
//   store.load()              -> { ok, data } (data: see below) | { ok: false, reason }
//   store.save(year, answers) -> { ok: true } | { ok: false, reason }
//   store.decline(year)       -> as save: the user keeps showing an older year
//   store.saveSituation(year, key) -> as save: whom the lines bind that year
//                             (a key of your_line.js's SITUATIONS)
//   store.erase()             -> { ok: true } | { ok: false, reason }
//   yearToShow(data, thisYear) -> { year, ask }: the year whose answers to
//                                show, and whether to ask about starting thisYear
//   situationOf(data, year)   -> the situation kept for year, or null
// data: { years: { "2026": [15 strings] }, declined: [2027] }, and
// situations: { "2026": "spouse" } once one is kept
// reason: "unavailable" (no storage), "full" (the browser refused to write),
// or "unreadable" (an entry this page cannot read, left as it is).
export const STORAGE_KEY = "torubaniku-answers";

const empty = () => ({ years: {}, declined: [] });

function reasonOf(error) {
  const name = error && error.name;
  if (name === "Unreadable") return "unreadable";
  return name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" ? "full" : "unavailable";
}

function valid(data) {
  return data !== null && typeof data === "object" && data.years !== null && typeof data.years === "object" &&
    Object.values(data.years).every((a) => Array.isArray(a) && a.every((x) => typeof x === "string")) &&
    (data.situations === undefined || (data.situations !== null && typeof data.situations === "object" &&
                                       Object.values(data.situations).every((s) => typeof s === "string")));
}

export function openStore(storage) {
  const attempt = (fn) => {
    if (storage === null || storage === undefined) return { ok: false, reason: "unavailable" };
    try {
      return fn();
    } catch (error) {
      return { ok: false, reason: reasonOf(error) };
    }
  };
  const read = () => {
    const text = storage.getItem(STORAGE_KEY);
    if (text === null) return empty();
    let data = null;
    try {
      data = JSON.parse(text);
    } catch {
      data = null;
    }
    // An entry this page cannot read is left as it is, never overwritten.
    if (!valid(data)) throw Object.assign(new Error("unreadable"), { name: "Unreadable" });
    const kept = { years: data.years, declined: Array.isArray(data.declined) ? data.declined : [] };
    return data.situations === undefined ? kept : { ...kept, situations: data.situations };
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
      data.years[String(year)] = answers.slice();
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

export function yearToShow(data, thisYear) {
  const years = Object.keys(data.years).map(Number).sort((a, b) => a - b);
  if (years.includes(thisYear) || years.length === 0) return { year: thisYear, ask: false };
  const latest = years[years.length - 1];
  if (latest > thisYear) return { year: latest, ask: false };
  return { year: latest, ask: !data.declined.includes(thisYear) };
}

export function situationOf(data, year) {
  const key = data.situations?.[String(year)];
  return typeof key === "string" ? key : null;
}
