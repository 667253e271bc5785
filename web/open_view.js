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

function filledWords(read) {
  const noted = read.map((r) => `${fieldName(r.field)}の「${r.text}」`).join("、");
  return "ファイルの答えを記入しました。" + (read.length > 0 ? `${noted}は、数だけを読みました。` : "");
}

export function setUpOpenFile(el, { program, answers, fill }) {
  let waiting = null;  // the answers read, while the question is asked

  function put(list, read) {
    fill(list);
    el.note.textContent = filledWords(read);
  }

  function open(bytes) {
    el.question.hidden = true;
    waiting = null;
    const opened = openAnswersFile(program, bytes);
    if (!opened.ok) {
      el.note.textContent = opened.message;
      return;
    }
    if (answers().every(isBlank)) {
      put(opened.answers, opened.read);
      return;
    }
    waiting = opened;
    el.note.textContent = "";
    el.questionText.textContent = "記入欄には、もう答えがあります。ファイルの答えに置きかえますか？";
    el.question.hidden = false;
    el.no.focus();
  }

  async function openFile(file) {
    if (!file) return;
    try {
      open(new Uint8Array(await file.arrayBuffer()));
    } catch {
      el.note.textContent = "このファイルを読み込めませんでした。";
    }
  }

  el.picker.addEventListener("change", () => {
    const file = el.picker.files && el.picker.files[0];
    // The same file chosen again is a change again.
    openFile(file).then(() => {
      el.picker.value = "";
    });
  });
  el.drop.addEventListener("dragover", (event) => {
    if (event.dataTransfer?.types?.includes("Files")) event.preventDefault();
  });
  el.drop.addEventListener("drop", (event) => {
    const file = event.dataTransfer?.files?.[0];
    if (!file) return;
    event.preventDefault();
    openFile(file);
  });
  el.yes.addEventListener("click", () => {
    el.question.hidden = true;
    if (waiting !== null) put(waiting.answers, waiting.read);
    waiting = null;
  });
  el.no.addEventListener("click", () => {
    el.question.hidden = true;
    waiting = null;
    el.note.textContent = "ファイルは開きませんでした。記入欄の答えはそのままです。";
  });
  return { open };
}
