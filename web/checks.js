// Each answer as the program would read it, told before anything runs: the
// page asks the program's own reader (program.readAnswer) and words what it
// says. Field i (from 0) is read i + 1 of the dialogue: the wage, the hours,
// the fare, then January to December.
//
//   checkAnswer(program, field, text) -> { state, value, message, suggestion }
//     state: "empty"    nothing typed (a month then counts as 0)
//            "ok"       read as the number typed (value)
//            "differs"  read as another number (value): message says which
//            "none"     no number: the wage, the hours or the fare then has
//                       no value, and the run stops where it uses it (not
//                       always: a fare not needed is never used)
//            "stop"     the run would stop here: message says why
//     suggestion: what to type instead, read as the number meant, or null
//   fieldOfStop(stop)   the field a run's stop belongs to, or -1
//   stopMessage(stop)   the words on a stop that a whole run met
import { FIELDS, isMonth, monthOf } from "./fields.js";

// A number as the page writes it in its own words.
const yen = (n) => String(n);

// The words on each kind of stop at a read, and on an answer with no number.
const STOP_WORDS = {
  "not-whole-number": "この答えは数として読めません。半角数字だけで記入して下さい(小数点や全角数字、「円」は使えません)。",
  "thousands-separator": "数を「,」で区切ることはできません。数字だけを続けて記入して下さい(例：1200)。",
  // A NUL in the first answer reads as UTF-16 text, as from a file.
  "utf16-input": "この答えには読めない文字が入っています。半角数字だけで記入して下さい。",
  "other-kind": "この答えは文字や記号で始まっています。半角数字だけで記入して下さい(例：850)。",
  "out-of-range": "数の桁が多すぎます。答えを確かめて下さい。",
  "read-failed": "この答えは読めません。半角数字だけで記入して下さい。",
  "unset-variable": "この答えには数がありません(「,」や「/」だけの答えなど)。半角数字で記入して下さい。",
  // The page's runs write into memory; these two are for a console whose
  // output is a file or a pipe.
  "write-failed": "結果を書き出せずに止まりました。",
  "close-failed": "結果を書き終えられずに止まりました。",
};
// A month's UV-05 and 中断 have words of their own (stopMessage); any other
// kind of stop needs its words above.
const WHAT = ["時給", "1日の勤務時間", "交通費(片道)"];
export const fieldName = (field) => (isMonth(field) ? `${monthOf(field)}月分の銀行振込額` : WHAT[field]);

// What the user most likely meant: full-width digits as half-width, without
// 円, commas, blanks or a decimal part. Null when nothing of that kind is in
// the text.
function meant(text) {
  const half = text.replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0)).trim();
  if (/^[0-9]{1,3}([,，][0-9]{3})+(円)?$/.test(half)) return half.replace(/[,，円]/g, "");
  const plain = half.replace(/\s*円$/, "");
  if (/^[0-9]+$/.test(plain)) return plain === text ? null : plain;
  return null;
}

export function checkAnswer(program, field, text) {
  if (text.trim() === "") return { state: "empty", value: isMonth(field) ? 0 : null, message: "", suggestion: null };
  const read = program.readAnswer(text);
  let suggestion = meant(text);
  if (suggestion !== null) {
    const again = program.readAnswer(suggestion);
    if (again.kind !== "number" || String(again.value) !== suggestion.replace(/^0+(?=\d)/, "")) suggestion = null;
  }
  const how = suggestion !== null ? `「${suggestion}」と記入して下さい。` : "";
  if (read.kind === "number") {
    const typed = text.trim();
    if (/^[+-]?[0-9]+$/.test(typed) && Number(typed) === read.value) {
      return { state: "ok", value: read.value, message: "", suggestion: null };
    }
    return {
      state: "differs", value: read.value, suggestion,
      message: `この答えは${yen(read.value)}として計算されます。` +
        (how || `${yen(read.value)}でよければ「${yen(read.value)}」と記入し直して下さい。ちがうときは、半角数字だけで1つの数を記入して下さい(例：850)。`),
    };
  }
  if (read.kind === "none") {
    // A month keeps the 0 it starts with; the wage, the hours and the fare
    // have no value then, and the run stops where it uses them.
    if (isMonth(field)) {
      return { state: "differs", value: 0, suggestion: null,
               message: "この答えには数がないので、0として計算されます。" };
    }
    return { state: "none", value: null, suggestion: null,
             message: `${STOP_WORDS["unset-variable"]}このままでは、計算でこの数を使うところで止まります。` };
  }
  return { state: "stop", value: null, suggestion, message: (STOP_WORDS[read.stop] || STOP_WORDS["read-failed"]) + how };
}

export function fieldOfStop(stop) {
  return stop && stop.read >= 1 && stop.read <= FIELDS ? stop.read - 1 : -1;
}

export function stopMessage(stop) {
  if (stop.name === "unset-element") {
    const month = monthOf(stop.read - 1);
    return `${month}月分：振込額が1日分の手取りより少ないか多すぎるので、この月の純所得を推定できません。` +
      `${month}月分の振込額を確かめて下さい(時給や1日の勤務時間の記入まちがいでも起きます)。`;
  }
  if (stop.name === "interrupt") return "中断しました。";
  return STOP_WORDS[stop.name] || "この答えで計算が止まりました。";
}
