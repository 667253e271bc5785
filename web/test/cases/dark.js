// The page on a device set to dark (engines.js `dark`): first that it
// really is dark, so that nothing below passes on a light page; then, with
// the README's sample answered, at 320x568 and 24 px text and at 390x844 and
// 16 px, nothing of the report or the 内訳 cut and no sideways scroll, no
// light box left on the dark page, the picture's marks apart from its
// background, and axe-core (contrast among its rules) finding nothing in the
// form with the report, its 内訳 and the picture shown, and in the console
// view after the report.
"use strict";
const path = require("path");
const { violations } = require("./a11y.js");
const { clipped, setRoot } = require("./thumb.js");

// The text size of each phone here.
const ROOT = { 320: 24, 390: 16 };

// How the page is coloured now: the dark query, the body's colours and
// their relative luminance (WCAG), and every shown element whose computed
// background is light (a colour left light on a dark page; the pressed view
// button is light blue on purpose, with dark text).
function colours() {
  const rgba = (c) => (c.match(/[\d.]+/g) || []).map(Number);
  const luminance = (c) => {
    const [r, g, b] = rgba(c).slice(0, 3).map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const body = getComputedStyle(document.body);
  const light = [];
  for (const el of document.querySelectorAll("body *")) {
    if (el.closest("[hidden]") || el.getClientRects().length === 0 || el.matches('[aria-pressed="true"]')) continue;
    const bg = getComputedStyle(el).backgroundColor;
    const alpha = rgba(bg)[3];
    if ((alpha === undefined || alpha > 0.1) && luminance(bg) > 0.3) light.push(`${el.tagName.toLowerCase()}#${el.id}.${el.className.baseVal ?? el.className}: ${bg}`);
  }
  // The picture's marks and words whose colour is less than 3:1 from the
  // page's background (a line or a bar that a dark background swallows).
  const contrast = (a, b) => {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const faint = [];
  const painted = { fill: "rect, path, text", stroke: "rect, path, line" };
  for (const el of document.querySelectorAll("#chart svg *")) {
    const style = getComputedStyle(el);
    for (const paint of ["fill", "stroke"]) {
      const c = style[paint];
      if (!el.matches(painted[paint]) || !/^rgb/.test(c) || rgba(c)[3] === 0) continue;
      if (paint === "stroke" && parseFloat(style.strokeWidth) === 0) continue;
      // A path of one straight segment (a leader) encloses nothing to fill.
      if (paint === "fill" && el.tagName === "path" && (el.getAttribute("d").match(/[a-z]/gi) || []).length <= 2) continue;
      const ratio = contrast(c, body.backgroundColor);
      if (ratio < 3) faint.push(`${el.tagName}.${el.getAttribute("class")} ${paint} ${c}: ${ratio.toFixed(2)}`);
    }
  }
  return {
    dark: matchMedia("(prefers-color-scheme: dark)").matches,
    background: body.backgroundColor, text: body.color,
    backgroundLuminance: luminance(body.backgroundColor), textLuminance: luminance(body.color),
    light, faint,
  };
}

module.exports = [
  {
    name: "dark: the page is dark; at 320/24 px and 390/16 px nothing cut, no light box; axe-core in form and console view",
    sizes: [[320, 568], [390, 844]],
    dark: true,
    async run(page, { helpers, SAMPLE, width, height, engine, outDir, expect, expectEqual }) {
      const root = ROOT[width];
      const what = `${width}x${height} at ${root} px, dark`;
      await helpers.openForm(page);
      const at = await page.evaluate(colours);
      expect(at.dark && at.backgroundLuminance < 0.05 && at.textLuminance > 0.5,
             `${what}: the page is not dark: ${JSON.stringify(at)}`);
      await helpers.fillAnswers(page, SAMPLE);
      await page.waitFor(() => !document.getElementById("detail").hidden && document.querySelector("#chart svg") !== null);
      await page.evaluate(() => {
        document.getElementById("about").open = true;
        return document.fonts.ready.then(() => true);
      });
      await setRoot(page, root);
      await page.evaluate(() => {
        document.getElementById("result").scrollIntoView({ block: "start" });
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));
      });
      await page.screenshot(path.join(outDir, `${engine}-dark-result-${width}x${height}-${root}px.png`));
      expectEqual(await page.evaluate(clipped), [], `${what}: cut`);
      await helpers.expectNoSidewaysScroll(page);
      const form = await page.evaluate(colours);
      expectEqual(form.light, [], `${what}: light boxes in the form`);
      expectEqual(form.faint, [], `${what}: the picture's faint marks`);
      expectEqual(await violations(page), [], `${what}: axe-core in the form with the report, the 内訳 and the picture`);

      await page.click("#show-console");
      await helpers.waitForRead(page, 1);
      await helpers.sendAll(page, SAMPLE);
      expectEqual(await helpers.finished(page), 0, `${what}: exit status`);
      await helpers.expectNoSidewaysScroll(page);
      expectEqual((await page.evaluate(colours)).light, [], `${what}: light boxes in the console view`);
      expectEqual(await violations(page), [], `${what}: axe-core in the console view after the report`);
      await page.screenshot(path.join(outDir, `${engine}-dark-console-${width}x${height}-${root}px.png`));
      expectEqual(await page.errors(), [], `${what}: page errors`);
    },
  },
];
