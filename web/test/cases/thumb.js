// The form as a thumb meets it on a phone, at the text sizes a phone user
// sets: every figure of the report and the 内訳 on screen without swiping,
// the picture within one screen and true, no red flash while an amount is
// typed, the form where it was left on coming back from the console view,
// and a licence link a thumb can hit.
"use strict";
const path = require("path");
const { violations } = require("./a11y.js");

const PHONES = [[320, 568], [360, 640], [390, 844]];

// Sets the root's size, as the browser's text size setting does, and waits
// two frames (the picture is drawn again a frame after a resize).
const setRoot = (page, px) => page.evaluate((size) => {
  document.documentElement.style.fontSize = `${size}px`;
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
}, px);

// Each figure, label and line of words of the report and the 内訳 that is
// cut: outside its box or the screen, or wider than its box shows.
function clipped() {
  const out = [];
  const screen = document.documentElement.clientWidth;
  for (const [boxSel, partSel] of [["#report", ".figure, .label, .words, .stop"], ["#detail-body .table-box", ".figure, th"],
                                   ["#detail-body", ".detail-gross, .detail-lines li"]]) {
    const box = document.querySelector(boxSel);
    const frame = box.getBoundingClientRect();
    if (box.scrollWidth > box.clientWidth + 1) out.push(`${boxSel} scrolls: ${box.scrollWidth} > ${box.clientWidth}`);
    for (const part of box.querySelectorAll(partSel)) {
      for (const r of part.getClientRects()) {
        if (r.left < Math.max(0, frame.left) - 0.5 || r.right > Math.min(screen, frame.right) + 0.5) {
          out.push(`${part.textContent}: ${r.left}-${r.right} in ${frame.left}-${frame.right}`);
        }
      }
      if (part.scrollWidth > part.clientWidth + 1 && part.clientWidth > 0) out.push(`${part.textContent} cut`);
    }
  }
  return out;
}

// The picture as the engine laid it out.
function picture() {
  const svg = document.querySelector("#chart svg");
  const texts = Array.from(svg.querySelectorAll("text"), (t) => {
    const b = t.getBBox();
    return { cls: t.getAttribute("class"), text: t.textContent, x: b.x, y: b.y, w: b.width, h: b.height };
  });
  const overlaps = [];
  texts.forEach((a, i) => texts.slice(i + 1).forEach((b) => {
    const apart = a.x + a.w <= b.x + 0.5 || b.x + b.w <= a.x + 0.5 || a.y + a.h <= b.y + 0.5 || b.y + b.h <= a.y + 0.5;
    if (!apart) overlaps.push(`${a.text} / ${b.text}`);
  }));
  return {
    height: svg.getBoundingClientRect().height, screen: window.innerHeight,
    months: texts.filter((t) => t.cls === "month").map((t) => Number(t.text)),
    zeros: texts.filter((t) => t.cls === "zero").map((t) => t.text),
    zeroBoxes: svg.querySelectorAll("rect.zero").length,
    lines: Array.from(svg.querySelectorAll("path.limit"), (p) => p.getAttribute("d")),
    key: texts.filter((t) => t.cls === "key").map((t) => t.text),
    overlaps,
  };
}

// A screenshot with the element of id at the top of the screen.
async function shoot(page, id, file) {
  await page.evaluate((i) => {
    document.getElementById(i).scrollIntoView({ block: "start" });
    return true;
  }, id);
  await page.screenshot(file);
}

