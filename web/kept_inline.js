// The script inside the page, right after the form (make_site.py page
// bundles it and writes it there): puts the kept answers and situation
// back and names their year before the first paint, and keeps what is
// typed or chosen until the page's own script is ready, which takes over
// from window.torubanikuKept ({ year, ask, loaded, stop }, see kept.js).
// The page's script is not this one: it only reads what this one leaves.
import { putBack, keepTyping, yearLine } from "./kept.js";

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
window.torubanikuKept = {
  ...kept, stop: keepTyping(document.getElementById("answers"), fields, storage, kept.year, situation),
};
