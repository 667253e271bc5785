// The Linux program's part in the page's tests, without a Linux build: a
// program that reads its standard input and, when those bytes are the bytes
// of a file of tests/inputs, writes what the Linux build writes for that
// file through pipes, as committed in tests/expected (standard output,
// standard error, exit status): pipe/NAME.* when it is given no argument,
// args/NAME.LINE.* when it is given the arguments of that line of NAME.args.
// Answers or arguments that are not there are a fault of the test: they are
// named, and the run exits 125, unless TBK_RECORD_INPUTS names a folder
// (tests/inputs; a relative path is taken from the top of the repository,
// since ctest runs the test in the build's folder): the answers are then
// written there (web_HASH.in), and the
// arguments added to their NAME.args, for the Linux build's expected_outputs
// target to write their outputs; the run is answered by the program that
// TBK_RECORD_PROGRAM names (a Linux build), else by the web build under node
// (node_check.js --program, which takes no argument).
//
// usage: node linux_outputs.js SITE_DIR [ARGUMENT...]
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const inputs = path.join(root, "tests/inputs");
const [siteDir, ...args] = process.argv.slice(2);
const hash = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
const argsLines = (file) => (fs.existsSync(file) ? fs.readFileSync(file, "utf8").split("\n").filter((l) => l) : []);

const input = fs.readFileSync(0);
const wanted = hash(input);
const found = fs.readdirSync(inputs).filter((name) => name.endsWith(".in")).sort()
  .find((name) => hash(fs.readFileSync(path.join(inputs, name))) === wanted);
const name = found ? path.basename(found, ".in") : null;
const line = name ? argsLines(path.join(inputs, `${name}.args`)).indexOf(args.join(" ")) + 1 : 0;

function answer(stdout, stderr, status) {
  process.stdout.write(stdout);
  process.stderr.write(stderr);
  process.exitCode = status;
}

const base = !name ? null
  : args.length === 0 ? path.join(root, "tests/expected/pipe", name)
  : line > 0 ? path.join(root, "tests/expected/args", `${name}.${line}`) : null;
// (An input recorded a moment ago by another run has no outputs yet.)
if (base && fs.existsSync(`${base}.status`)) {
  answer(fs.readFileSync(`${base}.out`), fs.readFileSync(`${base}.err`),
         Number(fs.readFileSync(`${base}.status`, "latin1")));
} else if (process.env.TBK_RECORD_INPUTS) {
  const into = path.resolve(root, process.env.TBK_RECORD_INPUTS);
  const program = process.env.TBK_RECORD_PROGRAM && path.resolve(root, process.env.TBK_RECORD_PROGRAM);
  const recorded = name || `web_${wanted.slice(0, 12)}`;
  if (!name) {
    // Whole or not at all: the engines' runs look at the folder meanwhile.
    const file = path.join(into, `${recorded}.in`);
    fs.writeFileSync(`${file}.${process.pid}`, input);
    fs.renameSync(`${file}.${process.pid}`, file);
  }
  const listed = argsLines(path.join(into, `${recorded}.args`));
  if (args.length > 0 && !listed.includes(args.join(" "))) {
    fs.appendFileSync(path.join(into, `${recorded}.args`), `${args.join(" ")}\n`);
  }
  const run = program
    ? spawnSync(program, args, { input, maxBuffer: 1 << 26 })
    : spawnSync(process.execPath, [path.join(__dirname, "node_check.js"), "--program", siteDir],
                { input, maxBuffer: 1 << 26 });
  answer(run.stdout, run.stderr, run.status);
} else {
  process.stderr.write(`linux_outputs.js: no committed output for these ${input.length} bytes ` +
                       `(sha256 ${wanted})${args.length ? ` with ${args.join(" ")}` : ""}: ` +
                       `${name ? `add the line to tests/inputs/${name}.args` : "they are no file of tests/inputs"}. ` +
                       "Run the test with TBK_RECORD_INPUTS=tests/inputs (and TBK_RECORD_PROGRAM=build/debug/torubaniku), " +
                       "then cmake --build --preset debug --target expected_outputs, and commit both\n");
  process.exitCode = 125;
}
