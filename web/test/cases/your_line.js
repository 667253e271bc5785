// Your line: the headline of the nearest line for the situation chosen, with
// its yen and days, above the rest of the result and following each change
// at once; and the answers always compared with their own year's lines,
// whatever the device's calendar says.
"use strict";

const setRoot = (page, px) => page.evaluate((size) => {
  document.documentElement.style.fontSize = `${size}px`;
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));
}, px);

// The README's sample in 2027: each situation's nearest line, its yen left
// and its days at 4,250 yen a day (as the console's --detail --year 2027).
const SAMPLE_2027 = [
  ["all", "130万円未満(社会保険の扶養)", "241,749", "56"],
  ["notDependant", "178万円以下(本人の所得税)", "721,750", "169"],
  ["parentYoung", "150万円未満(19-22歳の社会保険の扶養)", "441,749", "103"],
  ["parentOther", "130万円未満(社会保険の扶養)", "241,749", "56"],
  ["spouse", "130万円未満(社会保険の扶養)", "241,749", "56"],
  ["elderlyOrDisabled", "136万円以下(扶養・配偶者控除の対象)", "301,750", "71"],
];

const choose = (page, key) => page.evaluate((value) => {
  const s = document.getElementById("situation");
  s.value = value;
  s.dispatchEvent(new Event("change", { bubbles: true }));
  return true;
}, key);

