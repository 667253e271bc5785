// 答えのファイルを開く: an answers file chosen with the file picker, or
// dropped on the form on a desktop browser, read by the program itself
// (answers_open.js). Its fifteen answers fill the form of the year shown;
// where the fields already hold answers the page asks first.
//
//   setUpOpenFile(el, { program, answers, fill })
//     el: { picker (input type=file), drop (the form's box), note,
//           question, questionText, yes, no }
//     answers(): the answers on the screen; fill(answers): put them in
//   -> { open(bytes) }: what a file of those bytes does (for the tests)
import { openAnswersFile } from "./answers_open.js";
import { fieldName } from "./checks.js";
import { isBlank } from "./fields.js";
import { putText, on } from "./dom.js";

function filledWords(read) {
  const noted = read.map((r) => `${fieldName(r.field)}の「${r.text}」`).join("、");
  return "ファイルの答えを記入しました。" + (read.length > 0 ? `${noted}は、数だけを読みました。` : "");
}

export function setUpOpenFile(el, { program, answers, fill }) {
  let waiting = null;  // the answers read, while the question is asked

  function put(list, read) {
    fill(list);
    putText(el.note, filledWords(read));
  }

  function open(bytes) {
    el.question.hidden = true;
    waiting = null;
    const opened = openAnswersFile(program, bytes);
    if (!opened.ok) {
      putText(el.note, opened.message);
      return;
    }
    if (answers().every(isBlank)) {
      put(opened.answers, opened.read);
      return;
    }
    waiting = opened;
    putText(el.note, "");
    putText(el.questionText, "記入欄には、もう答えがあります。ファイルの答えに置きかえますか？");
    el.question.hidden = false;
    el.no.focus();
  }

  async function openFile(file) {
    if (!file) return;
    try {
      open(new Uint8Array(await file.arrayBuffer()));
    } catch {
      putText(el.note, "このファイルを読み込めませんでした。");
    }
  }

  on(el.picker, "change", () => {
    const file = el.picker.files && el.picker.files[0];
    // The same file chosen again is a change again.
    openFile(file).then(() => {
      el.picker.value = "";
    });
  });
  on(el.drop, "dragover", (event) => {
    if (event.dataTransfer?.types?.includes("Files")) event.preventDefault();
  });
  on(el.drop, "drop", (event) => {
    const file = event.dataTransfer?.files?.[0];
    if (!file) return;
    event.preventDefault();
    openFile(file);
  });
  on(el.yes, "click", () => {
    el.question.hidden = true;
    if (waiting !== null) put(waiting.answers, waiting.read);
    waiting = null;
  });
  on(el.no, "click", () => {
    el.question.hidden = true;
    waiting = null;
    putText(el.note, "ファイルは開きませんでした。記入欄の答えはそのままです。");
  });
  return { open };
}
