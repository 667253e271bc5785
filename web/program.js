// The program itself, built to WebAssembly (estimator/web_main.cpp), behind a
// small interface of whole runs. A run never waits: it is handed every answer
// given so far and comes back with the exact bytes the console program would
// write for them, its exit status, where it asked for each answer, where it
// waits for the next one, and the stop it ended with, if any. The page's
// checks, its form and its console view all ask this one program.
//
//   const program = await loadProgram(createTorubaniku, moduleOptions);
//   program.run(lines, { interruptAt })  -> Run (below); lines: the typed
//                                        answers, or the input's own bytes
//   program.readAnswer(text)             -> { kind: "number", value }
//                                         | { kind: "none" }
//                                         | { kind: "stop", stop: NAME }
//   program.stops                        [{ name, code }], the table of stops
//   program.detail(read, year, { blankMonths })
//                                        -> Detail (below): the 内訳 of the
//                                        answers as the run read them,
//                                        { wage, hours, fare, transfers: [12] },
//                                        against the lines of `year`; the
//                                        months left blank (1 to 12, given
//                                        as 0 in `transfers`) share the yen
//                                        still free
//   program.lawYears                     { first, latest }: the years whose
//                                        lines the program holds
//
// Run:
//   status        the exit status (0, 1, 130)
//   bytes         standard output, Shift_JIS, as the console program writes it
//   errorBytes    how many bytes went to standard error (none, normally)
//   asked         asked[i]: output size when the run asked for lines[i]
//   reads         reads[i]: which read (from 1) took lines[i]; blank lines
//                 are passed over, so a read may take several lines
//   waitingAt     output size when the run asked for a line past the last
//                 one given (it waits for the next answer), or -1
//   waitingRead   the read (from 1) that waits then, or 0
//   stop          null, or { name, code, detail, read, line }: the kind of
//                 stop, its code ("IO-07"), its detail ("Z(3)", "A"), the read
//                 it belongs to (from 1: 1 to 3 the wage, the hours and the
//                 fare, 4 to 15 January to December; 0 for none) and the
//                 index of the line that read took (-1 for none)
//
// Detail (estimator/detail.h, every number whole yen, or days; the object as
// detail_json in estimator/web_main.cpp writes it, docs/web.md):
//   complete      every month estimated (false: the run stops with UV-05)
//   months[12], total: { estimated, days, gross, fares, net }
//   withinAnnualLine, annualLineLeft, annualLineOver: the gross total
//                 against 1,030,000 yen, the line of the years through
//                 annualLineLastYear (2024)
//   year, held, reiwa   the year compared with, whether the program holds
//                 its lines, and the same year in 令和
//   kind          "held", "toBeReviewed" (amounts in the law, to be
//                 reviewed: the year after the latest) or "notHeld"
//   hasDayPay, dayPay   the wage x the hours, when above 0 and whole
//   lines: [{ amount, below (未満; else 以下), purpose, purposeText,
//            countsAllowance, source, sourceText, binds (situations,
//            indices of `situations`), standing ("inside", "onTheLine":
//            exactly on a 未満 line, "over"), inside, left (yen still
//            free), over (yen past it), hasDays, days, hasHours, hours
//            (still free at the day pay and the wage, rounded down),
//            hasMonthly, perBlankMonth (left shared by the blank months) }]
//                 (estimator/line_room.h: every figure the console's
//                 --detail shows)
//   nearest[5], nearestOfAll   the index in `lines` of the line nearest the
//                 gross that binds each situation, and of all; -1 for none
//   situations[5] { tag, name }: 扶養なし / 扶養に入っていない, ...
//   blankMonths, twentyHourMonths   month numbers: those given blank, those
//                 of 20 hours a week or more on average
//   employerSize, employerSizeFromOctober   the 20-hour rule's employers
//                 (51人以上, 36 from October 2027); 0 where not held
//   residentTaxMinimum   the resident tax's note applies to the year
//   cutShortButComplete  計算できません stood above a full report: the
//                 result holds
//   sourcesText   the line naming the pages of the year's lines, as of when
//
// interruptAt: the interrupt is pending when the run asks for lines[interruptAt]
// (as when 中断 is pressed while it waits for that line); -1 for none.
import { encodeShiftJis } from "./sjis.js";
import { BASICS } from "./fields.js";

// The reads of the wage, the hours and the fare: the variables A, B, C.
const VARIABLE_READS = { A: 1, B: 2, C: 3 };

// The read that the detail of a stop names: "A" to "C", or "Z(K)" for month K.
export function readOfDetail(detail) {
  if (Object.prototype.hasOwnProperty.call(VARIABLE_READS, detail)) return VARIABLE_READS[detail];
  const month = /^Z\((\d+)\)$/.exec(detail);
  return month ? BASICS + Number(month[1]) : 0;
}

// A line of what the program writes when it stops: the diagnostic
// ("*ERR* ...") and the line under it that says where ("  in ...").
export const isStopLine = (text) => text.startsWith("*ERR* ") || text.startsWith("  in ");

function cString(heap, at) {
  return String.fromCharCode(...heap.subarray(at, heap.indexOf(0, at)));
}

// The read number of each line from the output sizes at which they were
// asked: each read writes its question first, so a new size is a new read.
export function readsOf(asked) {
  const reads = [];
  let read = 0;
  asked.forEach((size, i) => {
    // The first line's size is never that of asked[-1] (undefined).
    if (size !== asked[i - 1]) ++read;
    reads.push(read);
  });
  return reads;
}

