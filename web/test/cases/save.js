// The console view's save: the exact Shift_JIS bytes of standard output, the
// console program's own format; before any answer, a word instead of a file.
"use strict";

module.exports = [
  {
    name: "出力を保存 (Shift_JIS) keeps the exact bytes; before any answer it says there is nothing to save",
    async run(page, { helpers, linux, SAMPLE, expect, expectEqual }) {
      const expected = linux(helpers.answersInput(SAMPLE));
      await helpers.open(page);
      await page.click("#save");
      const said = await page.evaluate(() => document.getElementById("notice").textContent);
      expect(said.includes("保存するものがありません"), `before any answer: ${said}`);
      await helpers.sendAll(page, SAMPLE);
      await helpers.finished(page);
      const output = await page.download("#save");
      expectEqual(output.name, "torubaniku-output-sjis.txt", "name of the Shift_JIS file");
      expect(output.bytes.equals(expected.bytes), "the Shift_JIS file differs from the Linux output");
      const words = await page.evaluate(() => document.getElementById("console-view").textContent);
      expect(words.includes("コンソール版の形式"), "the save does not say it is the console program's format");
    },
  },
];
