// The built program for the unit tests of the page's bridge to it
// (program*.test.js) and of what needs its real runs: the web build's module
// (TBK_SITE_DIR, default build/web/web/site) under node, and the Linux
// program to compare with (TBK_LINUX; by default web/test/linux_outputs.js,
// which answers with what the Linux build writes, as committed in
// tests/expected, so that no Linux build is needed).
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { loadProgram } from "../program.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const siteDir = path.resolve(process.env.TBK_SITE_DIR || path.join(root, "build/web/web/site"));
const linuxCommand = process.env.TBK_LINUX
  ? [path.resolve(process.env.TBK_LINUX)]
  : [process.execPath, path.join(root, "web/test/linux_outputs.js"), siteDir];

export async function builtProgram() {
  const files = ["torubaniku.js", "torubaniku.wasm"].map((name) => path.join(siteDir, name));
  const missing = files.filter((file) => !fs.existsSync(file));
  if (missing.length > 0) {
    throw new Error(`this test needs the web build's module, and ${missing.join(" and ")} ${missing.length > 1 ? "are" : "is"} not there: ` +
      "build it with `cmake --preset web && cmake --build --preset web` at the top of the repository, " +
      "or name the folder of another build's site with TBK_SITE_DIR");
  }
  const require = createRequire(import.meta.url);
  const factory = require(files[0]);
  return loadProgram(factory, { wasmBinary: fs.readFileSync(files[1]) });
}

// What the Linux program writes for these input bytes, given `args`.
export function linux(inputBytes, args = []) {
  const [command, ...first] = linuxCommand;
  const r = spawnSync(command, [...first, ...args], { input: Buffer.from(inputBytes) });
  if (r.error) throw r.error;
  if (r.status === 125) throw new Error(`the Linux program's part has no output for these answers: ${r.stderr}`);
  return { bytes: r.stdout, status: r.status };
}

// The answers of the README's sample session, one a line.
export const SAMPLE = fs.readFileSync(path.join(root, "tests/inputs/sample_session.in"), "latin1")
  .split("\n").filter((l) => l !== "");
