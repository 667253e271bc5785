// ESLint for the page's JavaScript: every .js file under web/ (node_modules
// aside), with ESLint's recommended rules. The page's scripts run in the
// browser as classic scripts; the tests and this file run under node as
// CommonJS. Run by .ci/lint.sh (npm ci, then npm run lint, in web/).
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  // Written by npm, never by hand (the build writes under build/, not here).
  { ignores: ["**/node_modules/"] },
  js.configs.recommended,
  {
    files: ["**/*.js"],
    linterOptions: { reportUnusedDisableDirectives: "error" },
    languageOptions: { ecmaVersion: 2022, sourceType: "script" },
  },
  {
    files: ["*.js"],
    ignores: ["eslint.config.js"],
    languageOptions: {
      globals: {
        ...globals.browser,
        // Defined by torubaniku.js, the module the build makes, which the
        // page loads before its own script.
        createTorubaniku: "readonly",
      },
    },
  },
  {
    files: ["test/**/*.js", "eslint.config.js"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node } },
  },
  // The browser tests hand functions to the page (page.evaluate), which run
  // there, beside terminal.js's own names.
  {
    files: ["test/browser*.js", "test/engines.js", "test/cases/*.js"],
    languageOptions: { globals: { ...globals.browser, shiftJis: "readonly" } },
  },
  // The page's logic as plain ES modules, free of the DOM, with their unit
  // tests under node's own runner (web/test/unit).
  {
    files: ["lib/**/*.js"],
    languageOptions: { sourceType: "module", globals: {} },
  },
  {
    files: ["test/unit/**/*.js", "test/mutation/**/*.mjs"],
    languageOptions: { sourceType: "module", globals: { ...globals.node } },
  },
];
