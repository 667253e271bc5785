// The two saves: the exact Shift_JIS bytes of standard output, and the
// screen with the answers as UTF-8 text.
"use strict";

// The prompts after which the program reads an answer.
const isPrompt = (line) => /^《(?:時給|１日|交通費)|^ *\d+月分銀行振込額$/.test(line);

module.exports = [
  {
    name: "出力を保存 (Shift_JIS) keeps the exact bytes; 答えつきで保存 (UTF-8) the screen with each answer after its prompt",
    async run(page, { helpers, linux, SAMPLE, expect, expectEqual }) {
      const expected = linux(helpers.answersInput(SAMPLE));
      await helpers.open(page);
      for (const a of SAMPLE) await helpers.answer(page, a);
      await helpers.finished(page);

      const output = await page.download("#save");
      expectEqual(output.name, "torubaniku-output-sjis.txt", "name of the Shift_JIS file");
      expect(output.bytes.equals(expected.bytes), "the Shift_JIS file differs from the Linux output");

      const text = await page.download("#save-text");
      expectEqual(text.name, "torubaniku-answers-utf8.txt", "name of the UTF-8 file");
      const answers = [...SAMPLE];
      const want = [];
      for (const line of helpers.linesOf(expected.bytes)) {
        want.push(line);
        if (isPrompt(line)) want.push(answers.shift());
      }
      expectEqual(answers, [], "prompts found for every answer");
      const bom = Buffer.from([0xef, 0xbb, 0xbf]);
      expect(text.bytes.subarray(0, 3).equals(bom), "no byte order mark");
      expectEqual(new TextDecoder("utf-8", { fatal: true }).decode(text.bytes.subarray(3)).split("\r\n"),
                  [...want, ""], "the UTF-8 text");
    },
  },
];
