// What the page costs a phone: its size (asserted) and how soon the first
// prompt shows (reported, never asserted).
"use strict";
const fs = require("fs");
const path = require("path");

function siteBytes(dir) {
  return fs.readdirSync(dir, { recursive: true }).map((f) => path.join(dir, f))
    .filter((f) => fs.statSync(f).isFile()).reduce((n, f) => n + fs.statSync(f).size, 0);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The first prompt's time in `count` loads, each in a page of its own.
async function firstPrompts(count, openPage, { helpers }) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const page = await openPage();
    try {
      await helpers.open(page);
      times.push(await page.waitFor(() => window.torubaniku.firstPromptMs));
    } finally {
      await page.close();
    }
  }
  return times;
}

module.exports = [
  {
    // Everything the page loads, uncompressed: a phone on a slow line fetches
    // it all before the first prompt.
    name: "the whole site is at most 150 KB",
    engines: ["chromium"],
    sizes: [[390, 844]],
    async run(page, ctx) {
      const size = siteBytes(ctx.siteDir);
      ctx.report("siteBytes", size);
      console.log(`     site: ${size} bytes`);
      ctx.expect(size <= 150 * 1000, `the site holds ${size} bytes`);
    },
  },
];
