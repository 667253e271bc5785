// A slip costs one answer: after a stop, 前の答えを入れ直す sends the answers
// given again into a new run and puts the one to correct in the field; and
// an answer typed with a comma, a point, full-width digits or 円 gets a word
// under the field before it is sent, and goes unchanged on a second 送信.
"use strict";

const sjisBytes = (text) => Buffer.from(new Uint8Array([...text].map((c) => {
  // The few characters these cases type that are not ASCII.
  const pairs = { "円": [0x89, 0x7e], "８": [0x82, 0x57], "５": [0x82, 0x54], "０": [0x82, 0x4f] };
  return pairs[c] || [c.charCodeAt(0)];
}).flat()));

const field = (page) => page.evaluate(() => document.getElementById("answer").value);
const echoed = async (page, helpers) => (await helpers.screenLines(page)).filter((l) => l.answer).map((l) => l.text);

// The program's lines when it has read `answers` and waits for the next:
// the Linux build's lines for them, less its stop at the end of the input.
function linesWaiting(ctx, answers) {
  const lines = ctx.helpers.linesOf(ctx.linux(ctx.helpers.answersInput(answers)).bytes);
  ctx.expect(lines[lines.length - 2].startsWith("*ERR* IO-09 "), "the Linux run does not end at the input's end");
  return lines.slice(0, -2);
}

// Sends the answer now in the field and waits for the next read or the end.
async function send(page, helpers) {
  const before = await page.evaluate(() => window.torubaniku.reads);
  await page.click("#send");
  await helpers.waitForRead(page, before + 1);
}

const fs = require("fs");
const path = require("path");
// The answers of the README's sample session, one a line.
const SAMPLE = fs.readFileSync(path.join(__dirname, "..", "..", "..", "tests", "inputs", "sample_session.in"), "latin1")
  .split("\n").slice(0, -1);

// Each stop: the answers up to it ("^C" presses 中断), the stop's code, what
// the new run is sent before it waits, the answer it puts in the field (null:
// none, the run goes on), and the answers typed after that, the correction
// first.
const stops = [
  { name: "IO-07 at the hours (8.5), after a blank answer", code: "IO-07",
    answers: ["850", "  ", "8.5"], replayed: ["850", "  "], field: "8.5", typed: ["5", ...SAMPLE.slice(2)] },
  { name: "IO-11 at the fare (T)", code: "IO-11",
    answers: ["850", "5", "T"], replayed: ["850", "5"], field: "T", typed: SAMPLE.slice(2) },
  { name: "IO-37 at March (99999999999)", code: "IO-37",
    answers: [...SAMPLE.slice(0, 5), "99999999999"], replayed: SAMPLE.slice(0, 5), field: "99999999999",
    typed: SAMPLE.slice(5) },
  // The answers after the corrected one go in again by themselves.
  { name: "UV-05 naming A (the wage answered with a comma)", code: "UV-05",
    answers: [",", ...SAMPLE.slice(1)], replayed: [], field: ",", typed: ["850"], final: SAMPLE },
  { name: "UV-05 naming Z(3) (March's transfer below one day's pay)", code: "UV-05",
    answers: [...SAMPLE.slice(0, 5), "3000", ...SAMPLE.slice(6)], replayed: SAMPLE.slice(0, 5), field: "3000",
    typed: ["0"], final: [...SAMPLE.slice(0, 5), "0", ...SAMPLE.slice(6)] },
  { name: "KO-05 (中断 at the fare): every answer again, then on from there", code: "KO-05",
    answers: ["850", "5", "^C", "200"], replayed: ["850", "5", "200"], field: null, typed: SAMPLE.slice(3) },
];

const hints = [
  { typed: "850円", word: "「円」" },
  { typed: "1,200", word: "「,」" },
  { typed: "8.5", word: "小数点" },
  { typed: "８５０", word: "全角" },
];

