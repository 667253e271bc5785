// The answers a worker keeps: every year reachable from the year list, two
// tabs on one storage losing nothing, slips told at the field that holds
// them, and an answers file opened on the page.
"use strict";
const fs = require("fs");
const path = require("path");

const notepad = path.join(__dirname, "..", "..", "..", "tests", "inputs", "notepad");

const values = (page) => page.evaluate(() => Array.from(document.querySelectorAll("#answers input"), (i) => i.value));
const ready = (page) => page.waitFor(() => window.torubaniku && window.torubaniku.ready);
const listed = (page) => page.evaluate(() => Array.from(document.getElementById("year-list").options,
                                                         (o) => `${o.value}:${o.textContent}`));
const pick = (page, year) => page.evaluate((y) => {
  const list = document.getElementById("year-list");
  list.value = String(y);
  list.dispatchEvent(new Event("change"));
  return true;
}, year);

// A file handed to the page as the file picker or a drop hands it over.
const giveFile = (page, bytes, how) => page.evaluate((list, way) => {
  const data = new DataTransfer();
  data.items.add(new File([Uint8Array.from(list)], "answers.txt", { type: "text/plain" }));
  if (way === "drop") {
    document.getElementById("form-view").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true,
                                                                              cancelable: true }));
  } else {
    const picker = document.getElementById("open-picker");
    picker.files = data.files;
    picker.dispatchEvent(new Event("change"));
  }
  return true;
}, Array.from(bytes), how);

