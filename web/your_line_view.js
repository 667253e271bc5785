// Your line on the page: the question of whom the lines bind (a select,
// #situation, written into the form by the build), and above the rest of
// the result the headline of the nearest line, its note, the blank months'
// average, the other lines of the situation and, folded, every line of the
// year (your_line.js words them).
//
//   setUpYourLine(onChange) -> { situation(), setSituation(key), show(room, compared), clear() }
//     onChange(key)         called when another situation is chosen
//     situation()           the key chosen (SITUATION_KEYS of your_line.js)
//     setSituation(key)     chooses it (a key not known: 分からない)
//     show(room, compared)  room: the program's room to each line, or null;
//                           compared: comparedYear() of the answers' year;
//                           gives yourLine()'s answer shown, or null
//     clear()               hides it all (no result)
import { SITUATION_KEYS, DEFAULT_SITUATION, yourLine, fill } from "./your_line.js";
import { kWebOtherLines, kWebEveryLine } from "./texts.js";
import { $, putText, setText, on, element } from "./dom.js";

function fillList(list, texts) {
  putText(list, "");
  for (const text of texts) list.appendChild(element("li", text));
}

export function setUpYourLine(onChange) {
  const select = $("situation");
  on(select, "change", () => onChange(select.value));
  const setSituation = (key) => {
    select.value = SITUATION_KEYS.includes(key) ? key : DEFAULT_SITUATION;
  };

  function clear() {
    $("your-line").hidden = true;
  }

  function show(room, compared) {
    $("your-line").hidden = false;
    setText("compared-year", compared.heading);
    const got = compared.held && room !== null ? yourLine(room, select.value) : null;
    setText("headline", got ? got.headline : "");
    $("headline").classList.toggle("over", Boolean(got && got.over));
    setText("headline-note", got ? got.note : "");
    setText("blank-months", got ? got.blank : "");
    setText("other-lines-title", kWebOtherLines);
    $("other-lines-title").hidden = !got || got.others.length === 0;
    fillList($("other-lines"), got ? got.others : []);
    $("every-line").hidden = !got || got.every.length === 0;
    setText("every-line-title", fill(kWebEveryLine, { year: compared.year }));
    fillList($("every-line-list"), got ? got.every : []);
    return got;
  }

  return { situation: () => select.value, setSituation, show, clear };
}
