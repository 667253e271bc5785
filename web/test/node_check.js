// The web build of the core under node, on a set of plain input files (each
// exactly the bytes given to standard input), against the Linux build: the
// same bytes on standard output, as much on standard error (none), the same
// exit status. The page is a terminal while the Linux build reading a file is
// not, and the two treat the byte 0x1A differently, so inputs holding 0x1A
// are left out (the browser test covers the terminal rule).
//
// usage: node node_check.js SITE_DIR LINUX_BINARY INPUT_DIR...
// (every file named *.in under each INPUT_DIR)
"use strict";
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");

const [siteDir, linuxBinary, ...inputDirs] = process.argv.slice(2);
if (!siteDir || !linuxBinary || inputDirs.length === 0) {
  console.error("usage: node node_check.js SITE_DIR LINUX_BINARY INPUT_DIR...");
  process.exit(2);
}

const createTorubaniku = require(path.resolve(siteDir, "torubaniku.js"));
const wasmBinary = fs.readFileSync(path.join(siteDir, "torubaniku.wasm"));

// One run of the web build on `input`, through the page's own interface
// (web/program.js): its standard output, the size of its standard error and
// its exit status. One module serves every run, as on the page.
let program = null;
async function runWeb(input) {
  if (program === null) {
    const { loadProgram } = await import("../program.js");
    program = await loadProgram(createTorubaniku, { wasmBinary });
  }
  const run = program.run(new Uint8Array(input));
  return { stdout: Buffer.from(run.bytes), errorBytes: run.errorBytes, status: run.status };
}

function runLinux(input) {
  const r = spawnSync(linuxBinary, [], { input, maxBuffer: 1 << 26 });
  if (r.error) throw r.error;
  return { stdout: r.stdout, stderr: r.stderr, status: r.status };
}

function inputFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return inputFiles(full);
    return entry.name.endsWith(".in") ? [full] : [];
  });
}

function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return n;
}

(async () => {
  const files = inputDirs.flatMap(inputFiles).sort();
  let ran = 0;
  let leftOut = 0;
  const failures = [];
  for (const file of files) {
    const input = fs.readFileSync(file);
    if (input.includes(0x1a)) {
      ++leftOut;
      continue;
    }
    ++ran;
    const linux = runLinux(input);
    const web = await runWeb(input);
    const problems = [];
    if (!web.stdout.equals(linux.stdout)) {
      problems.push(`standard output differs at byte ${firstDifference(web.stdout, linux.stdout)}` +
                    ` (web ${web.stdout.length} bytes, Linux ${linux.stdout.length})`);
    }
    if (web.errorBytes !== linux.stderr.length) problems.push("standard error differs");
    if (web.status !== linux.status) problems.push(`status web ${web.status}, Linux ${linux.status}`);
    if (problems.length > 0) failures.push(`${file}: ${problems.join("; ")}`);
  }
  for (const f of failures.slice(0, 20)) console.log(`FAIL ${f}`);
  console.log(`node check: ${ran} inputs run, ${ran - failures.length} identical, ` +
              `${failures.length} different, ${leftOut} left out (holding 0x1A)`);
  if (ran === 0 || failures.length > 0) process.exit(1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
