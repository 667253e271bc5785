// The form's markup, as the build writes it into the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { labels, fieldsMarkup, situationMarkup } from "./form_markup.js";

const TEXTS = { kWebWageLabel: "時給(円)", kWebWageExample: "例 <1100>", kWebHoursLabel: "勤務時間",
                kWebFareLabel: "交通費 <片道> & \"往復\"", kWebMonthLabel: "{month}月の振込額(円)",
                kWebMonthsLegend: "空欄の月は0 & まだ分からない月", kWebDigitsNote: "半角数字で。",
                kTitleNote: "(32万円(税込)以上の月 <あり>)", kWebSituationQuestion: "あなたにあてはまるもの" };

// [id, label for, label text, enterkeyhint, described by] of each field.
// A value is one word, unquoted.
const fieldsOf = (html) => Array.from(html.matchAll(/<label for=([\w-]+)>((?:[^<]|<span class="example">[^<]*<\/span>)*)<\/label><input id=([\w-]+) [^>]*enterkeyhint=(\w+) [^>]*aria-describedby=([\w-]+)><p id=([\w-]+) class=check /g),
                                      (m) => ({ for: m[1], label: m[2], id: m[3], hint: m[4], describedBy: m[5], check: m[6] }));

test("the fifteen fields in the dialogue's order, each labelled, with its check, the last one done", () => {
  const { basics, note, months } = fieldsMarkup(TEXTS);
  const fields = [...fieldsOf(basics), ...fieldsOf(months)];
  assert.equal(fields.length, 15);
  fields.forEach((f, i) => {
    assert.equal(f.id, `a${i + 1}`);
    assert.equal(f.for, f.id);
    assert.equal(f.describedBy, `a${i + 1}-check`);
    assert.equal(f.check, f.describedBy);
    assert.equal(f.hint, i === 14 ? "done" : "next");
  });
  assert.deepEqual(fields.map((f) => f.label), ["時給(円) <span class=\"example\">例 &lt;1100&gt;</span>", "勤務時間",
                                                "交通費 &lt;片道&gt; &amp; &quot;往復&quot;",
                                                ...Array.from({ length: 12 }, (_, k) => `${k + 1}月の振込額(円)`)]);
  assert.equal(fieldsOf(basics).length, 3);
  assert.match(months, /^<legend id="months-legend">空欄の月は0 &amp; まだ分からない月<\/legend>/);
  // The console's note without its brackets, those inside it kept.
  assert.equal(note, "半角数字で。32万円(税込)以上の月 &lt;あり&gt;。");
  assert.deepEqual(labels(TEXTS)[2], "交通費 <片道> & \"往復\"");
  assert.deepEqual(labels(TEXTS)[14], "12月の振込額(円)");
  // Each field's box says whether it is a month's.
  assert.deepEqual(Array.from(`${basics}${months}`.matchAll(/<div class=("field month"|field)>/g), (m) => m[1]),
                   [...Array(3).fill("field"), ...Array(12).fill('"field month"')]);
});

test("the situation question: none without choices; else its choices in order, the first chosen", () => {
  assert.equal(situationMarkup(TEXTS, []), "");
  const html = situationMarkup(TEXTS, [{ value: "all", text: "分からない・すべての線を見る" }, { value: "a&b", text: "親などの扶養 <19〜22歳>" }]);
  assert.match(html, /<label for="situation">あなたにあてはまるもの<\/label><select id="situation">(<option [^<]*<\/option>){2}<\/select><\/div>$/);
  assert.deepEqual(Array.from(html.matchAll(/<option value="([^"]*)"( selected)?>([^<]*)<\/option>/g), (m) => [m[1], Boolean(m[2]), m[3]]),
                   [["all", true, "分からない・すべての線を見る"], ["a&amp;b", false, "親などの扶養 &lt;19〜22歳&gt;"]]);
});
