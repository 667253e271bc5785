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
//
//   checkAnswers(program, texts) -> the fifteen checks, each as above with
//     question: null, or the words asking about a value the run takes but a
//               worker would hardly mean (a wage or hours of 0 or less, a
//               negative fare, more than 24 hours, a fare there and back
//               above the day's pay, a day's pay as the wage with hours
//               over 1); the run goes on, and its result rests on it
//   faultOfStop(stop, checks) -> { field, message }: the field to mark for a
//     run's stop, the one at fault (a month's transfer cannot be estimated
//     when the wage or the hours make no day's pay), and what to say there
//   restingOn(checks)   the names of the fields whose question is open

import { encodeShiftJis } from "./sjis.js";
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
const halfWidth = (text) => text.replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0));
const SPACED_THOUSANDS = /^[0-9]{1,3}([ \u3000][0-9]{3})+$/;

function meant(text) {
  const half = halfWidth(text).trim();
  if (/^[0-9]{1,3}([,，][0-9]{3})+(円)?$/.test(half)) return half.replace(/[,，円]/g, "");
  // Thousands set apart by blanks (85 000): the reader takes the first group.
  if (SPACED_THOUSANDS.test(half)) return half.replace(/[ \u3000]/g, "");
  const plain = half.replace(/\s*円$/, "");
  // Digits alone as typed come back too: the caller offers them only where
  // the reader takes them as they are, which it then does not need.
  // Digits and nothing else: the first run of digits is all there is.
  return plain !== "" && plain.replace(/[0-9]+/, "") === "" ? plain : null;
}

// The reader keeps the first 256 bytes of a line (console/reader.h,
// kLineLimit) and drops the rest unread.
const LINE_LIMIT = 256;
const LONG = `この答えは長すぎるので、はじめの${LINE_LIMIT}字(半角)だけが読まれます。`;

// A long run of digits (300 zeros, then 850) as the number it is. Any
// other text stays as long as it is, which the reader never reads back as
// itself.
const shortened = (text) => halfWidth(text).trim().replace(/^0+(?=\d)/, "");

export function checkAnswer(program, field, text) {
  const c = checkShort(program, field, text);
  // Past the reader's limit only what it drops can make a difference.
  if (c.state === "ok" || encodeShiftJis(text).length <= LINE_LIMIT) return c;
  const plain = shortened(text);
  // A reading that is not a number has no value, never the same as plain.
  if (String(program.readAnswer(plain).value) !== plain) return { ...c, message: LONG + c.message };
  const used = c.state === "stop" ? "このままでは読めません。" : `この答えは${yen(c.value)}として計算されます。`;
  return { ...c, suggestion: plain, message: `${LONG}${used}「${plain}」と記入して下さい。` };
}

