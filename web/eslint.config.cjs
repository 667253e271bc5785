// ESLint for the page's JavaScript: every .js file under web/ (node_modules
// aside), with ESLint's recommended rules. The page's modules (web/*.js) are
// ES modules, bundled for the browser by the build; the service worker runs
// as a classic script; the browser test and this file run under node as
// CommonJS. Run by .ci/lint.sh (npm ci, then npm run lint, in web/).
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  // Written by npm, never by hand (the build writes under build/, not here).
  { ignores: ["**/node_modules/"] },
  js.configs.recommended,
  {
    files: ["**/*.js", "**/*.mjs", "**/*.cjs"],
    linterOptions: { reportUnusedDisableDirectives: "error" },
    languageOptions: { ecmaVersion: 2022, sourceType: "module" },
  },
  {
    files: ["*.js"],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ["*.test.js", "test/*.mjs", "test/mutation/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ["sw.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.serviceworker } },
  },
  {
    files: ["test/**/*.js", "eslint.config.cjs"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node } },
  },
  // The browser tests hand functions to the page (page.evaluate), which run
  // there.
  {
    files: ["test/browser*.js", "test/engines.js", "test/cases/*.js"],
    languageOptions: { globals: { ...globals.browser } },
  },
];
