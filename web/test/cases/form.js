// The form: fifteen fields labelled with the dialogue's questions, the
// result as the program writes it, checks by the program's own reader, the
// answers kept on the device and the two saves, against the Linux build.
"use strict";
const fs = require("fs");
const path = require("path");

const inputs = path.join(__dirname, "..", "..", "..", "tests", "inputs");
const sjis = new TextDecoder("shift_jis");

// The input files whose lines are the fifteen answers in order, as a field
// can hold each, and why each other one is left out.
function formFiles() {
  const use = [];
  const leftOut = [];
  for (const name of fs.readdirSync(inputs).filter((f) => f.endsWith(".in")).sort()) {
    const bytes = fs.readFileSync(path.join(inputs, name));
    const lines = bytes.toString("latin1").split("\n");
    const why = !bytes.toString("latin1").endsWith("\n") ? "its last line has no line feed"
      : lines.length - 1 !== 15 ? `${lines.length - 1} lines, not 15`
        : bytes.includes(0x1a) ? "it holds 0x1A, the end of input"
          : bytes.includes(0x0d) ? "its lines end with CR LF; a field holds no CR"
            : lines.slice(0, 15).some((l) => l.trim() === "") ? "a blank line, which the program passes over"
              : lines.some((l) => l.length > 200) ? "a line too long to type"
                : null;
    if (why === null) use.push({ name, answers: lines.slice(0, 15).map((l) => sjis.decode(Buffer.from(l, "latin1"))) });
    else leftOut.push(`${name}: ${why}`);
  }
  return { use, leftOut };
}

// The first of the wage, the hours and the fare that a worker would hardly
// mean, as field 1 to 3 (0 for none): not plain digits, a wage or hours of 0
// or less, a negative fare, more than 24 hours, a fare there and back above
// the day's pay, a wage above 10,000 yen with hours over 1.
function basicAtFault(answers) {
  const plain = answers.slice(0, 3).map((a) => /^\s*[+-]?[0-9]+\s*$/.test(a));
  const [wage, hours, fare] = answers.slice(0, 3).map((a) => parseInt(a, 10));
  if (!plain[0] || wage <= 0 || (wage > 10000 && hours > 1)) return 1;
  if (!plain[1] || hours <= 0 || hours > 24) return 2;
  if (!plain[2] || fare < 0 || fare * 2 > wage * hours) return 3;
  return 0;
}

const fieldState = (page, n) => page.evaluate((i) => {
  const check = document.getElementById(`a${i}-check`);
  const box = check.getBoundingClientRect();
  return { text: check.textContent, state: check.className, invalid: document.getElementById(`a${i}`).getAttribute("aria-invalid"),
           onScreen: box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight + 1 };
}, n);

// The Linux build's report for the answers: its lines after the last
// question, December's.
function linuxReport(ctx, answers) {
  const lines = ctx.helpers.linesOf(ctx.linux(ctx.helpers.answersInput(answers)).bytes);
  const december = lines.findIndex((l) => /^ *12月分銀行振込額$/.test(l));
  return lines.slice(december + 1);
}

async function expectReportOf(page, ctx, answers, what) {
  const { expect, expectEqual, linux, helpers } = ctx;
  const want = linux(helpers.answersInput(answers));
  const bytes = await page.waitFor(() => window.torubaniku.formBytes);
  expect(Buffer.from(bytes).equals(want.bytes), `${what}: the form's run differs from the Linux output`);
  expectEqual(await helpers.formReport(page), linuxReport(ctx, answers), `${what}: the report`);
}

