// Every kind of stop the program has (its table of stops, console/stops.h,
// as the page learns it from the module) has the page's own words: a kind
// added there without words in checks.js would otherwise get the generic
// message without anyone noticing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram } from "./test/program_fixture.mjs";
import { stopMessage } from "./checks.js";

const program = await builtProgram();

test("each kind of stop has words of its own on the page", () => {
  assert.ok(program.stops.length > 0, "the module names its stops");
  const generic = stopMessage({ name: "no-such-kind", read: 4 });
  const seen = new Map();
  for (const { name } of program.stops) {
    const words = stopMessage({ name, read: 4 });
    assert.notEqual(words, generic, `${name}: no words in checks.js (STOP_WORDS)`);
    assert.ok(!seen.has(words), `${name} has the words of ${seen.get(words)}`);
    seen.set(words, name);
  }
});