module.exports = [
  {
    name: "thumb: at 16, 20 and 24 px no figure of the report or the 内訳 is cut, nothing scrolls sideways; axe-core",
    sizes: PHONES,
    async run(page, { helpers, SAMPLE, width, height, engine, outDir, expect, expectEqual }) {
      await helpers.openForm(page);
      await helpers.fillAnswers(page, [...SAMPLE.slice(0, 12), "", "", ""]);
      await page.waitFor(() => !document.getElementById("detail").hidden);
      await page.evaluate(() => document.fonts.ready.then(() => true));
      for (const root of [16, 20, 24]) {
        await setRoot(page, root);
        expectEqual(await page.evaluate(clipped), [], `${width}x${height} at ${root} px: cut`);
        await helpers.expectNoSidewaysScroll(page);
      }
      // The report's own words and figures, with separators.
      const shown = await page.evaluate(() => Array.from(document.querySelectorAll("#report .line"), (e) => e.textContent));
      expect(shown.includes("4月分純所得111,650円") && shown.some((l) => /^今月までの純所得の合計は[\d,]+円です$/.test(l)),
             `the report: ${shown}`);
      expect(await page.evaluate(() => document.getElementById("report-caption").textContent.includes("コンソール版")),
             "the report is not named the console program's");
      expectEqual(await violations(page), [], "axe-core at 24 px");
      if (width === 320) await shoot(page, "result", path.join(outDir, `${engine}-thumb-report-320x568-24px.png`));
    },
  },
  {
    name: "thumb: the picture within one screen at 16 and 24 px, each line straight, months named, empty months' 0, key by words",
    sizes: PHONES,
    async run(page, { helpers, SAMPLE, width, height, engine, outDir, expect, expectEqual }) {
      await helpers.openForm(page);
      await helpers.fillAnswers(page, [...SAMPLE.slice(0, 12), "", "", ""]);
      await page.waitFor(() => document.querySelector("#chart svg") !== null);
      await page.evaluate(() => document.fonts.ready.then(() => true));
      for (const root of [16, 24]) {
        await setRoot(page, root);
        await page.waitFor((px) => document.querySelector("#chart svg").getAttribute("font-size") === String(px), root);
        const p = await page.evaluate(picture);
        const what = `${width}x${height} at ${root} px`;
        expect(p.height <= p.screen + 0.5, `${what}: the picture is ${p.height} px high`);
        const every = p.months[1] - p.months[0];
        expect(p.months[0] === 1 && every <= 3 && p.months.every((m, i) => m === 1 + i * every), `${what}: months ${p.months}`);
        expect(p.zeroBoxes === 3 && p.zeros.length >= 1 && p.zeros.every((z) => z === "0"), `${what}: zeros ${p.zeros}`);
        expect(p.lines.length > 0 && p.lines.every((d) => /^M[\d.]+ [\d.]+H[\d.]+$/.test(d)), `${what}: lines ${p.lines}`);
        expect(p.key.every((k) => !/^[)）、。]/.test(k)), `${what}: key ${p.key}`);
        expectEqual(p.overlaps, [], `${what}: texts that overlap`);
      }
      if (width === 320) await shoot(page, "chart", path.join(outDir, `${engine}-thumb-chart-320x568-24px.png`));
    },
  },
  {
    name: "thumb: typing 95000 into 12月 key by key, no red and no jump; the last result kept and marked; told after a pause",
    sizes: [[390, 844], [320, 568]],
    async run(page, { helpers, SAMPLE, expect, expectEqual }) {
      await helpers.openForm(page);
      await helpers.fillAnswers(page, [...SAMPLE.slice(0, 14), ""]);
      await page.waitFor(() => !document.getElementById("detail").hidden);
      const look = () => page.evaluate(() => ({
        invalid: document.getElementById("a15").getAttribute("aria-invalid"),
        red: document.querySelectorAll(".check.stop, #report .stop").length,
        detail: !document.getElementById("detail").hidden && document.querySelector("#chart svg") !== null,
        waiting: document.getElementById("result").classList.contains("waiting"),
        height: document.documentElement.scrollHeight,
        note: document.getElementById("result-waiting").textContent,
      }));
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
      const before = await look();
      for (const [key, waits] of [["9", true], ["5", true], ["0", true], ["0", false], ["0", false]]) {
        await page.type("#a15", key);
        const now = await look();
        const what = `after ${await page.evaluate(() => document.getElementById("a15").value)}`;
        expect(now.invalid === null && now.red === 0 && now.detail, `${what}: ${JSON.stringify(now)}`);
        expect(now.waiting === waits && (!waits || now.note.includes("まだ")), `${what}: marked ${JSON.stringify(now)}`);
        if (waits) expect(Math.abs(now.height - before.height) <= 1, `${what}: the page from ${before.height} to ${now.height} px`);
      }
      // A pause of 0.8 s, leaving the field and Enter each tell what waited.
      for (const end of ["pause", "Tab", "Enter"]) {
        await page.fill("#a15", "");
        await page.type("#a15", "95");
        if (end === "pause") await page.evaluate(() => new Promise((r) => setTimeout(() => r(true), 1000)));
        else await page.press("#a15", end);
        const told = await page.waitFor(() => document.getElementById("a15").getAttribute("aria-invalid") === "true"
          && document.getElementById("a15-check").textContent);
        expect(told.startsWith("12月分："), `${end}: ${told}`);
        expect(!(await look()).waiting, `${end}: still marked as waiting`);
      }
      const errors = await page.errors();
      expectEqual(errors, [], "page errors");
    },
  },
  {
    name: "thumb: back from the console view the form is where it was left, with no page error; the licence link 24 px high",
    sizes: PHONES,
    async run(page, { helpers, SAMPLE, width, height, expect, expectEqual }) {
      await helpers.openForm(page);
      await helpers.fillAnswers(page, SAMPLE);
      await page.waitFor(() => !document.getElementById("detail").hidden);
      for (const root of [16, 24]) {
        await setRoot(page, root);
        const link = await page.evaluate(() => document.querySelector("footer a").getBoundingClientRect().height);
        expect(link >= 24, `${width}x${height} at ${root} px: the licence link is ${link} px high`);
        const left = await page.evaluate(() => {
          document.getElementById("detail-title").scrollIntoView({ block: "start" });
          return window.scrollY;
        });
        // The buttons pressed where the page is (a driver's click first
        // scrolls the button into view, which would move the form itself).
        const press = (id) => page.evaluate((i) => {
          document.getElementById(i).click();
          return true;
        }, id);
        for (let i = 0; i < 2; ++i) {
          await press("show-console");
          await helpers.waitForRead(page, 1);
          await press("show-form");
          const back = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(
            () => setTimeout(() => r(window.scrollY), 200)))));
          expect(Math.abs(back - left) <= 2, `${width}x${height} at ${root} px: left at ${left}, back at ${back}`);
        }
      }
      expectEqual(await page.errors(), [], "page errors (a ResizeObserver loop among them)");
    },
  },
];
// For the cases that check the same on a dark device (dark.js).
module.exports.clipped = clipped;
module.exports.setRoot = setRoot;
