// What a phone user meets: the 送信 note, touch targets, no empty gap, no
// pull-to-refresh during a run, the log's end kept on turning the phone, and
// words in Japanese where WebAssembly is off.
"use strict";

const atEnd = (page) => page.evaluate(() => {
  const s = document.getElementById("screen");
  return { top: s.scrollTop, client: s.clientHeight, height: s.scrollHeight,
           end: s.scrollTop + s.clientHeight >= s.scrollHeight - 2 };
});

module.exports = [
  {
    name: "phone: the 送信 note by the field, targets of at least 44 px, no gap for an empty status",
    async run(page, { helpers, expect }) {
      await helpers.open(page);
      const got = await page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect();
        const note = document.getElementById("send-note");
        const targets = Array.from(document.querySelectorAll("button, input"))
          .filter((e) => e.offsetParent !== null)
          .map((e) => ({ id: e.id, width: box(e).width, height: box(e).height }));
        return {
          note: note.textContent, noteTop: box(note).top, fieldBottom: box(document.getElementById("answer")).bottom,
          targets, status: document.getElementById("status").textContent,
          gap: box(document.getElementById("answer-form")).top - box(document.getElementById("screen")).bottom,
        };
      });
      expect(got.note.includes("送信") && got.note.includes("エンター"), `the note: ${got.note}`);
      expect(got.noteTop >= got.fieldBottom - 1 && got.noteTop - got.fieldBottom < 24,
             `the note is not by the field: ${got.noteTop} vs ${got.fieldBottom}`);
      const small = got.targets.filter((t) => t.height < 44 || t.width < 44);
      expect(got.targets.length > 0 && small.length === 0, `under 44 px: ${JSON.stringify(small)}`);
      expect(got.status === "" && got.gap <= 12, `empty status leaves ${got.gap} px`);
    },
  },
  {
    name: "phone: pulling the page down does not reload it during a run",
    sizes: [[390, 844]],
    async run(page, { helpers, expectEqual }) {
      await helpers.open(page);
      const behaviour = () => page.evaluate(() => [document.documentElement, document.body].map(
        (e) => getComputedStyle(e).overscrollBehaviorY));
      expectEqual(await behaviour(), ["none", "none"], "during a run");
      await helpers.answer(page, "T");
      await helpers.finished(page);
      expectEqual(await behaviour(), ["auto", "auto"], "after the run");
    },
  },
  {
    name: "phone: turned on its side and back, the log stays at its end",
    sizes: [[390, 844]],
    async run(page, { helpers, SAMPLE, expect, expectEqual }) {
      await helpers.open(page);
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, "exit status");
      const before = await atEnd(page);
      expect(before.end && before.height > before.client, `not at the end before: ${JSON.stringify(before)}`);
      for (const [w, h] of [[844, 390], [390, 844]]) {
        await page.setSize(w, h);
        await page.waitFor((width) => window.innerWidth === width, w);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
        const now = await atEnd(page);
        expect(now.end, `at ${w}x${h} the log is not at its end: ${JSON.stringify(now)}`);
      }
    },
  },
  {
    name: "without WebAssembly: a Japanese line that this browser cannot run the program",
    sizes: [[390, 844]],
    fresh: true,
    async run(page, { url, expect }) {
      // The test server's copy of the page that removes WebAssembly first.
      await page.goto(`${url}?no-webassembly`);
      const text = await page.waitFor(() => document.getElementById("page-status").textContent);
      expect(text.startsWith("このブラウザーでは、このプログラムを動かせません。"), `the status: ${text}`);
      expect(!/Error|不具合/.test(text), `the status blames the page: ${text}`);
      const state = await page.evaluate(() => ({
        wasm: typeof WebAssembly,
        onScreen: document.getElementById("page-status").getBoundingClientRect().bottom <= window.innerHeight,
      }));
      expect(state.wasm === "undefined" && state.onScreen, `state: ${JSON.stringify(state)}`);
    },
  },
];
