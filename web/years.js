// The answers kept on the device, per calendar year (store.js): the year
// list, which opens every year kept and starts this one (years_view.js);
// the changes of another tab, which reach this one at once (tabs_view.js);
// and 保存した答えを消す, which asks first. The script inside the page
// (kept_inline.js) has put the kept answers back already and says which year
// they are (window.torubanikuKept); this takes over from it, never writing
// over what was typed meanwhile. Storage that cannot be reached or refuses a
// write loses nothing on the screen, and the page says so.
//
//   setUpYears(form) -> { year, save, saveAll, saveSituation, showYear }
//     form: { inputs, answers(), setAnswers(list), setSituation(key), update() }
//     (form.js)
//     year()       the calendar year of the answers on the screen
//     save(field)  keeps that answer on the screen as that year's
//     saveAll()    keeps every answer on the screen (a file opened)
//     saveSituation(key)  keeps whom the lines bind, as that year's
//     showYear()   names that year above the form
import { openStore, situationOf, STORAGE_KEY } from "./store.js";
import { setUpYears as setUpYearList } from "./years_view.js";
import { followOtherTabs } from "./tabs_view.js";
import { putBack, yearLine } from "./kept.js";
import { DEFAULT_SITUATION } from "./your_line.js";
import { kWebStorageNote } from "./texts.js";
import { $, setText, onClick } from "./dom.js";

const STORAGE_WORDS = {
  unavailable: "このブラウザーでは答えを保存できません(プライベートウィンドウなど)。画面の答えは、このページを閉じるまで残ります。残すには「答えのファイルを保存」を使って下さい。",
  unreadable: "このブラウザーに前から残っている答えは、このページでは読めない形でした(別の版のページが残したものなど)。消さずにそのままにしてあるので、新しい答えは保存されません。画面の答えは、このページを閉じるまで残ります。消してよければ「保存した答えを消す」を押して下さい。",
  full: "ブラウザーの保存場所がいっぱいで、答えを保存できませんでした。画面の答えはそのままです。残すには「答えのファイルを保存」を使って下さい。",
};

// The storage of this browser, or null where even asking for it fails.
function localStorageOrNull() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function setUpYears(form) {
  const storage = localStorageOrNull();
  const store = openStore(storage);
  const thisYear = new Date().getFullYear();
  // What the script inside the page found and put back before the program
  // arrived; the fields hold that and whatever was typed since.
  // (Its library alone where it stopped before that: put back here then.)
  const handed = window.torubanikuKept;
  const kept = handed.stop ? handed : putBack(form.inputs, storage, thisYear, $("situation"));
  if (kept.stop) kept.stop();
  let started = false;

  setText("storage-note", kWebStorageNote);

  // A storage that refuses is said at the top of the form, where it is
  // seen before anything is typed, and the sentence that says the answers
  // are kept is not shown beside it.
  function storageSaid(result) {
    setText("storage-problem", result.ok ? "" : STORAGE_WORDS[result.reason]);
    $("storage-note").hidden = !result.ok;
  }
  let current = thisYear;  // the year shown, as the list last opened it
  const year = () => current;
  const showYear = () => {
    setText("year-line", yearLine(year()));
  };
  const loaded = store.load();
  if (!loaded.ok) storageSaid(loaded);
  const list = setUpYearList({ list: $("year-list"), question: $("year-question"), questionText: $("year-question-text"),
                         start: $("start-year"), keep: $("keep-year") }, {
    store, thisYear,
    said: (result) => {
      if (!result.ok) storageSaid(result);
    },
    open: (shown, answers) => {
      current = shown;
      // At first the fields already hold the year's answers, and what was
      // typed since: they are not written over.
      const first = !started;
      const putBackAlready = first && kept.year === shown;
      started = true;
      if (answers !== null && !putBackAlready) {
        form.setAnswers(answers);
        const now = store.load();
        form.setSituation((now.ok && situationOf(now.data, shown)) || DEFAULT_SITUATION);
      }
      showYear();
      // The first time, the form is not yet set up: it runs itself then.
      if (!first) form.update();
    },
  });
  // After either answer to the question, the first field.
  onClick("start-year", () => form.inputs[0].focus());
  onClick("keep-year", () => form.inputs[0].focus());

  const save = (field) => storageSaid(store.put(year(), field, form.answers()[field]));
  const saveAll = () => storageSaid(store.save(year(), form.answers()));
  const saveSituation = (key) => storageSaid(store.saveSituation(year(), key));
  // A storage event comes only where storage works.
  followOtherTabs(window, { inputs: form.inputs, year, changed: form.update,
                            said: (words) => setText("storage-status", words),
                            latest: () => storage.getItem(STORAGE_KEY) });

  onClick("erase", () => {
    $("erase-question").hidden = false;
    $("erase-no").focus();
  });
  onClick("erase-no", () => {
    $("erase-question").hidden = true;
    $("erase").focus();
  });
  onClick("erase-yes", () => {
    const result = store.erase();
    $("erase-question").hidden = true;
    if (!result.ok) {
      storageSaid(result);
      return;
    }
    list.reset(thisYear);
    current = thisYear;
    form.setAnswers([]);
    form.setSituation(DEFAULT_SITUATION);
    showYear();
    form.update();
    setText("storage-status", "保存した答えを消しました。");
    form.inputs[0].focus();
  });

  return { year, save, saveAll, saveSituation, showYear };
}
