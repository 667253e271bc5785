// The built program for the unit tests of the page's modules: the web
// build's module (TBK_SITE_DIR, default build/web/web/site) under node, and
// the Linux release build (TBK_LINUX, default build/release/torubaniku) to
// compare with.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { loadProgram } from "../program.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const siteDir = path.resolve(process.env.TBK_SITE_DIR || path.join(root, "build/web/web/site"));
const linuxBinary = path.resolve(process.env.TBK_LINUX || path.join(root, "build/release/torubaniku"));

export async function builtProgram() {
  const require = createRequire(import.meta.url);
  const factory = require(path.join(siteDir, "torubaniku.js"));
  return loadProgram(factory, { wasmBinary: fs.readFileSync(path.join(siteDir, "torubaniku.wasm")) });
}

export function linux(inputBytes) {
  const r = spawnSync(linuxBinary, [], { input: Buffer.from(inputBytes) });
  if (r.error) throw r.error;
  return { bytes: r.stdout, status: r.status };
}

// The answers of the README's sample session, one a line.
export const SAMPLE = fs.readFileSync(path.join(root, "tests/inputs/sample_session.in"), "latin1")
  .split("\n").filter((l) => l !== "");