module.exports = [
  {
    name: "answers: last year's answers reopened in January; finishing them and starting this year both work, after reloads",
    sizes: [[390, 844], [320, 568]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      const thisYear = new Date().getFullYear();
      const last = thisYear - 1;
      await helpers.openForm(page);
      const december = [...SAMPLE.slice(0, 14), ""];
      await helpers.reopenWithKept(page, { years: { [last]: december }, declined: [] });
      expect(await page.evaluate(() => !document.getElementById("year-question").hidden), "no new year's question");
      expectEqual(await listed(page), [`${thisYear}:${thisYear}年をはじめる`, `${last}:${last}年の答え`], "the year list");
      // 「去年の答えを見る」, December's transfer typed, reloaded: no question,
      // and this year still in the list.
      await page.click("#keep-year");
      await page.type("#a15", SAMPLE[14]);
      await page.reload();
      await ready(page);
      expect(await page.evaluate(() => document.getElementById("year-question").hidden), "asked again");
      expectEqual(await values(page), SAMPLE, "last year's answers with December");
      expectEqual(await page.evaluate(() => document.getElementById("year-line").textContent), `${last}年の答え`, "the year");
      expectEqual(await listed(page), [`${thisYear}:${thisYear}年をはじめる`, `${last}:${last}年の答え`], "the list after a reload");
      // The result saved now carries last year: its title, name and 内訳.
      const result = await page.download("#save-result");
      const text = new TextDecoder("utf-8").decode(result.bytes);
      expect(result.bytes[0] === 0xef && text.startsWith(`トルバニク ${last}年の結果\r\n`), `the result's title: ${text.slice(0, 20)}`);
      expect(text.includes(`【内訳】\r\n内訳(${last}年分`), `the result's 内訳 is not of ${last}`);
      expectEqual(result.name, `torubaniku-result-${last}.txt`, "the result's name");
      // This year started from the list: empty, kept, shown after a reload.
      await pick(page, thisYear);
      expectEqual((await values(page)).filter((v) => v !== ""), [], "this year's fields");
      await page.type("#a1", "1100");
      await page.reload();
      await ready(page);
      expectEqual((await values(page))[0], "1100", "this year's answer after a reload");
      expectEqual(await listed(page), [`${thisYear}:${thisYear}年の答え`, `${last}:${last}年の答え`], "both years listed");
      // And last year again, whole.
      await pick(page, last);
      expectEqual(await values(page), SAMPLE, "last year reopened");
      await page.reload();
      await ready(page);
      expectEqual(await values(page), SAMPLE, "last year shown after a reload");
    },
  },
  {
    name: "answers: two tabs on one storage; each change reaches the other at once, the field being typed in is kept",
    sizes: [[390, 844]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, SAMPLE.slice(0, 3));
      // Tab B: the same page in a frame of tab A's document, on the same
      // storage (the storage event reaches every other document of it).
      await page.evaluate(() => {
        const frame = document.createElement("iframe");
        frame.id = "tab-b";
        frame.src = location.href.replace(/#.*$/, "");
        frame.style.cssText = "width:390px;height:400px";
        document.body.appendChild(frame);
        return true;
      });
      await page.waitFor(() => {
        const b = document.getElementById("tab-b").contentWindow;
        return b.torubaniku && b.torubaniku.ready;
      });
      const bValue = (id) => page.evaluate((i) => document.getElementById("tab-b").contentDocument.getElementById(i).value, id);
      const typeInB = (id, text) => page.evaluate((i, t) => {
        // Set without focus: focus in the frame would take it from tab A's
        // field, which two real tabs never do.
        const field = document.getElementById("tab-b").contentDocument.getElementById(i);
        field.value = t;
        field.dispatchEvent(new Event("input", { bubbles: true }));
        return true;
      }, id, text);
      expectEqual(await bValue("a1"), SAMPLE[0], "B opened with A's answers");
      // September typed in A reaches B at once.
      await page.type("#a12", "120000");
      await page.waitFor(() => document.getElementById("tab-b").contentDocument.getElementById("a12").value === "120000");
      // January changed in B reaches A at once.
      await typeInB("a4", "90000");
      await page.waitFor(() => document.getElementById("a4").value === "90000");
      // A types in February while B changes it: A keeps what is typed, and
      // B's answer is offered beside it.
      await page.type("#a5", "8");
      await typeInB("a5", "95000");
      const offer = await page.waitFor(() => document.querySelector(".other-tab:not([hidden]) button")?.textContent);
      expectEqual(await page.evaluate(() => document.getElementById("a5").value), "8", "the field being typed in");
      expectEqual(offer, "別のタブの答え「95000」にする", "the offer");
      await page.click(".other-tab:not([hidden]) button");
      expectEqual(await page.evaluate(() => document.getElementById("a5").value), "95000", "the offer taken");
      expectEqual(await bValue("a5"), "95000", "B keeps its answer");
      // A reloaded: nothing is lost.
      await page.reload();
      await ready(page);
      const kept = await values(page);
      expectEqual([kept[3], kept[4], kept[11]], ["90000", "95000", "120000"], "after a reload");
      expect(kept.slice(0, 3).join() === SAMPLE.slice(0, 3).join(), "the basics after a reload");
    },
  },
  {
    name: "answers: slips told at their field; a question keeps the result, marked as resting on it",
    sizes: [[390, 844], [320, 568]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, SAMPLE);
      const state = (n) => page.evaluate((i) => ({
        text: document.getElementById(`a${i}-check`).textContent, className: document.getElementById(`a${i}-check`).className,
        invalid: document.getElementById(`a${i}`).getAttribute("aria-invalid"),
        note: document.getElementById("result-note").textContent,
        report: document.getElementById("report").hidden ? 0 : document.querySelectorAll("#report .line").length,
      }), n);
      // A wage or hours that leave no day's pay: marked there, January not.
      for (const [field, typed, word] of [[1, "-1100", "時給が -1,100円"], [2, "0", "勤務時間が 0時間"], [1, "85 000", "「85000」と記入"]]) {
        await page.fill(`#a${field}`, "");
        await page.type(`#a${field}`, typed);
        const got = await state(field);
        expect(got.text.includes(word) && got.className === "check stop" && got.invalid === "true", `${typed}: ${JSON.stringify(got)}`);
        const january = await state(4);
        expect(january.text === "" && january.invalid === null, `${typed}: January marked: ${JSON.stringify(january)}`);
        await page.fill(`#a${field}`, SAMPLE[field - 1]);
      }
      // Taken by the run but asked about: the result stays, marked.
      for (const [field, typed, word] of [[3, "-320", "交通費がマイナス"], [3, "3200", "往復の交通費"], [2, "25", "24時間を超えて"],
                                          [1, "11000", "勤務時間を「1」に"]]) {
        await page.fill(`#a${field}`, "");
        await page.type(`#a${field}`, typed);
        const got = await state(field);
        expect(got.text.includes(word) && got.className === "check question" && got.invalid === null, `${typed}: ${JSON.stringify(got)}`);
        expect(got.report > 0 && got.note.includes("確かめてほしい答え"), `${typed}: the result: ${JSON.stringify(got)}`);
        await page.fill(`#a${field}`, SAMPLE[field - 1]);
      }
      // A fare of 0 is never questioned; hours with a fraction say what to type.
      await page.fill("#a3", "0");
      const free = await state(3);
      expect(free.text === "" && !free.note.includes("確かめて"), `a fare of 0: ${JSON.stringify(free)}`);
      await page.fill("#a2", "");
      await page.type("#a2", "5.5");
      const hours = await state(2);
      const pay = (Number(SAMPLE[0]) * 11) / 2;
      expect(hours.text.includes(`時給に「${pay}」、勤務時間に「1」`), `5.5 hours: ${hours.text}`);
      expect(hours.text.startsWith("勤務時間に小数は使えません。"), `5.5 hours: ${hours.text}`);
    },
  },
  {
    name: "answers: an answers file opened by picker or drop fills the form, asking first; UTF-16 is named",
    sizes: [[390, 844]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      // The page's own answers file, saved and opened again.
      await helpers.typeAnswers(page, [...SAMPLE.slice(0, 5), "", ...SAMPLE.slice(6)]);
      const saved = await page.download("#save-answers");
      await page.click("#erase");
      await page.click("#erase-yes");
      await giveFile(page, saved.bytes, "picker");
      await page.waitFor(() => document.getElementById("open-note").textContent !== "");
      expectEqual(await values(page), [...SAMPLE.slice(0, 5), "0", ...SAMPLE.slice(6)], "the saved file opened");
      expect((await helpers.formReport(page)).length > 0, "no result after opening");
      // A Notepad file dropped on a form holding answers: asked first.
      for (const name of ["utf8_bom_final.txt", "ansi_no_final.txt"]) {
        await giveFile(page, fs.readFileSync(path.join(notepad, name)), "drop");
        await page.waitFor(() => !document.getElementById("open-question").hidden);
        expectEqual((await values(page))[0], SAMPLE[0], `${name}: nothing changed before the answer`);
        await page.click("#open-yes");
        expectEqual(await values(page), ["850", "5", "200", ...Array(12).fill("100000")], name);
        await page.fill("#a1", SAMPLE[0]);
      }
      await giveFile(page, fs.readFileSync(path.join(notepad, "utf8_final.txt")), "drop");
      await page.waitFor(() => !document.getElementById("open-question").hidden);
      await page.click("#open-no");
      expectEqual((await values(page))[0], SAMPLE[0], "やめる keeps the answers");
      await giveFile(page, fs.readFileSync(path.join(notepad, "utf16le_final.txt")), "picker");
      const said = await page.waitFor(() => (document.getElementById("open-note").textContent.includes("UTF-16")
        ? document.getElementById("open-note").textContent : null));
      expect(said.includes("メモ帳の「名前を付けて保存」") && said.endsWith("UTF-16 LE"), `UTF-16: ${said}`);
      expectEqual((await values(page))[0], SAMPLE[0], "a UTF-16 file fills nothing");
    },
  },
];
