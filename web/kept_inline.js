// The script inside the page, right after the form (make_site.py page
// bundles it and writes it there): puts the kept answers and situation
// back and names their year before the first paint, and keeps what is
// typed or chosen until the page's own script is ready, which takes over
// from window.torubanikuKept ({ year, ask, loaded, stop }, see kept.js).
// It hands over store.js and kept.js too (window.torubanikuKept.lib, set
// first: every export of theirs, which make_site.py bundle checks), so that
// the page's script carries no second copy of them: its bundle takes them
// from here.
import { STORAGE_KEY, openStore, yearToShow, yearList, fromOtherTab, situationOf } from "./store.js";
import { yearLine, putBack, keepTyping } from "./kept.js";

const handed = {
  lib: { STORAGE_KEY, openStore, yearToShow, yearList, fromOtherTab, situationOf, yearLine, putBack, keepTyping },
};
window.torubanikuKept = handed;
let storage = null;
try {
  storage = window.localStorage;
} catch {
  // A private window, or storage turned off: nothing was kept.
}
const fields = Array.from(document.querySelectorAll("#answers input"));
const situation = document.getElementById("situation");
const kept = putBack(fields, storage, new Date().getFullYear(), situation);
document.getElementById("year-line").textContent = yearLine(kept.year);
Object.assign(handed, kept,
              { stop: keepTyping(document.getElementById("answers"), fields, storage, kept.year, situation) });
