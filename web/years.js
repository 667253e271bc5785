// The answers kept on the device, per calendar year (store.js): this year's
// answers, or the latest kept; on the first visit in a later year, the
// question whether to start it; and 保存した答えを消す, which asks first.
// The script inside the page (kept_inline.js) has put the kept answers and
// situation back already and says which year they are
// (window.torubanikuKept); this takes over from it.
// Storage that cannot be reached or refuses a write loses nothing on the
// screen, and the page says so.
//
//   setUpYears(form) -> { year, save, saveSituation, showYear }
//     form: { inputs, answers(), setAnswers(list), setSituation(key), update() }
//     (form.js)
//     year()      the calendar year of the answers on the screen
//     save()      keeps the answers on the screen as that year's
//     saveSituation(key)  keeps whom the lines bind, as that year's
//     showYear()  names that year above the form
import { openStore } from "./store.js";
import { putBack, yearLine } from "./kept.js";
import { DEFAULT_SITUATION } from "./your_line.js";
import { kWebStorageNote } from "./texts.js";
import { $ } from "./dom.js";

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
  const store = openStore(localStorageOrNull());
  const thisYear = new Date().getFullYear();
  // What the script inside the page found and put back before the program
  // arrived; the fields hold that and whatever was typed since.
  const kept = window.torubanikuKept || putBack(form.inputs, localStorageOrNull(), thisYear, $("situation"));
  if (kept.stop) kept.stop();
  let year = kept.year;

  $("storage-note").textContent = kWebStorageNote;

  const showYear = () => {
    $("year-line").textContent = yearLine(year);
  };
  // A storage that refuses is said at the top of the form, where it is
  // seen before anything is typed, and the sentence that says the answers
  // are kept is not shown beside it.
  function storageSaid(result) {
    $("storage-problem").textContent = result.ok ? "" : STORAGE_WORDS[result.reason];
    $("storage-note").hidden = !result.ok;
  }
  function save() {
    storageSaid(store.save(year, form.answers()));
  }
  function saveSituation(key) {
    storageSaid(store.saveSituation(year, key));
  }

  const loaded = kept.loaded;
  if (loaded.ok) {
    if (kept.ask) {
      $("year-question-text").textContent = `${thisYear}年になりました。${thisYear}年の記入をはじめますか？${year}年の答えは、消すまで残ります。`;
      $("start-year").textContent = `${thisYear}年をはじめる`;
      $("keep-year").textContent = `${year}年の答えを見る`;
      $("year-question").hidden = false;
    }
  } else {
    storageSaid(loaded);
  }
  $("start-year").addEventListener("click", () => {
    year = thisYear;
    form.setAnswers([]);
    $("year-question").hidden = true;
    showYear();
    form.update();
    save();
    form.inputs[0].focus();
  });
  $("keep-year").addEventListener("click", () => {
    storageSaid(store.decline(thisYear));
    $("year-question").hidden = true;
    form.inputs[0].focus();
  });

  $("erase").addEventListener("click", () => {
    $("erase-question").hidden = false;
    $("erase-no").focus();
  });
  $("erase-no").addEventListener("click", () => {
    $("erase-question").hidden = true;
    $("erase").focus();
  });
  $("erase-yes").addEventListener("click", () => {
    const result = store.erase();
    $("erase-question").hidden = true;
    if (!result.ok) {
      storageSaid(result);
      return;
    }
    year = thisYear;
    form.setAnswers([]);
    form.setSituation(DEFAULT_SITUATION);
    showYear();
    form.update();
    $("storage-status").textContent = "保存した答えを消しました。";
    form.inputs[0].focus();
  });

  return { year: () => year, save, saveSituation, showYear };
}
