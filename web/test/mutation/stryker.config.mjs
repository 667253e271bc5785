// StrykerJS on the page's plain modules: each mutant of web/lib is run
// against the unit tests of web/test/unit under node's own runner (its TAP
// output read by Stryker's tap runner). Run from web/ (npm run mutation, in
// this folder, does so); the report goes to web/build/mutation/.
import os from "node:os";

export default {
  // One worker per core this process may use (taskset narrows it), not per
  // core of the machine: more only wait for each other.
  concurrency: os.availableParallelism(),
  testRunner: "tap",
  plugins: ["@stryker-mutator/tap-runner"],
  mutate: ["lib/**/*.js"],
  tap: {
    testFiles: ["test/unit/**/*.test.js"],
  },
  coverageAnalysis: "perTest",
  // Only what the tests need goes into the sandboxes.
  ignorePatterns: ["/*", "!/lib", "!/test", "/test/*", "!/test/unit"],
  reporters: ["clear-text", "progress", "json"],
  jsonReporter: { fileName: "build/mutation/mutation.json" },
  tempDirName: "build/stryker-tmp",
  cleanTempDir: true,
  thresholds: { high: 95, low: 90, break: null },
};