function checkShort(program, field, text) {
  if (text.trim() === "") return { state: "empty", value: isMonth(field) ? 0 : null, message: "", suggestion: null };
  const read = program.readAnswer(text);
  let suggestion = meant(text);
  if (suggestion !== null) {
    const again = program.readAnswer(suggestion);
    // A reading that is not a number has no value, never a number's digits.
    if (String(again.value) !== suggestion.replace(/^0+(?=\d)/, "")) suggestion = null;
  }
  const how = suggestion !== null ? `「${suggestion}」と記入して下さい。` : "";
  if (read.kind === "number") {
    // Read as typed: Number() takes a signed number between blanks and
    // nothing else, but for forms the reader stops at (8.5, 1e3, 0x1), which
    // never come here.
    if (Number(text) === read.value) {
      return { state: "ok", value: read.value, message: "", suggestion: null };
    }
    const spaced = suggestion !== null && SPACED_THOUSANDS.test(halfWidth(text).trim());
    return {
      state: "differs", value: read.value, suggestion,
      message: `この答えは${yen(read.value)}として計算されます。` +
        (spaced ? `${suggestion}のつもりなら「${suggestion}」と記入して下さい(数の中に空白は入れられません)。` +
                  `${yen(read.value)}でよければ「${yen(read.value)}」と記入し直して下さい。` : "") +
        (spaced ? "" : how || `${yen(read.value)}でよければ「${yen(read.value)}」と記入し直して下さい。ちがうときは、半角数字だけで1つの数を記入して下さい(例：850)。`),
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

// A number as the page writes it in its own sentences: 1,100.
const figure = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ",");

// The question on a value the run takes as it is but a worker would hardly
// mean, from the values read for the wage, the hours and the fare (null
// where a field has none: a comparison with null is false, but for null <= 0,
// so those ask for a number first).
function questionOf(field, [wage, hours, fare]) {
  if (field === 0) {
    if (wage === null) return null;
    if (wage <= 0) return `時給が ${figure(wage)}円になっています。これでよいですか？0円以下の時給では、1日分の給料がありません。`;
    if (wage > 10000 && hours > 1) {
      return `時給が ${figure(wage)}円で、勤務時間が1日 ${figure(hours)}時間です。これでよいですか？` +
        "1日分の給料を時給に記入したときは、勤務時間を「1」にして下さい。";
    }
    return null;
  }
  if (field === 1) {
    if (hours === null) return null;
    if (hours <= 0) return `1日の勤務時間が ${figure(hours)}時間になっています。これでよいですか？0時間以下では、1日分の給料がありません。`;
    if (hours > 24) return `1日の勤務時間が ${figure(hours)}時間で、1日の24時間を超えています。これでよいですか？`;
    return null;
  }
  if (fare < 0) return `交通費がマイナス(${figure(fare)}円)になっています。これでよいですか？交通費がないときは「0」と記入して下さい。`;
  if (wage > 0 && hours > 0 && fare * 2 > wage * hours) {
    return `往復の交通費(${figure(fare * 2)}円)が、1日分の給料(${figure(wage * hours)}円)より多くなっています。` +
      "これでよいですか？交通費は片道の額を記入して下さい。";
  }
  return null;
}

// Hours with a fraction (5.5) cannot be typed: the day's pay goes in as the
// wage, and 1 as the hours.
function hoursAdvice(text, wage) {
  const hours = /^([0-9]+)[.．]([0-9]+)$/.exec(halfWidth(text).trim());
  if (hours === null) return null;
  const general = "勤務時間に小数は使えません。1日分の給料を時給に、「1」を勤務時間に記入して下さい。";
  if (!(wage > 0)) return general;
  // The day's pay in whole yen, worked out in tenths of hours and so on
  // without floating point.
  const scale = 10 ** hours[2].length;
  const tenths = Number(hours[1]) * scale + Number(hours[2]);
  if ((wage * tenths) % scale !== 0) return general;
  const pay = (wage * tenths) / scale;
  return `${general}時給 ${figure(wage)}円で ${hours[1]}.${hours[2]}時間なら、時給に「${pay}」、勤務時間に「1」です。`;
}

export function checkAnswers(program, texts) {
  const checks = texts.map((text, field) => checkAnswer(program, field, text));
  // The values read, the basics first (null for one with none: empty, a
  // stop, no number).
  const basics = checks.map((c) => c.value);
  return checks.map((c, field) => {
    // Hours with a fraction are always a stop of the reader.
    const advice = field === 1 ? hoursAdvice(texts[field], basics[0]) : null;
    if (advice !== null) return { ...c, message: advice, question: null };
    return { ...c, question: isMonth(field) ? null : questionOf(field, basics) };
  });
}

export function restingOn(checks) {
  return checks.flatMap((c, field) => (c.question ? [fieldName(field)] : []));
}

export function faultOfStop(stop, checks) {
  if (!stop) return { field: -1, message: "" };
  const field = fieldOfStop(stop);
  const message = stopMessage(stop);
  // A month cannot be estimated when the day's pay is not what was meant:
  // the wage or the hours (their question, or a number read otherwise) are
  // at fault, not the month.
  if (stop.name === "unset-element") {
    const basic = [0, 1, 2].find((f) => checks[f] && (checks[f].question || checks[f].state === "differs"));
    if (basic !== undefined) {
      const why = checks[basic].question || checks[basic].message;
      return { field: basic, message: `${why}このままでは${monthOf(field)}月分から先を計算できません。` };
    }
  }
  return { field, message };
}