module.exports = [
  {
    name: "form: short labels with their units; the sample typed gives the Linux report; saves equal its bytes",
    sizes: [[390, 844], [320, 568]],
    async run(page, ctx) {
      const { helpers, linux, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      const labels = await page.evaluate(() => Array.from(document.querySelectorAll("#answers label"), (l) => l.textContent));
      expectEqual(labels, ["時給(円) 例 1100", "1日の勤務時間(時間)", "交通費・片道(円)",
                           ...Array.from({ length: 12 }, (_, k) => `${k + 1}月の振込額(円)`), "あなたにあてはまるもの"],
                  "labels");
      const note = await page.evaluate(() => document.getElementById("form-note").textContent);
      expect(note.includes("半角数字") && note.includes("32万円以上の銀行振込月があると利用できません"), `the note: ${note}`);
      const kinds = await page.evaluate(() => Array.from(document.querySelectorAll("#answers input"),
        (i) => `${i.getAttribute("inputmode")} ${i.getAttribute("enterkeyhint")}`));
      expect(kinds.every((k) => /^numeric (next|done)$/.test(k)), `fields: ${kinds}`);

      await page.click("#save-answers");
      expect((await page.evaluate(() => document.getElementById("save-note").textContent)).includes("保存するものがありません"),
             "a save with nothing to save says nothing");
      await helpers.typeAnswers(page, SAMPLE);
      await expectReportOf(page, ctx, SAMPLE, "the sample");
      const errors = await page.errors();
      expect(errors.length === 0, `page errors: ${errors}`);

      const answersFile = await page.download("#save-answers");
      expect(answersFile.bytes.equals(Buffer.from(SAMPLE.map((a) => a + "\r\n").join(""))), "the answers file");
      expect(linux(answersFile.bytes).bytes.equals(linux(helpers.answersInput(SAMPLE)).bytes),
             "the answers file does not give the console program the same run");
      const result = await page.download("#save-result");
      expect(result.bytes.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])), "no byte order mark");
      const text = new TextDecoder("utf-8", { fatal: true }).decode(result.bytes.subarray(3));
      const report = linuxReport(ctx, SAMPLE);
      expect(text.includes(report.map((l) => l + "\r\n").join("")), "the result file lacks the report");
      expect(text.includes(`時給(円)：${SAMPLE[0]}\r\n`), "the result file lacks the answers");
    },
  },
  {
    name: "form: every plain input file gives the Linux build's run, or marks the field it stops at",
    sizes: [[390, 844]],
    async run(page, ctx) {
      const { helpers, linux, expect, expectEqual } = ctx;
      const { use, leftOut } = formFiles();
      console.log(`     form files: ${use.length} used; left out: ${leftOut.join("; ")}`);
      expect(use.length >= 10, `only ${use.length} files`);
      await helpers.openForm(page);
      for (const { name, answers } of use) {
        await helpers.fillAnswers(page, answers);
        const want = linux(helpers.answersInput(answers));
        const lines = helpers.linesOf(want.bytes);
        const stopAt = lines.findIndex((l) => l.startsWith("*ERR* "));
        const marked = await page.evaluate(() => Array.from(document.querySelectorAll("#answers input"),
          (e, i) => (e.getAttribute("aria-invalid") === "true" ? i + 1 : 0)).filter(Boolean));
        // The field of the Linux run's stop: the variable a UV-05 names (A,
        // B, C, Z(K)), or the read it stopped at.
        let field = 0;
        if (stopAt >= 0) {
          const named = / ([ABC])$| Z\((\d+)\)$/.exec(lines[stopAt]);
          field = named === null ? lines.slice(0, stopAt).filter((l) => /^《[^1]|月分銀行振込額$/.test(l)).length
            : named[1] ? "ABC".indexOf(named[1]) + 1 : 3 + Number(named[2]);
          // A month the run cannot estimate because the wage, the hours or the
          // fare is not what a worker means: marked there, not at the month.
          if (named !== null && named[2]) field = basicAtFault(answers) || field;
        }
        // The first field marked is the one the run stops at (those after it
        // may be marked too: each is checked on its own).
        expectEqual(marked.slice(0, 1), field === 0 ? [] : [field], `${name}: the first field marked`);
        const ran = await page.evaluate(() => window.torubaniku.formBytes !== null);
        // Only a stop at a read keeps the form from running.
        if (ran || !/^\*ERR\* (IO-07|IO-11|IO-37) /.test(lines[stopAt] || "")) await expectReportOf(page, ctx, answers, name);
      }
    },
  },
  {
    name: "form: each kind of stop and each answer read as another number, told at its field and on screen",
    sizes: [[390, 844], [360, 640], [320, 568]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, SAMPLE);
      const table = [
        { field: 1, typed: "8.5", state: "check stop", word: "小数点" },
        { field: 1, typed: "1,200", state: "check stop", word: "「1200」と記入" },
        { field: 2, typed: "T", state: "check stop", word: "文字や記号で始まって" },
        { field: 3, typed: "850円", state: "check stop", word: "「850」と記入" },
        { field: 6, typed: "99999999999", state: "check stop", word: "桁が多すぎ" },
        { field: 1, typed: ",", state: "check stop", word: "数がありません", stops: "A" },
        { field: 2, typed: "7,5", state: "check differs", word: "7として計算" },
        { field: 1, typed: "850 900", state: "check differs", word: "850として計算" },
        // Hours read as 1 leave January below a day's pay: the hours are
        // marked, not January, and the run's stop is shown.
        { field: 2, typed: "1,20", state: "check stop", word: "1として計算", runs: true },
      ];
      for (const t of table) {
        await page.fill(`#a${t.field}`, "");
        await page.type(`#a${t.field}`, t.typed);
        const got = await fieldState(page, t.field);
        expect(got.text.includes(t.word) && got.text !== "" && got.state === t.state && got.onScreen,
               `${t.typed} at field ${t.field}: ${JSON.stringify(got)}`);
        if (t.stops) {
          // No number for the wage: the run stops with UV-05 naming A, marked
          // at the wage.
          expectEqual(got.invalid, "true", `${t.typed}: aria-invalid`);
          expect((await helpers.formReport(page)).some((l) => l.startsWith("*ERR* UV-05 ") && l.endsWith(`: ${t.stops}`)),
                 `${t.typed}: no UV-05 naming ${t.stops}`);
        } else if (t.runs) {
          expectEqual(got.invalid, "true", `${t.typed}: aria-invalid`);
          expect(got.text.endsWith("1月分から先を計算できません。"), `${t.typed}: ${got.text}`);
          expectEqual(await fieldState(page, 4).then((j) => j.invalid), null, `${t.typed}: January marked`);
          await expectReportOf(page, ctx, SAMPLE.map((a, i) => (i === t.field - 1 ? t.typed : a)), t.typed);
        } else if (t.state === "check stop") {
          expectEqual(got.invalid, "true", `${t.typed}: aria-invalid`);
          expectEqual(await helpers.formReport(page), [], `${t.typed}: a report`);
        } else {
          const answers = SAMPLE.map((a, i) => (i === t.field - 1 ? t.typed : a));
          await expectReportOf(page, ctx, answers, t.typed);
        }
        await page.fill(`#a${t.field}`, SAMPLE[t.field - 1]);
      }
      // UV-05 Z(3): March's transfer below one day's pay, marked at March
      // with its month named, the report's lines up to it as the program's.
      await page.fill("#a6", "");
      await page.type("#a6", "3000");
      // Told once the field is left (typed, 3 and 30 would each stop too).
      await page.evaluate(() => {
        document.getElementById("a6").blur();
        return true;
      });
      await page.waitFor(() => document.getElementById("a6-check").textContent.startsWith("3月分："));
      const march = await fieldState(page, 6);
      expect(march.text.startsWith("3月分：") && march.invalid === "true" && march.onScreen,
             `March: ${JSON.stringify(march)}`);
      // With the range the month can take, in yen (850 yen, 5 hours, 200 yen).
      expect(march.text.endsWith("3月分に推定できる振込額は、4,250円から128,059円までです。"), `March: ${march.text}`);
      const answers = SAMPLE.map((a, i) => (i === 5 ? "3000" : a));
      await expectReportOf(page, ctx, answers, "UV-05 Z(3)");
    },
  },
  {
    name: "form: the result appears with the wage, hours and fare; empty months count as 0 and are named",
    sizes: [[390, 844]],
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, SAMPLE.slice(0, 2));
      expectEqual(await helpers.formReport(page), [], "a report before the fare");
      await page.type("#a3", SAMPLE[2]);
      const answers = [...SAMPLE.slice(0, 3), ...Array(12).fill("0")];
      await expectReportOf(page, ctx, answers, "only the first three");
      await page.type("#a4", "100000");
      answers[3] = "100000";
      await expectReportOf(page, ctx, answers, "and January");
      const zero = await page.evaluate(() => document.getElementById("zero-months").textContent);
      expect(zero.includes("(2月、3月") && zero.includes("、12月)") && zero.includes("0として"),
             `the months taken as 0: ${zero}`);
    },
  },
  {
    name: "form: answers are kept on the device; erasing asks first; a new calendar year asks whether to start it",
    sizes: [[390, 844]],
    fresh: true,
    async run(page, ctx) {
      const { helpers, SAMPLE, expect, expectEqual } = ctx;
      await helpers.openForm(page);
      await helpers.typeAnswers(page, [...SAMPLE.slice(0, 4), "7,5"]);
      await page.reload();
      await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
      const values = () => page.evaluate(() => Array.from(document.querySelectorAll("#answers input"), (i) => i.value));
      expectEqual((await values()).slice(0, 6), [...SAMPLE.slice(0, 4), "7,5", ""], "answers after a reload");
      const note = await page.evaluate(() => document.getElementById("storage-note").textContent);
      for (const word of ["このブラウザー", "この端末", "どこにも送られません", "誰でも見られます", "消す"]) {
        expect(note.includes(word), `the sentence on storage lacks ${word}: ${note}`);
      }
      await page.click("#erase");
      expect(await page.evaluate(() => !document.getElementById("erase-question").hidden
        && document.activeElement.id === "erase-no"), "erasing does not ask first, focus on やめる");
      await page.click("#erase-no");
      expectEqual((await values())[0], SAMPLE[0], "answers after やめる");
      await page.click("#erase");
      await page.click("#erase-yes");
      expectEqual((await values()).filter((v) => v !== ""), [], "fields after erasing");
      expectEqual(await page.evaluate(() => localStorage.getItem("torubaniku-answers")), null, "storage after erasing");

      // Answers of an earlier year only: the page asks, and keeps them.
      await helpers.reopenWithKept(page, { years: { 2020: SAMPLE }, declined: [] });
      const asked = await page.evaluate(() => ({ shown: !document.getElementById("year-question").hidden,
                                                 text: document.getElementById("year-question-text").textContent,
                                                 year: document.getElementById("year-line").textContent }));
      expect(asked.shown && asked.text.includes(`${new Date().getFullYear()}年の記入をはじめますか`) && asked.year === "2020年の答え",
             `the new year's question: ${JSON.stringify(asked)}`);
      expectEqual((await values())[0], SAMPLE[0], "the old year's answers while asking");
      await page.click("#start-year");
      expectEqual((await values()).filter((v) => v !== ""), [], "a new year's fields");
      const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("torubaniku-answers")).years);
      expectEqual(kept["2020"], SAMPLE, "the old year kept");
    },
  },
  ...[["full-storage", "いっぱい"], ["no-storage", "保存できません"]].map(([variant, word]) => ({
    name: `form: storage that ${variant === "full-storage" ? "refuses to write" : "cannot be reached"} loses nothing on the screen and says so at the top`,
    sizes: [[390, 844], [320, 568]],
    // In WebKit a page of the shared session may be served by the worker
    // that an earlier case left, which would not serve this variant.
    fresh: true,
    async run(page, { helpers, url, SAMPLE, expect, expectEqual }) {
      await helpers.openForm(page, `${url}?${variant}`);
      await helpers.typeAnswers(page, SAMPLE.slice(0, 3));
      const got = await page.evaluate(() => {
        window.scrollTo(0, 0);
        const said = document.getElementById("storage-problem");
        const box = said.getBoundingClientRect();
        return {
          said: said.textContent, top: box.top, bottom: box.bottom, height: window.innerHeight,
          aboveForm: box.bottom <= document.getElementById("answers").getBoundingClientRect().top,
          keptSaid: getComputedStyle(document.getElementById("storage-note")).display !== "none",
          values: Array.from(document.querySelectorAll("#answers input"), (i) => i.value).slice(0, 3),
        };
      });
      // Said above the form, on the first screen, with what to do, and not
      // beside the sentence that says the answers are kept.
      expect(got.said.includes(word) && got.said.includes("答えのファイルを保存"), `${variant}: ${got.said}`);
      expect(got.aboveForm && got.top >= 0 && got.top < got.height, `${variant}: said at ${got.top}-${got.bottom}`);
      expect(!got.keptSaid, `${variant}: the sentence that the answers are kept is still shown`);
      expectEqual(got.values, SAMPLE.slice(0, 3), "the answers on the screen");
      expect((await helpers.formReport(page)).length > 0, "no result");
    },
  })),
];

