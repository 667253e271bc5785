// StrykerJS on the page's plain modules (web/*.js but the page's own DOM
// code, which only the browser test reaches: page.js, dom.js, form.js,
// result_view.js, detail_view.js, years.js, save_buttons.js, console_view.js
// and console_buttons.js, your_line_view.js; the service worker, sw.js; and
// your_line.js, which shows the page's own words from the texts module that
// only the build makes, so that its tests run on the build's staged copy,
// never on the file a mutant changes):
// each mutant is run against their unit tests (web/*.test.js) under node's
// own runner, whose TAP output Stryker's tap runner reads. Run from the top
// of the repository (npm run mutation, in this folder, does so), after the
// web and release builds, whose module and program the tests use
// (TBK_SITE_DIR, TBK_LINUX); the report goes to build/mutation/.
import os from "node:os";

export default {
  testRunner: "tap",
  plugins: ["@stryker-mutator/tap-runner"],
  mutate: ["web/*.js", "!web/*.test.js", "!web/page.js", "!web/dom.js", "!web/form.js", "!web/result_view.js",
           "!web/detail_view.js", "!web/years.js", "!web/save_buttons.js", "!web/console_view.js",
           "!web/console_buttons.js", "!web/your_line_view.js", "!web/your_line.js", "!web/sw.js",
           "!web/eslint.config.cjs"],
  tap: { testFiles: ["web/*.test.js"] },
  coverageAnalysis: "perTest",
  // One worker per core this process may use (taskset narrows it), not per
  // core of the machine: more only wait for each other.
  concurrency: os.availableParallelism(),
  // Only what the tests read goes into the sandboxes: the modules, their
  // tests and fixture, and the sample answers.
  ignorePatterns: ["/*", "!/web", "/web/*", "!/web/*.js", "!/web/package.json", "!/web/test", "/web/test/*",
                   "!/web/test/program_fixture.mjs", "!/web/test/fake_program.mjs", "!/web/test/staged.mjs",
                   "!/tests", "/tests/*", "!/tests/inputs", "/tests/inputs/*",
                   "!/tests/inputs/sample_session.in"],
  reporters: ["clear-text", "progress", "json"],
  jsonReporter: { fileName: "build/mutation/mutation.json" },
  tempDirName: "build/stryker-tmp",
  cleanTempDir: true,
  thresholds: { high: 95, low: 90, break: null },
};