module.exports = [
  {
    name: "a bad 12th transfer: UV-05 Z(12), the answers again, 3000 corrected in the field, the report exact",
    async run(page, ctx) {
      const { helpers, linux, expect, expectEqual } = ctx;
      const bad = [...SAMPLE.slice(0, 14), "3000"];
      await helpers.open(page);
      for (const a of bad) await helpers.answer(page, a);
      await helpers.finished(page);
      const stopped = await helpers.programLines(page);
      expectEqual(stopped, helpers.linesOf(linux(helpers.answersInput(bad)).bytes), "the stopped run");
      expect(stopped.some((l) => l.startsWith("*ERR* UV-05 ") && l.endsWith(": Z(12)")), "no UV-05 naming Z(12)");

      await page.click("#replay");
      await page.waitFor(() => document.getElementById("answer").value !== "");
      expectEqual(await field(page), "3000", "the answer to correct");
      expectEqual(await echoed(page, helpers), SAMPLE.slice(0, 14), "answers sent again");
      expectEqual(await helpers.programLines(page), linesWaiting(ctx, SAMPLE.slice(0, 14)), "lines before it");
      const note = await page.evaluate(() => document.getElementById("notice").textContent);
      expect(note.includes("12月") && note.includes("時給"), `the note: ${note}`);

      await page.fill("#answer", "");
      await helpers.answer(page, "100000");
      const expected = linux(helpers.answersInput(SAMPLE));
      expectEqual(await helpers.finished(page), expected.status, "exit status");
      expectEqual(await helpers.programLines(page), helpers.linesOf(expected.bytes), "the report");
      const saved = await page.download("#save");
      expect(saved.bytes.equals(expected.bytes), "the saved output differs from the Linux output");
    },
  },
  ...stops.map((s) => ({
    name: `replay after ${s.name}`,
    sizes: [[390, 844]],
    async run(page, ctx) {
      const { helpers, linux, expect, expectEqual } = ctx;
      await helpers.open(page);
      for (const a of s.answers) {
        if (a === "^C") await page.click("#interrupt");
        else await helpers.answer(page, a);
      }
      await helpers.finished(page);
      const stop = (await helpers.programLines(page)).find((l) => l.startsWith("*ERR* "));
      expect(stop && stop.startsWith(`*ERR* ${s.code} `), `stopped with ${stop}`);
      expect(await page.evaluate(() => !document.getElementById("replay").hidden), "no replay offered");

      await page.click("#replay");
      const waiting = linesWaiting(ctx, s.replayed);
      // Settled: every answer sent again, the program asking for the next.
      await page.waitFor((answers, lines) => document.querySelectorAll("#screen .answer").length === answers
                         && document.querySelectorAll("#screen .line:not(.answer)").length === lines
                         && window.torubaniku.running, s.replayed.length, waiting.length);
      if (s.field !== null) await page.waitFor(() => document.getElementById("answer").value !== "");
      expectEqual(await field(page), s.field === null ? "" : s.field, "the field");
      expectEqual(await echoed(page, helpers), s.replayed, "answers sent again");
      expectEqual(await helpers.programLines(page), waiting, "lines so far");

      await page.fill("#answer", "");
      for (const a of s.typed) await helpers.answer(page, a);
      const final = s.final || [...s.replayed, ...s.typed].filter((a) => a.trim() !== "");
      const expected = linux(helpers.answersInput(final));
      expectEqual(await helpers.finished(page), expected.status, "exit status");
      expectEqual(await helpers.programLines(page), helpers.linesOf(expected.bytes), "lines");
      const saved = await page.download("#save");
      expect(saved.bytes.equals(expected.bytes), "the saved output differs from the Linux output");
    },
  })),
  {
    name: "no replay after a normal end or the end of the input",
    sizes: [[390, 844]],
    async run(page, { helpers, SAMPLE: sample, expect }) {
      await helpers.open(page);
      await helpers.sendAll(page, sample);
      await helpers.finished(page);
      expect(await page.evaluate(() => document.getElementById("replay").hidden), "replay offered after the report");
      await helpers.restart(page);
      await helpers.answer(page, "\u001a");
      await helpers.finished(page);
      expect(await page.evaluate(() => document.getElementById("replay").hidden), "replay offered after IO-09");
    },
  },
  {
    name: "an answer with 円, a comma, a point or full-width digits: a word under the field, then sent unchanged",
    async run(page, ctx) {
      const { helpers, linux, expect, expectEqual } = ctx;
      await helpers.open(page);
      for (const h of hints) {
        await helpers.restart(page);
        await page.type("#answer", h.typed);
        await page.click("#send");
        const shown = await page.evaluate(() => {
          const hint = document.getElementById("hint");
          const box = hint.getBoundingClientRect();
          return { text: hint.textContent, below: box.top >= document.getElementById("answer").getBoundingClientRect().bottom,
                   visible: box.height > 0, onScreen: box.top >= 0 && box.bottom <= window.innerHeight + 1,
                   answers: document.querySelectorAll("#screen .answer").length };
        });
        expect(shown.text.includes(h.word) && shown.visible && shown.below && shown.onScreen,
               `${h.typed}: the word ${JSON.stringify(shown)}`);
        expectEqual(shown.answers, 0, `${h.typed}: sent at the first 送信`);
        expectEqual(await field(page), h.typed, `${h.typed}: the field`);

        await send(page, helpers);
        expectEqual(await echoed(page, helpers), [h.typed], `${h.typed}: sent`);
        const input = Buffer.concat([sjisBytes(h.typed), Buffer.from("\n")]);
        const want = helpers.linesOf(linux(input).bytes);
        const ended = await page.evaluate(() => window.torubaniku.exitStatus !== null);
        // Stopped as the Linux build, or (1,200 as read today) waiting for
        // the hours as it does.
        const got = await helpers.programLines(page);
        expectEqual(got, ended ? want : want.slice(0, got.length), `${h.typed}: lines`);
        expect(ended || want[got.length].startsWith("*ERR* IO-09 "), `${h.typed}: not where the Linux build is`);
        expectEqual(await page.evaluate(() => document.getElementById("hint").textContent), "",
                    `${h.typed}: the word after sending`);
      }
      // Corrected after the word: sent at once.
      await helpers.restart(page);
      await page.type("#answer", "850円");
      await page.click("#send");
      await page.fill("#answer", "850");
      await send(page, helpers);
      expectEqual(await echoed(page, helpers), ["850"], "the corrected answer");
      expectEqual(await helpers.programLines(page), linesWaiting(ctx, ["850"]), "lines after it");
    },
  },
];