// The bytes of typed lines, as a terminal hands them over: each in
// Shift_JIS, ended by a line feed.
export function inputBytes(lines) {
  const encoded = lines.map((text) => encodeShiftJis(text));
  const input = new Uint8Array(encoded.reduce((n, b) => n + b.length + 1, 0));
  let at = 0;
  for (const b of encoded) {
    input.set(b, at);
    input[at + b.length] = 0x0a;
    at += b.length + 1;
  }
  return input;
}

function wrapModule(m) {
  // The program's own functions, by their names after "_tbk_web_".
  const call = (name, ...args) => m[`_tbk_web_${name}`](...args);
  const stops = Array.from({ length: call("stop_count") }, (_, i) => ({
    name: cString(m.HEAPU8, call("stop_name", i)),
    code: cString(m.HEAPU8, call("stop_code", i)),
  }));

  // Calls `fn(address, size)` with `bytes` copied into the module's memory.
  function withBytes(bytes, fn) {
    const at = m._malloc(Math.max(bytes.length, 1));
    if (at === 0) throw new Error("the program has no memory for the answers");
    try {
      m.HEAPU8.set(bytes, at);
      return fn(at, bytes.length);
    } finally {
      m._free(at);
    }
  }

  function run(lines, { interruptAt = -1 } = {}) {
    const input = lines instanceof Uint8Array ? lines : inputBytes(lines);
    const status = withBytes(input, (p, n) => call("run", p, n, interruptAt));
    const out = call("output");
    const bytes = m.HEAPU8.slice(out, out + call("output_size"));
    const asked = Array.from({ length: call("lines_asked") }, (_, i) => call("asked_at", i));
    const reads = readsOf(asked);
    const waitingAt = call("waiting_at");
    const lastRead = reads.length > 0 ? reads[reads.length - 1] : 0;
    // With no line asked, asked[asked.length - 1] is undefined, never a size.
    const waitingRead = waitingAt === -1 ? 0 : (asked[asked.length - 1] === waitingAt ? lastRead : lastRead + 1);
    const kind = call("stop_kind");
    let stop = null;
    if (kind >= 0) {
      const detail = cString(m.HEAPU8, call("stop_detail"));
      // A stop at a read belongs to the line it was reading; a value never
      // given (UV-05) to the read its detail names.
      let read = readOfDetail(detail);
      // (A UV-05's detail always names A, B, C or Z(K): its read is never 0.)
      if (read === 0) read = waitingAt === -1 ? lastRead : waitingRead;
      const line = reads.lastIndexOf(read);
      stop = { ...stops[kind], detail, read, line };
    }
    return { status, bytes, errorBytes: call("error_size"), asked, reads, waitingAt, waitingRead, stop };
  }

  // The reader keeps the first 256 bytes of a line; the entry copies the
  // line, so a very long one is cut first, far past what the reader keeps.
  const ANSWER_LIMIT = 1 << 16;
  function readAnswer(text) {
    const kind = withBytes(encodeShiftJis(text).subarray(0, ANSWER_LIMIT), (p, n) => call("read_answer", p, n));
    if (kind === 0) return { kind: "number", value: call("read_value") };
    if (kind === 1) return { kind: "none" };
    return { kind: "stop", stop: stops[call("read_stop")].name };
  }

  const utf8 = new TextDecoder("utf-8");
  const text = (at) => utf8.decode(m.HEAPU8.subarray(at, m.HEAPU8.indexOf(0, at)));
  // The 内訳 comes as one JSON object, its names given once on the C++ side
  // (detail_json in estimator/web_main.cpp).
  function detail({ wage, hours, fare, transfers }, year, { blankMonths = [] } = {}) {
    const bytes = new Uint8Array(Int32Array.from(transfers).buffer);
    const blank = blankMonths.reduce((set, month) => set | (1 << (month - 1)), 0);
    return JSON.parse(text(withBytes(bytes, (p) => call("detail", wage, hours, fare, p, year, blank))));
  }

  const lawYears = { first: call("first_law_year"), latest: call("latest_law_year") };
  return { run, readAnswer, stops, detail, lawYears };
}

// The program from the module's factory (createTorubaniku), with the
// module's own options (such as wasmBinary under node, or those of
// fetchedWasm); with `failed` (fetchedWasm's), its rejection too.
export async function loadProgram(factory, options = {}, failed = null) {
  const module = factory(options);
  return wrapModule(await (failed === null ? module : Promise.race([module, failed])));
}

// The module's options that take its WebAssembly from a fetch already under
// way (`response`, a promise of a Response: the page starts it from its
// first bytes), compiled as it arrives; where that fails (a server that
// names its type wrongly, an engine without streaming), from the bytes of
// `refetch()` (another fetch). -> { options, failed }: `failed` rejects when
// neither gives a module (hand both to loadProgram).
export function fetchedWasm(response, refetch) {
  let fail = null;
  const failed = new Promise((resolve, reject) => {
    fail = reject;
  });
  const options = {
    instantiateWasm(imports, receive) {
      response.then((r) => WebAssembly.instantiateStreaming(r, imports))
        .catch(() => refetch().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports)))
        .then((result) => receive(result.instance, result.module), fail);
      return {};
    },
  };
  return { options, failed };
}
