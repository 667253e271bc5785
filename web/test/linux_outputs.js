// The Linux program's part in the page's tests, without a Linux build: a
// program that reads its standard input and, when those bytes are the bytes
// of a file of tests/inputs, writes what the Linux build writes for that
// file through pipes, as committed in tests/expected/pipe (standard output,
// standard error, exit status). An input that is not there is a fault of
// the test: it is named, and the run exits 125, unless TBK_RECORD_INPUTS
// names a folder, where the input is then written (web_HASH.in) for
// tests/inputs, and the web build under node (node_check.js --program)
// answers for this once.
//
// usage: node linux_outputs.js SITE_DIR   (the web build only for recording)
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const inputs = path.join(root, "tests/inputs");
const hash = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

const input = fs.readFileSync(0);
const wanted = hash(input);
const found = fs.readdirSync(inputs).filter((name) => name.endsWith(".in"))
  .find((name) => hash(fs.readFileSync(path.join(inputs, name))) === wanted);

if (found) {
  const base = path.join(root, "tests/expected/pipe", path.basename(found, ".in"));
  process.stdout.write(fs.readFileSync(`${base}.out`));
  process.stderr.write(fs.readFileSync(`${base}.err`));
  process.exitCode = Number(fs.readFileSync(`${base}.status`, "latin1"));
} else if (process.env.TBK_RECORD_INPUTS) {
  const name = `web_${wanted.slice(0, 12)}.in`;
  fs.writeFileSync(path.join(process.env.TBK_RECORD_INPUTS, name), input);
  const run = spawnSync(process.execPath, [path.join(__dirname, "node_check.js"), "--program", process.argv[2]],
                        { input, maxBuffer: 1 << 26 });
  process.stdout.write(run.stdout);
  process.stderr.write(run.stderr);
  process.exitCode = run.status;
} else {
  process.stderr.write(`linux_outputs.js: these ${input.length} bytes (sha256 ${wanted}) are no file of ` +
                       "tests/inputs, so the Linux build's output for them is not committed: run the test " +
                       "with TBK_RECORD_INPUTS=tests/inputs, then " +
                       "cmake --build --preset debug --target expected_outputs, and commit both\n");
  process.exitCode = 125;
}
