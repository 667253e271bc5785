// The page's script as the build bundles it (site/page.js), which takes the
// kept answers' modules from the script inside the page: under a page of
// an older build, kept by a cache, it says so where the page says it is
// getting ready, and goes no further.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { fileURLToPath } from "node:url";
import { importStaged } from "./test/staged.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const siteDir = path.resolve(process.env.TBK_SITE_DIR || path.join(root, "build/web/web/site"));
const script = fs.readFileSync(path.join(siteDir, "page.js"), "utf8");

// Runs the script in a page whose elements are bare objects, with `window`
// as the inline script left it; returns the status line and what was thrown.
function run(window) {
  const elements = new Map();
  const document = {
    getElementById: (id) => {
      if (!elements.has(id)) elements.set(id, { id, textContent: "" });
      return elements.get(id);
    },
  };
  let thrown = null;
  try {
    // No WebAssembly: past the modules, the script's main stops at once,
    // saying so.
    vm.runInNewContext(script, { window, document, navigator: {}, TextDecoder, console, WebAssembly: undefined });
  } catch (error) {
    thrown = error;
  }
  return { status: elements.has("page-status") ? elements.get("page-status").textContent : null, thrown };
}

test("under a page without the handed-over modules the script says to load the page again and stops", async () => {
  const { kWebPageMixed } = await importStaged("texts.js");
  for (const window of [{}, { torubanikuKept: { year: 2027 } }]) {
    const { status, thrown } = run(window);
    assert.equal(status, kWebPageMixed, JSON.stringify(window));
    assert.match(String(thrown), /another build/);
  }
});

test("with them handed over the script goes past that point", async () => {
  const { kWebPageMixed } = await importStaged("texts.js");
  const lib = new Proxy({}, { get: () => () => undefined });
  const { status, thrown } = run({ torubanikuKept: { lib } });
  assert.notEqual(status, kWebPageMixed);
  assert.match(status, /WebAssembly/);
  assert.equal(thrown, null);
});
