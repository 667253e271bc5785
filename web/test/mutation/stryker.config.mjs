// StrykerJS on the page's plain modules (web/*.js but the page's own DOM
// code, which only the browser test reaches: page.js, dom.js, form.js,
// result_view.js, detail_view.js, years.js, save_buttons.js, console_view.js
// and console_buttons.js, your_line_view.js; the script inside the page,
// kept_inline.js; the service worker, sw.js; and your_line.js, which shows
// the page's own words from the texts module that only the build makes, so
// that its tests run on the build's staged copy, never on the file a mutant
// changes):
// each mutant is run against their unit tests (web/*.test.js) under node's
// own runner, whose TAP output Stryker's tap runner reads. Run from the top
// of the repository (npm run mutation, in this folder, does so), after the
// web and release builds, whose module and program the tests use
// (TBK_SITE_DIR, TBK_LINUX); the report goes to TBK_MUTATION_DIR (default
// build/mutation). The CTest test Web.mutation (label mutation, run.sh) runs
// it in the web build and fails below the break threshold.
import os from "node:os";
import path from "node:path";

const out = process.env.TBK_MUTATION_DIR || "build/mutation";

export default {
  testRunner: "tap",
  plugins: ["@stryker-mutator/tap-runner"],
  mutate: ["web/*.js", "!web/*.test.js", "!web/page.js", "!web/dom.js", "!web/form.js", "!web/result_view.js",
           "!web/detail_view.js", "!web/years.js", "!web/save_buttons.js", "!web/console_view.js",
           "!web/console_buttons.js", "!web/your_line_view.js", "!web/your_line.js", "!web/kept_inline.js",
           "!web/sw.js", "!web/eslint.config.cjs"],
  tap: { testFiles: ["web/*.test.js"] },
  coverageAnalysis: "perTest",
  // One worker per core this process may use (taskset narrows it), not per
  // core of the machine: more only wait for each other.
  concurrency: os.availableParallelism(),
  // Only what the tests read goes into the sandboxes: the modules, their
  // tests and fixtures, the sample answers and the Notepad files.
  ignorePatterns: ["/*", "!/web", "/web/*", "!/web/*.js", "!/web/package.json", "!/web/test", "/web/test/*",
                   "!/web/test/program_fixture.mjs", "!/web/test/fake_program.mjs", "!/web/test/fake_dom.mjs",
                   "!/web/test/staged.mjs",
                   "!/tests", "/tests/*", "!/tests/expected", "/tests/expected/*", "!/tests/expected/pipe",
                   "!/tests/inputs", "/tests/inputs/*",
                   "!/tests/inputs/sample_session.in", "!/tests/inputs/notepad"],
  reporters: ["clear-text", "progress", "json"],
  jsonReporter: { fileName: path.join(out, "mutation.json") },
  tempDirName: path.join(out, "stryker-tmp"),
  cleanTempDir: true,
  // The break threshold is the score reached (docs/web.md): a change that
  // lets more mutants survive fails the test until a test kills them or
  // they are named as equivalent where they stand.
  thresholds: { high: 100, low: 99, break: 100 },
};