// The 内訳 shown for the answers against the Linux build's --detail for the
// same year: the same numbers in each row and the same lines, word for word
// but for the blanks that lay the console's columns out.
async function expectDetailOf(page, ctx, answers, year) {
  const { linux, expectEqual, expect } = ctx;
  const r = require("child_process").spawnSync(ctx.linuxBinary, ["--detail", "--utf-8", "--year", String(year)],
                                               { input: ctx.helpers.answersInput(answers) });
  const out = r.stdout.toString("utf8").split("\r\n");
  const from = out.findIndex((l) => l.startsWith("〈内訳("));
  expect(from >= 0 && linux(ctx.helpers.answersInput(answers)).status === 0, "no 内訳 from the Linux build");
  const shown = await page.waitFor((y) => {
    const title = document.querySelector("#detail-body .detail-title");
    if (document.getElementById("detail").hidden || !title || !title.textContent.startsWith(`内訳(${y}年分`)) return null;
    return Array.from(document.querySelectorAll("#detail-body [data-line]"), (e) => e.dataset.line);
  }, year);
  const squeeze = (l) => l.replace(/[\s：]/g, "").replace(/^〈|〉$/g, "");
  const want = out.slice(from).filter((l) => l !== "").map(squeeze);
  expectEqual(shown.map(squeeze), want, `the 内訳 of ${year}`);
}

module.exports.push({
  name: "form: the 内訳 under the report, for the answers' own year, as the console program's --detail",
  sizes: [[390, 844], [320, 568]],
  async run(page, ctx) {
    const { helpers, url, SAMPLE, expect } = ctx;
    // A device in 2027: this year's answers against 2027's lines.
    await helpers.openForm(page, `${url}?clock-2027`);
    await helpers.typeAnswers(page, SAMPLE);
    await expectDetailOf(page, ctx, SAMPLE, 2027);
    // Answers kept for 2020, shown: against 2020's lines.
    await helpers.reopenWithKept(page, { years: { 2020: SAMPLE }, declined: [2027] });
    await expectDetailOf(page, ctx, SAMPLE, 2020);
    const result = await page.download("#save-result");
    const text = new TextDecoder("utf-8").decode(result.bytes);
    expect(text.includes("【内訳】\r\n内訳(2020年分"), "the result file lacks the 内訳");
  },
});
