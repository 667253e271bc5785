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

// The first prompt's time (ms from the start of the page's load) in `count`
// loads, each in a fresh page; `prepare` readies a page before its load.
async function firstPrompts(count, ctx, prepare) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const page = await ctx.newPage();
    try {
      if (prepare) await prepare(page);
      await ctx.helpers.open(page);
      times.push(Math.round(await page.waitFor(() => window.torubaniku.firstPromptMs)));
    } finally {
      await page.close();
    }
  }
  return times;
}

async function reportFirstPrompts(key, count, ctx, prepare) {
  const times = await firstPrompts(count, ctx, prepare);
  ctx.report(key, { median: median(times), runs: times });
  console.log(`     ${ctx.engine} ${key}: median ${median(times)} ms of ${times.join(", ")}`);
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
  {
    name: "first prompt, median of 7 fresh loads (reported, not asserted)",
    sizes: [[390, 844]],
    alone: true,
    run: (page, ctx) => reportFirstPrompts("firstPromptMs", 7, ctx),
  },
  {
    name: "first prompt at 400 kbit/s and 400 ms latency (reported, not asserted)",
    engines: ["chromium"],
    sizes: [[390, 844]],
    alone: true,
    run: (page, ctx) => reportFirstPrompts("firstPromptSlowLineMs", 7, ctx,
                                           (p) => p.throttle({ kbps: 400, latencyMs: 400 })),
  },
];