module.exports = [
  {
    name: "your line: the headline names each situation's nearest line, its yen and days, above the result",
    async run(page, { helpers, url, SAMPLE, expect, expectEqual, outDir, engine, width, height }) {
      await helpers.openForm(page, `${url}?clock-2027`);
      await helpers.fillAnswers(page, SAMPLE);
      for (const root of [16, 24]) {
        await setRoot(page, root);
        for (const [key, line, left, days] of SAMPLE_2027) {
          await choose(page, key);
          const got = await page.evaluate(() => {
            const head = document.getElementById("headline");
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            return { text: head.textContent, top: box("headline").top, report: box("report").top,
                     detail: box("detail").top, right: box("headline").right, width: document.documentElement.clientWidth,
                     note: document.getElementById("headline-note").textContent };
          });
          expectEqual(got.text, `2027年、いちばん近い線は ${line}です。あと${left}円、1日4,250円なら約${days}日分です`,
                      `${key} at ${root} px`);
          expect(got.top < got.report && got.top < got.detail, `${key}: the headline is not above the result`);
          expect(got.right <= got.width + 0.5, `${key} at ${root} px: the headline is ${got.right} px wide`);
          // Every situation but 扶養に入っていない has a social-insurance line.
          expect((key !== "notDependant") === got.note.startsWith("※社会保険の線は"), `${key}: the note ${got.note}`);
        }
        await choose(page, "all");
        await page.evaluate(() => {
          // The question, the year compared and the headline under it.
          document.getElementById("situation").parentElement.scrollIntoView({ block: "start" });
          return true;
        });
        await page.screenshot(require("path").join(outDir, `${engine}-your-line-${width}x${height}-${root}px.png`));
      }
      // The situation is kept with the answers.
      await choose(page, "spouse");
      await page.reload();
      await page.waitFor(() => window.torubaniku && window.torubaniku.ready);
      expectEqual(await page.evaluate(() => document.getElementById("situation").value), "spouse", "after a reload");
    },
  },
  {
    name: "your line: the headline follows a change in the same frame as the result",
    sizes: [[390, 844]],
    async run(page, { helpers, url, SAMPLE, expect }) {
      await helpers.openForm(page, `${url}?clock-2027`);
      await helpers.fillAnswers(page, SAMPLE);
      // One input event; nothing may run between it and the reading.
      const change = (values) => page.evaluate((list) => {
        for (const [id, value] of list) {
          const field = document.getElementById(id);
          field.value = value;
          field.dispatchEvent(new Event("input", { bubbles: true }));
        }
        return { head: document.getElementById("headline").textContent, shown: !document.getElementById("your-line").hidden,
                 report: Array.from(document.querySelectorAll("#report .line"), (e) => e.textContent).join("\n") };
      }, values);
      // December 50,000 yen less: 288,499 yen (67 days) left to 130万円.
      const got = await change([["a15", "50000"]]);
      expect(got.shown && got.head === "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。あと288,499円、1日4,250円なら約67日分です",
             `the headline: ${got.head}`);
      expect(got.report.includes("12月分純所得"), "no report");
      // 120,000 yen every month, 1,377,000 gross: over 136万円, in one
      // sentence saying by how much and what it means.
      const over = await change(Array.from({ length: 12 }, (_, k) => [`a${k + 4}`, "120000"]));
      expect(over.shown && over.head === "2027年、いちばん近い線は 136万円以下(扶養・配偶者控除の対象)です。" +
             "額面の推定がこの線を17,000円超えているので、家族の扶養控除や配偶者控除の対象から外れます(配偶者なら配偶者特別控除に変わります)",
             `over: ${over.head}`);
      expect(await page.evaluate(() => document.getElementById("headline").classList.contains("over")), "not marked over");
    },
  },
  {
    name: "your line: 計算できません above a full report says the result holds",
    sizes: [[390, 844]],
    async run(page, { helpers, url, expect }) {
      await helpers.openForm(page, `${url}?clock-2027`);
      // 10,000 yen for 8 hours: the take-home table stops short, and each
      // month is within it.
      await helpers.fillAnswers(page, ["10000", "8", "0", "80000", "160000", ...Array(10).fill("0")]);
      const got = await page.evaluate(() => ({
        report: Array.from(document.querySelectorAll("#report .line"), (e) => e.textContent),
        caption: document.getElementById("report-caption").textContent,
        note: document.getElementById("result-note").textContent,
      }));
      expect(got.report.includes("計算できません"), `the report: ${got.report}`);
      expect(got.caption.startsWith("コンソール版のプログラムの結果です。"), `the caption: ${got.caption}`);
      expect(got.note.endsWith("1日分の給料が高いので推定できる振込額に上限がありますが、どの月もその範囲内なので、この結果はそのまま使えます。"),
             `the note: ${got.note}`);
    },
  },
  {
    name: "your line: 2025 answers opened in 2027 are compared with 2025's lines, on screen and in the saved result",
    sizes: [[390, 844]],
    async run(page, { helpers, url, SAMPLE, expect, expectEqual }) {
      await helpers.openForm(page, `${url}?clock-2027`);
      await helpers.reopenWithKept(page, { years: { 2025: SAMPLE }, declined: [] });
      await page.click("#keep-year");
      const got = await page.waitFor(() => {
        const title = document.querySelector("#detail-body .detail-title");
        if (!title) return null;
        return { compared: document.getElementById("compared-year").textContent, title: title.textContent,
                 head: document.getElementById("headline").textContent, year: window.torubaniku.detail.year };
      });
      expectEqual(got.compared, "2025年の答えを2025年分の線と比べています", "the heading");
      expect(got.title.startsWith("内訳(2025年分"), `the 内訳: ${got.title}`);
      expect(got.head.startsWith("2025年、"), `the headline: ${got.head}`);
      expectEqual(got.year, 2025, "the 内訳's year");
      const saved = new TextDecoder("utf-8").decode((await page.download("#save-result")).bytes);
      expect(saved.includes("内訳(2025年分") && !saved.includes("2027年分"), "the saved result is not 2025's");
    },
  },
  {
    name: "your line: a year whose lines the page does not hold says so and shows none",
    sizes: [[390, 844]],
    async run(page, { helpers, url, SAMPLE, expect }) {
      await helpers.openForm(page, `${url}?clock-2027`);
      await helpers.reopenWithKept(page, { years: { 2019: SAMPLE }, declined: [2027] });
      await page.waitFor(() => window.torubaniku.formBytes);
      const got = await page.evaluate(() => ({
        compared: document.getElementById("compared-year").textContent,
        head: document.getElementById("headline").textContent,
        lines: document.querySelectorAll("#detail-body .detail-lines li, #other-lines li").length,
      }));
      expect(got.compared.startsWith("2019年分の線は、このプログラムにはありません"), `the heading: ${got.compared}`);
      expect(got.head === "" && got.lines === 0, `lines shown for 2019: ${JSON.stringify(got)}`);
    },
  },
];
