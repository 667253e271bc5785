// The dialogue in the page: what it shows, saves and stops with, against the
// Linux build for the same answers.
"use strict";

const sjis = new TextDecoder("shift_jis");

const stops = [
  { name: "8.5 as the wage: IO-07 with its traceback, status 1", answers: ["8.5"], code: "IO-07", status: 1 },
  { name: "８５０ typed anyway: IO-07 as at a console", answers: ["８５０"], code: "IO-07", status: 1,
    input: Buffer.from([0x82, 0x57, 0x82, 0x54, 0x82, 0x4f, 0x0a]) },
];

const endOfInput = [["U+001A alone", "\u001a"], ["850 then U+001A", "850\u001a"], ["U+001A then 850", "\u001a850"]];

module.exports = [
  {
    name: "page: Japanese, numeric input, the line it estimates against",
    async run(page, { helpers, expect, expectEqual }) {
      await helpers.open(page);
      const got = await page.evaluate(() => ({
        lang: document.documentElement.getAttribute("lang"),
        inputmode: document.getElementById("answer").getAttribute("inputmode"),
        body: document.body.textContent,
        buttons: Array.from(document.querySelectorAll("button"), (b) => b.textContent),
      }));
      expectEqual(got.lang, "ja", "lang");
      expectEqual(got.inputmode, "numeric", "inputmode");
      // 103万円 named as what it is: the line through 2024, which the
      // program's report compares with.
      expect(got.body.includes("2024年分までの線である103万円"), "no word of the 1,030,000 yen line");
      for (const label of ["送信", "中断 (Ctrl-C)", "はじめから", "出力を保存 (Shift_JIS)", "答えのファイルを保存", "結果を保存"]) {
        expect(got.buttons.filter((b) => b === label).length === 1, `no button ${label}: ${got.buttons}`);
      }
    },
  },
  {
    name: "the README's sample dialogue: the Linux output, status 0, saved as its exact bytes",
    async run(page, { helpers, linux, SAMPLE, expect, expectEqual }) {
      const { linesOf } = helpers;
      const expected = linux(helpers.answersInput(SAMPLE));
      await helpers.open(page);
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), expected.status, "exit status");
      expectEqual(await helpers.programLines(page), linesOf(expected.bytes), "lines");
      // Each answer right after its prompt: the wage prompt is the third
      // line, January's the ninth, after the fare and three notes.
      const lines = await helpers.screenLines(page);
      const echoed = lines.map((l, i) => (l.answer ? [lines[i - 1].text, l.text] : null)).filter(Boolean);
      const want = linesOf(expected.bytes);
      expectEqual(echoed[0], [want[2], "850"], "the wage after its prompt");
      expectEqual(echoed[3], [want[8], "100000"], "January after its prompt");
      expectEqual(echoed.length, SAMPLE.length, "answers echoed");
      expect((await page.evaluate(() => document.getElementById("status").textContent)).includes("0"),
             "status not shown");
      const errors = await page.errors();
      expect(errors.length === 0, `page errors: ${errors}`);

      const saved = await page.download("#save");
      expect(saved.bytes.equals(expected.bytes),
             `saved ${saved.bytes.length} bytes, Linux wrote ${expected.bytes.length}; differ`);

      // Typed text becomes code page 932 bytes: the program's own output
      // decoded and encoded again gives its bytes.
      const again = await page.evaluate((text) => window.torubaniku.encodeShiftJis(text), sjis.decode(expected.bytes));
      expect(Buffer.from(again).equals(expected.bytes), "round trip of the output differs");
      const cases = [["８５０", [0x82, 0x57, 0x82, 0x54, 0x82, 0x4f]], ["ｱ", [0xb1]], ["é€", [0x3f, 0x3f]],
                     ["≒", [0x81, 0xe0]], ["ⅰ", [0xfa, 0x40]], ["\u001a", [0x1a]], ["😀", [0x3f]]];
      for (const [text, bytes] of cases) {
        expectEqual(await page.evaluate((t) => window.torubaniku.encodeShiftJis(t), text), bytes, `bytes of ${text}`);
      }
    },
  },
  ...stops.map((s) => ({
    name: s.name,
    async run(page, { helpers, linux, expect, expectEqual }) {
      const expected = linux(s.input || helpers.answersInput(s.answers));
      await helpers.open(page);
      for (const a of s.answers) await helpers.answer(page, a);
      expectEqual(await helpers.finished(page), s.status, "exit status");
      expectEqual(expected.status, s.status, "Linux exit status");
      const lines = await helpers.programLines(page);
      expectEqual(lines, helpers.linesOf(expected.bytes), "lines");
      const err = lines.findIndex((l) => l.startsWith(`*ERR* ${s.code} `));
      expect(err >= 0 && err + 2 === lines.length && lines[err + 1].startsWith("  in "),
             "no diagnostic with one traceback line at the end");
    },
  })),
  {
    name: "中断, then an answer: the read completes, then KO-05 and status 130",
    async run(page, { helpers, linux, expect, expectEqual }) {
      const { linesOf } = helpers;
      await helpers.open(page);
      await page.click("#interrupt");
      expect((await helpers.programLines(page)).every((l) => !l.startsWith("*ERR*")), "stopped before the answer");
      await helpers.answer(page, "850");
      expectEqual(await helpers.finished(page), 130, "exit status");
      const lines = await helpers.programLines(page);
      // Up to the wage prompt as the Linux build, then the stop at the read
      // of the wage: its traceback line is the one of a bad wage.
      const start = linesOf(linux("850\n").bytes).slice(0, 3);
      const badWage = linesOf(linux("8.5\n").bytes);
      expectEqual(lines.length, 5, "line count");
      expectEqual(lines.slice(0, 3), start, "lines before the stop");
      expect(lines[3].startsWith("*ERR* KO-05 "), `not the KO-05 diagnostic: ${lines[3]}`);
      expectEqual(lines[4], badWage[badWage.length - 1], "traceback");
    },
  },
  {
    name: "中断, then a bad answer: only the answer's own stop, as at the console",
    async run(page, { helpers, linux, expectEqual }) {
      await helpers.open(page);
      await page.click("#interrupt");
      await helpers.answer(page, "8.5");
      expectEqual(await helpers.finished(page), 1, "exit status");
      expectEqual(await helpers.programLines(page), helpers.linesOf(linux("8.5\n").bytes), "lines");
    },
  },
  {
    name: "a line longer than one read (70,000 blanks, then 850) is cut and passed over",
    sizes: [[390, 844]],
    async run(page, { helpers, linux, expectEqual }) {
      const long = " ".repeat(70000) + "850";
      await helpers.open(page);
      await helpers.answer(page, long);
      await helpers.answer(page, "850");
      // Now waiting for the hours: the Linux build's lines up to that prompt.
      await page.waitFor((n) => document.querySelectorAll("#screen .line:not(.answer)").length >= n, 4);
      const expected = helpers.linesOf(linux(long + "\n850\n").bytes);
      expectEqual(await helpers.programLines(page), expected.slice(0, 4), "lines");
    },
  },
  ...endOfInput.map(([name, typed]) => ({
    name: `an answer holding 0x1A ends the input (${name}): IO-09 end of file, status 1`,
    sizes: [[390, 844]],
    async run(page, { helpers, linux, expect, expectEqual }) {
      await helpers.open(page);
      await helpers.answer(page, typed);
      expectEqual(await helpers.finished(page), 1, "exit status");
      // As the Linux build at the end of its input, before the wage.
      const lines = await helpers.programLines(page);
      expectEqual(lines, helpers.linesOf(linux("").bytes), "lines");
      expect(lines[lines.length - 2].startsWith("*ERR* IO-09 "), "not the IO-09 diagnostic");
    },
  })),
  {
    name: "start again: a new run from the title, the old one and its 中断 gone",
    async run(page, { helpers, linux, SAMPLE, expectEqual }) {
      const { linesOf } = helpers;
      await helpers.open(page);
      await helpers.answer(page, "850");
      // A pending interrupt of the old run must not reach the new one.
      await page.click("#interrupt");
      await helpers.restart(page);
      expectEqual(await helpers.programLines(page), linesOf(linux("").bytes).slice(0, 3), "a fresh start");
      expectEqual((await helpers.screenLines(page)).length, 3, "screen cleared");
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, "exit status");
      expectEqual(await helpers.programLines(page), linesOf(linux(helpers.answersInput(SAMPLE)).bytes),
                  "second run");
    },
  },
];
