// The module's WebAssembly taken from a fetch that the page started from its
// first bytes (fetchedWasm), against the web build's own files.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { builtProgram, SAMPLE } from "./test/program_fixture.mjs";
import { loadProgram, fetchedWasm } from "./program.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const siteDir = path.resolve(process.env.TBK_SITE_DIR || path.join(root, "build/web/web/site"));
await builtProgram();  // says how to build the site where it is missing
const factory = createRequire(import.meta.url)(path.join(siteDir, "torubaniku.js"));
const bytes = fs.readFileSync(path.join(siteDir, "torubaniku.wasm"));
const served = (type) => Promise.resolve(new Response(bytes, { headers: { "Content-Type": type } }));

test("the WebAssembly fetched early runs the program; named wrongly, it is fetched again as bytes", async () => {
  const reference = (await builtProgram()).run(SAMPLE).bytes;
  for (const [type, refetches] of [["application/wasm", 0], ["application/octet-stream", 1]]) {
    let asked = 0;
    const early = fetchedWasm(served(type), () => {
      ++asked;
      return served("application/octet-stream");
    });
    const program = await loadProgram(factory, early.options, early.failed);
    assert.deepEqual(program.run(SAMPLE).bytes, reference, type);
    assert.equal(asked, refetches, type);
  }
});

test("when neither fetch gives a module, the load fails with the second one's error", async () => {
  const early = fetchedWasm(Promise.reject(new TypeError("offline")), () => Promise.reject(new TypeError("still offline")));
  await assert.rejects(loadProgram(factory, early.options, early.failed), /still offline/);
  const broken = fetchedWasm(served("application/wasm").then(() => new Response(new Uint8Array([0, 1, 2]))),
                             () => Promise.resolve(new Response(new Uint8Array([0, 1, 2]))));
  await assert.rejects(loadProgram(factory, broken.options, broken.failed), WebAssembly.CompileError);
});
