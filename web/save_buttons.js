// The form's two saves (saves.js makes their bytes): 答えのファイル, the
// fifteen answers for `torubaniku < FILE`, and 結果, the answers, the report
// and the 内訳 as UTF-8 text. A save with nothing to save says so.
//
//   setUpSaves(form)
//     form.typed()   the answers as typed
//     form.answers() the answers as handed to the program (a blank one as 0)
//     form.year()    the calendar year of the answers, for the files' names
//     form.result()  { answers: [{ label, text }], report: [lines] } of the
//                    last result shown, or null
import { answersFile, resultFile, nothingToSave, saveNames } from "./saves.js";
import { $, setText, onClick, download, SHIFT_JIS_TEXT } from "./dom.js";

export function setUpSaves(form) {
  const say = (text) => {
    setText("save-note", text);
  };
  onClick("save-answers", () => {
    if (nothingToSave(form.typed())) {
      say("まだ何も記入されていないので、保存するものがありません。");
      return;
    }
    say("");
    download(answersFile(form.answers()), SHIFT_JIS_TEXT, saveNames(form.year()).answers);
  });
  onClick("save-result", () => {
    const last = form.result();
    if (last === null) {
      say("まだ結果がないので、保存するものがありません。時給、1日の勤務時間、交通費(片道)を記入すると結果が出ます。");
      return;
    }
    say("");
    const detail = $("detail").hidden ? [] : Array.from(document.querySelectorAll("#detail-body [data-line]"),
                                                        (e) => e.dataset.line);
    const names = saveNames(form.year());
    download(resultFile({ title: names.title, ...last, detail }), "text/plain;charset=utf-8", names.result);
  });
}
