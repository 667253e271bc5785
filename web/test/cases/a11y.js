// The page for a keyboard and a screen reader: axe-core finds nothing, the
// log can be reached and is named, the field says which question it answers,
// Ctrl-C and 中断 say what happens next, and the end of a run leads on.
"use strict";
const axeSource = require("axe-core").source;

// axe-core's violations (all rules it runs by default, any impact) in the
// app's document now.
async function violations(page) {
  await page.evaluate((source) => {
    if (!window.axe) (0, eval)(source);
    return true;
  }, axeSource);
  return page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }).then(
    (r) => r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(" ")) }))));
}

const activeId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

module.exports = [
  {
    name: "axe-core: no violation at the start, after a stop, after the report",
    async run(page, { helpers, SAMPLE, expectEqual }) {
      await helpers.open(page);
      expectEqual(await violations(page), [], "at the start");
      await helpers.answer(page, "8.5");
      expectEqual(await helpers.finished(page), 1, "exit status");
      expectEqual(await violations(page), [], "after a stop");
      await helpers.restart(page);
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, "exit status");
      expectEqual(await violations(page), [], "after the report");
    },
  },
  {
    name: "axe-core: no violation in the form at the start, with a stop marked, with the report and its 内訳",
    async run(page, { helpers, SAMPLE, expectEqual }) {
      await helpers.openForm(page);
      expectEqual(await violations(page), [], "at the start");
      await helpers.typeAnswers(page, ["8.5"]);
      expectEqual(await violations(page), [], "with a stop at the wage");
      await helpers.fillAnswers(page, SAMPLE);
      await page.waitFor(() => !document.getElementById("detail").hidden);
      await page.evaluate(() => {
        document.getElementById("about").open = true;
        return true;
      });
      expectEqual(await violations(page), [], "with the report and the 内訳");
      await page.fill("#a6", "3000");
      expectEqual(await violations(page), [], "with March's UV-05");
    },
  },
  {
    name: "the log: a named log, reached by the keyboard; the field described by its question",
    async run(page, { helpers, expect, expectEqual }) {
      await helpers.open(page);
      const log = await page.evaluate(() => {
        const s = document.getElementById("screen");
        return { role: s.getAttribute("role"), name: s.getAttribute("aria-label"), tabIndex: s.tabIndex };
      });
      expectEqual(log.role, "log", "role");
      expect(log.name && log.name.length > 0, "the log has no name");
      // Shift-Tab from the field goes back to the log.
      await page.press("#answer", "Shift+Tab");
      expectEqual(await activeId(page), "screen", "focus after Shift-Tab from the field");
      const question = () => page.evaluate(() => {
        const ids = (document.getElementById("answer").getAttribute("aria-describedby") || "").split(" ");
        return ids.map((id) => document.getElementById(id)).filter(Boolean).map((e) => e.textContent);
      });
      const lines = await helpers.programLines(page);
      expectEqual(await question(page), [lines[lines.length - 1]], "the field's description at the wage");
      await helpers.answer(page, "850");
      const later = await helpers.programLines(page);
      expectEqual(await question(page), [later[later.length - 1]], "the field's description at the hours");
      expect(later[later.length - 1] !== lines[lines.length - 1], "the question did not change");
    },
  },
  {
    name: "Ctrl-C in the field acts as 中断: a visible line says when it stops, never in the log or the file",
    async run(page, { helpers, linux, expect, expectEqual }) {
      await helpers.open(page);
      await page.press("#answer", "Control+c");
      const status = await page.evaluate(() => {
        const s = document.getElementById("status");
        return { text: s.textContent, height: s.getBoundingClientRect().height };
      });
      expect(status.text.includes("次の答え") && status.height > 0, `no visible line: ${JSON.stringify(status)}`);
      await helpers.answer(page, "850");
      expectEqual(await helpers.finished(page), 130, "exit status");
      const lines = await helpers.programLines(page);
      const start = helpers.linesOf(linux("850\n").bytes).slice(0, 3);
      expectEqual(lines.slice(0, 3), start, "lines before the stop");
      expect(lines[3].startsWith("*ERR* KO-05 "), `not the KO-05 diagnostic: ${lines[3]}`);
      const screen = (await helpers.screenLines(page)).map((l) => l.text).join("\n");
      expect(!screen.includes(status.text), "the line is in the log");
      const saved = await page.download("#save");
      expect(!new TextDecoder("shift_jis").decode(saved.bytes).includes(status.text), "the line is in the file");
      expect(!(await page.evaluate(() => document.getElementById("status").textContent)).includes("次の答え"),
             "the line stays after the run has ended");
    },
  },
  {
    name: "when a run ends, focus is never on a control that throws answers away: 前の答えを入れ直す after a stop, the log after the report",
    sizes: [[390, 844]],
    async run(page, { helpers, SAMPLE, expect, expectEqual }) {
      await helpers.open(page);
      await helpers.answer(page, "850");
      await helpers.answer(page, "T");
      expectEqual(await helpers.finished(page), 1, "exit status");
      expectEqual(await activeId(page), "replay", "focus after a stop");
      // はじめから asks before it throws the answers away, its focus on やめる.
      await page.click("#restart");
      expectEqual(await activeId(page), "restart-no", "focus on the question");
      await page.press("#restart-no", "Enter");
      expectEqual((await helpers.screenLines(page)).filter((l) => l.answer).length, 2, "answers kept");
      await helpers.restart(page);
      expectEqual(await activeId(page), "answer", "focus in a new run");
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, "exit status");
      expectEqual(await activeId(page), "screen", "focus after the report");
      expect(await page.evaluate(() => document.getElementById("replay").hidden), "replay offered after the report");
    },
  },
  {
    name: "the log follows the user's text size and stays aligned",
    sizes: [[390, 844], [1280, 800]],
    async run(page, { helpers, SAMPLE, width, expect, expectEqual }) {
      await helpers.open(page);
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, "exit status");
      await page.evaluate(() => document.fonts.ready.then(() => true));
      const sizes = [];
      // The root's size is what the browser's text size setting changes.
      for (const root of [16, 20, 24]) {
        const size = await page.evaluate((px) => {
          document.documentElement.style.fontSize = `${px}px`;
          return parseFloat(getComputedStyle(document.getElementById("screen")).fontSize);
        }, root);
        sizes.push(size);
        if (width >= 1280) expectEqual(size, root, `the log's size at a root of ${root}px`);
        await helpers.expectNoSidewaysScroll(page);
        const ends = await helpers.numberFieldEnds(page);
        const xs = ends.map((e) => e.right);
        expect(ends.length === 14 && ends.every((e) => e.rows === 1), `wrapped at ${root}px: ${JSON.stringify(ends)}`);
        expect(Math.max(...xs) - Math.min(...xs) < 0.5, `not aligned at ${root}px: ${JSON.stringify(ends)}`);
      }
      expect(sizes.every((s) => s >= 12), `too small: ${sizes}`);
    },
  },
];
// For the other cases that ask axe-core (chart.js).
module.exports.violations = violations;
