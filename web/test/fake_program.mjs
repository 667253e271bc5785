// A stand-in for the program where its reader is not the point: the checks'
// words (checks.js) for answers whose readings are known. READINGS is what
// the program's own reader gives for each answer (program.readAnswer); the
// bridge's test (program.test.js) holds every entry against the real build,
// so that the stand-in cannot drift from it.
//
//   fakeProgram(readings = READINGS) -> { readAnswer(text) }: an answer not
//   in `readings` is a fault of the test, named
export const READINGS = new Map([
  ["7,5", { kind: "number", value: 7 }],
  ["850 900", { kind: "number", value: 850 }],
  ["1,20", { kind: "number", value: 1 }],
  ["850円", { kind: "stop", stop: "not-whole-number" }],
  ["850", { kind: "number", value: 850 }],
  ["８５０", { kind: "stop", stop: "not-whole-number" }],
  ["1,200", { kind: "stop", stop: "thousands-separator" }],
  ["1200", { kind: "number", value: 1200 }],
  ["8.5", { kind: "stop", stop: "not-whole-number" }],
  ["abc", { kind: "stop", stop: "not-whole-number" }],
  ["99999999999", { kind: "stop", stop: "out-of-range" }],
  [" 850 ", { kind: "number", value: 850 }],
  ["0850", { kind: "number", value: 850 }],
  [",", { kind: "none" }],
  ["円", { kind: "stop", stop: "not-whole-number" }],
  ["１,２００", { kind: "stop", stop: "not-whole-number" }],
  ["1，200", { kind: "stop", stop: "not-whole-number" }],
  ["12,345円", { kind: "stop", stop: "thousands-separator" }],
  ["12345", { kind: "number", value: 12345 }],
  ["0850円", { kind: "stop", stop: "not-whole-number" }],
  ["0円", { kind: "stop", stop: "not-whole-number" }],
  ["0", { kind: "number", value: 0 }],
  ["99999999999円", { kind: "stop", stop: "not-whole-number" }],
  ["850 円", { kind: "number", value: 850 }],
  ["1 200", { kind: "number", value: 1 }],
  ["850900", { kind: "number", value: 850900 }],
  ["850 90", { kind: "number", value: 850 }],
  ["+5", { kind: "number", value: 5 }],
  ["-5", { kind: "number", value: -5 }],
  ["850\t", { kind: "number", value: 850 }],
  [" 850円 ", { kind: "stop", stop: "not-whole-number" }],
  ["00850円", { kind: "stop", stop: "not-whole-number" }],
  ["00850", { kind: "number", value: 850 }],
  ["1,234,567", { kind: "stop", stop: "thousands-separator" }],
  ["1234567", { kind: "number", value: 1234567 }],
  ["-1,200", { kind: "stop", stop: "thousands-separator" }],
  ["-5円", { kind: "stop", stop: "not-whole-number" }],
  ["円850", { kind: "stop", stop: "not-whole-number" }],
  ["1,2345", { kind: "number", value: 1 }],
  ["/", { kind: "none" }],
]);

export function fakeProgram(readings = READINGS) {
  return {
    readAnswer(text) {
      if (!readings.has(text)) throw new Error(`no reading of ${JSON.stringify(text)}: add it to READINGS`);
      return readings.get(text);
    },
  };
}
