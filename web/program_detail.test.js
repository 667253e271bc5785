// The 内訳's numbers as the page gets them from the module, against the
// console program's own --detail for the same answers, in every year the
// program holds and the years on either side.
import { test } from "node:test";
import assert from "node:assert/strict";
import { builtProgram, linux, SAMPLE } from "./test/program_fixture.mjs";
import { inputBytes } from "./program.js";
import { importStaged } from "./test/staged.mjs";

const program = await builtProgram();

// The console's 内訳 (UTF-8), read back into numbers.
const yen = (text) => Number(text.replace(/,/g, ""));
// Each answers' and year's 内訳 read once, for the tests below to share.
const readBack = new Map();
function consoleDetail(answers, year) {
  const key = `${answers.join(" ")} ${year}`;
  if (!readBack.has(key)) readBack.set(key, consoleDetailOnce(answers, year));
  return readBack.get(key);
}

function consoleDetailOnce(answers, year) {
  const r = linux(inputBytes(answers), ["--detail", "--utf-8", "--year", String(year)]);
  const lines = r.bytes.toString("utf8").split("\r\n");
  const at = lines.findIndex((l) => l.startsWith("〈内訳("));
  const heading = lines.findIndex((l, i) => i > at && l.includes("推定日数"));
  const row = (l) => {
    const m = /^\s*(\S+)\s+(-?[\d,]+)日\s+(-?[\d,]+)円\s+(-?[\d,]+)円\s+(-?[\d,]+)円$/.exec(l);
    return { days: yen(m[2]), gross: yen(m[3]), fares: yen(m[4]), net: yen(m[5]) };
  };
  const months = lines.slice(heading + 1, heading + 13).map(row);
  const total = row(lines[heading + 13]);
  const gross = /^額面で見た103万円(\(2024年分までの線\))?(までの残り|からの超過)\s+(-?[\d,]+)円$/.exec(lines[heading + 14]);
  const kindLine = lines[heading + 15];
  const kind = kindLine.includes("額面の推定との差") ? "held" : kindLine.includes("載せていません") ? "toBeReviewed" : "notHeld";
  const yearLines = [];
  let i = heading + 16;
  for (; kind === "held"; i += 2) {
    const head = /^(\d+)万円(以下|未満) (\S+) 〔(.+)〕$/.exec(lines[i]);
    if (!head) break;
    const d = lines[i + 1];
    const left = /^ {4}線まであと([\d,]+)円(?:・約([\d,]+)日)?$/.exec(d);
    const over = /^ {4}([\d,]+)円超えています$/.exec(d);
    const on = /^ {4}ちょうど(\d+)万円で、未満ではありません$/.exec(d);
    assert.ok(left || over || on, `what stands under ${lines[i]}: ${d}`);
    yearLines.push({ amount: Number(head[1]) * 10000, below: head[2] === "未満", purposeText: head[3], tags: head[4].split("・"),
                     standing: left ? "inside" : over ? "over" : "onTheLine", left: left ? yen(left[1]) : 0,
                     over: over ? yen(over[1]) : 0, days: left && left[2] !== undefined ? yen(left[2]) : null });
  }
  const rest = lines.slice(i);
  const twenty = rest.map((l) => /^週20時間以上になる月\(推定\)：(.+)月$/.exec(l)).find(Boolean);
  const size = rest.map((l) => /^従業員(\d+)人以上(?:\(10月からは(\d+)人以上\))?/.exec(l)).find(Boolean);
  const legend = rest.filter((l) => l.startsWith("  〔")).flatMap((l) => [...l.matchAll(/〔([^〕]+)〕([^\u3000]+)/g)])
    .map((m) => ({ tag: m[1], name: m[2] }));
  return { header: lines[at], months, total, oldLine: gross[1] !== undefined, within: gross[2] === "までの残り", left: yen(gross[3]),
           kind, lines: yearLines, legend, twentyHourMonths: twenty ? twenty[1].split("・").map(Number) : [],
           employerSize: size ? Number(size[1]) : 0, employerSizeFromOctober: size ? Number(size[2] || size[1]) : 0,
           residentTax: rest.some((l) => l.startsWith("住民税")),
           cutShort: lines.slice(at, heading).some((l) => l.startsWith("1日分の給料が高いので")),
           sources: rest.find((l) => l.includes("現在。")) || "" };
}

// The fifteen answers as the page hands them to the module.
const readOf = (answers) => ({ wage: Number(answers[0]), hours: Number(answers[1]), fare: Number(answers[2]),
                               transfers: answers.slice(3).map(Number) });

const ANSWERS = [
  SAMPLE,
  // Months under and over the fare adjustment, a month of nothing, and a
  // year well over every line.
  ["1000", "8", "200", "170000", "150000", "0", "40000", "170000", "160000", "170000", "170000", "170000", "170000",
   "170000", "170000"],
  ["850", "5", "0", "10000", "20000", "30000", "40000", "50000", "60000", "70000", "80000", "90000", "100000", "110000",
   "0"],
  // 計算できません above a full report: 10,000 yen for 8 hours, a month of
  // one day and one of two.
  ["10000", "8", "0", "80000", "160000", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"],
  // 1,300 yen for 4 hours: ten months of 20 days and two of 25, 1,300,000
  // gross, exactly on 130万円未満; 20 days of 4 hours are 20 hours a week in
  // a February of 28 days only.
  ["1300", "4", "0", "104000", "104000", "104000", "104000", "104000", "104000", "104000", "104000", "104000", "104000",
   "130000", "130000"],
];

test("every number of the 内訳 the page lays out is the console program's", () => {
  for (const answers of ANSWERS) {
    const read = readOf(answers);
    for (let year = program.lawYears.first - 1; year <= program.lawYears.latest + 1; ++year) {
      const want = consoleDetail(answers, year);
      const d = program.detail(read, year);
      const what = `${answers.slice(0, 4).join(",")} ${year}`;
      assert.equal(d.complete, true, what);
      assert.equal(d.year, year, what);
      assert.ok(want.header.includes(`${year}年分`), what);
      assert.deepEqual(d.months.map(({ days, gross, fares, net }) => ({ days, gross, fares, net })), want.months, what);
      assert.ok(d.months.every((m) => m.estimated), what);
      assert.deepEqual({ days: d.total.days, gross: d.total.gross, fares: d.total.fares, net: d.total.net }, want.total, what);
      assert.equal(d.withinAnnualLine, want.within, what);
      assert.equal(d.withinAnnualLine ? d.annualLineLeft : d.annualLineOver, want.left, what);
      assert.equal(d.withinAnnualLine ? d.annualLineOver : d.annualLineLeft, 0, what);
      assert.equal(year > d.annualLineLastYear, want.oldLine, what);
      assert.equal(d.kind, want.kind, what);
      assert.equal(d.held, want.kind === "held", what);
      assert.deepEqual(d.situations, want.kind === "held" ? want.legend : d.situations, what);
      assert.deepEqual(d.lines.map((l) => ({ amount: l.amount, below: l.below, purposeText: l.purposeText,
                                            tags: l.binds.map((s) => d.situations[s].tag), standing: l.standing,
                                            left: l.left, over: l.over, days: l.hasDays ? l.days : null })),
                       want.lines, what);
      assert.deepEqual(d.employerSize > 0 ? d.twentyHourMonths : [], want.twentyHourMonths, what);
      assert.deepEqual(want.twentyHourMonths.length > 0 ? [d.employerSize, d.employerSizeFromOctober] : [],
                       want.twentyHourMonths.length > 0 ? [want.employerSize, want.employerSizeFromOctober] : [], what);
      assert.equal(d.residentTaxMinimum, want.residentTax, what);
      assert.equal(d.cutShortButComplete, want.cutShort, what);
      // Each line: the allowance note where it counts, its source, and one
      // purpose a line.
      for (const l of d.lines) {
        assert.equal(l.countsAllowance, l.purposeText.endsWith("※"), `${what} ${l.purposeText}`);
        assert.match(l.sourceText, l.countsAllowance ? /^日本年金機構$/ : /^国税庁タックスアンサーNo\.\d{4}/, what);
        assert.ok(d.sourcesText.includes(l.countsAllowance ? "日本年金機構" : l.sourceText.match(/No\.(\d{4})/)[1]), what);
      }
      assert.equal(new Set(d.lines.map((l) => l.purpose)).size, d.lines.length, what);
      assert.equal(new Set(d.lines.map((l) => `${l.source} ${l.sourceText}`)).size,
                   new Set(d.lines.map((l) => l.sourceText)).size, what);
      assert.equal(d.sourcesText, want.sources, what);
    }
  }
});

// The headline's line: for each situation the line that binds it nearest
// the gross estimate, found here from the console's own lines and tags.
test("the nearest line of each situation is the console's nearest", () => {
  for (const answers of ANSWERS) {
    const read = readOf(answers);
    for (let year = program.lawYears.first; year <= program.lawYears.latest; ++year) {
      const want = consoleDetail(answers, year);
      const d = program.detail(read, year);
      const what = `${answers.slice(0, 4).join(",")} ${year}`;
      const distance = (l) => (l.standing === "inside" ? l.left : l.over);
      const nearest = (among) => {
        let best = -1;
        want.lines.forEach((l, i) => {
          if (!among(l)) return;
          const b = want.lines[best];
          if (best < 0 || distance(l) < distance(b) || (distance(l) === distance(b) && l.amount < b.amount)) best = i;
        });
        return best;
      };
      assert.equal(d.nearestOfAll, nearest(() => true), what);
      assert.deepEqual(d.nearest, want.legend.map((s) => nearest((l) => l.tags.includes(s.tag))), what);
    }
  }
  // The README's sample in 2027: 130万円未満, 241,749 yen, 56 days.
  const sample = program.detail({ wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) }, 2027);
  const line = sample.lines[sample.nearestOfAll];
  assert.deepEqual([line.amount, line.below, line.left, line.days], [1300000, true, 241749, 56]);
});

// Months left blank share the yen still free before each line.
test("the blank months' average still free", () => {
  const transfers = SAMPLE.slice(3).map(Number);
  transfers.fill(0, 9);  // October to December left blank
  const read = { wage: 850, hours: 5, fare: 200, transfers };
  const d = program.detail(read, 2027, { blankMonths: [10, 11, 12] });
  const none = program.detail(read, 2027);
  assert.deepEqual(d.blankMonths, [10, 11, 12]);
  assert.deepEqual(none.blankMonths, []);
  for (const [i, l] of d.lines.entries()) {
    assert.equal(l.left, none.lines[i].left);
    assert.equal(l.hasMonthly, l.standing === "inside");
    assert.equal(l.perBlankMonth, l.hasMonthly ? Math.floor(l.left / 3) : 0);
    assert.equal(none.lines[i].hasMonthly, false);
  }
});

test("a month the run cannot estimate is marked so, and the 内訳 is not complete", () => {
  const transfers = SAMPLE.slice(3).map(Number);
  transfers[2] = 3000;
  const d = program.detail({ wage: 850, hours: 5, fare: 200, transfers }, 2027);
  assert.equal(d.complete, false);
  assert.deepEqual(d.months.map((m, k) => (m.estimated ? null : k + 1)).filter(Boolean), [3]);
});

test("the purposes mean the same in every year", () => {
  const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };
  const seen = new Map();
  for (let year = program.lawYears.first; year <= program.lawYears.latest; ++year) {
    for (const l of program.detail(read, year).lines) {
      const text = l.purposeText.replace(/\(10月から\)/, "");
      if (!seen.has(l.purpose)) seen.set(l.purpose, new Set());
      seen.get(l.purpose).add(text);
    }
  }
  for (const [purpose, texts] of seen) assert.equal(texts.size, 1, `${purpose}: ${[...texts]}`);
});

// The names come over the boundary as the C++ side writes them: a name
// misspelt there would reach the page as a field that is never set.
test("the 内訳 carries the fields program.js names, and no others", () => {
  const read = { wage: 850, hours: 5, fare: 200, transfers: SAMPLE.slice(3).map(Number) };
  const d = program.detail(read, 2027);
  const month = ["days", "estimated", "fares", "gross", "net"];
  assert.deepEqual(Object.keys(d).sort(), ["annualLineLastYear", "annualLineLeft", "annualLineOver", "blankMonths",
                                           "complete", "cutShortButComplete", "dayPay", "employerSize",
                                           "employerSizeFromOctober", "hasDayPay", "held", "kind", "lines", "months",
                                           "nearest", "nearestOfAll", "reiwa", "residentTaxMinimum", "situations",
                                           "sourcesText", "total", "twentyHourMonths", "withinAnnualLine", "year"]);
  assert.equal(d.months.length, 12);
  for (const m of [...d.months, d.total]) assert.deepEqual(Object.keys(m).sort(), month);
  assert.ok(d.lines.length > 0);
  for (const l of d.lines) {
    assert.deepEqual(Object.keys(l).sort(), ["amount", "below", "binds", "countsAllowance", "days", "hasDays",
                                             "hasHours", "hasMonthly", "hours", "inside", "left", "over",
                                             "perBlankMonth", "purpose", "purposeText", "source", "sourceText",
                                             "standing"]);
  }
  for (const s of d.situations) assert.deepEqual(Object.keys(s).sort(), ["name", "tag"]);
  assert.equal(d.nearest.length, d.situations.length);
  assert.equal(d.reiwa, 9);
  const unheld = program.detail(read, program.lawYears.latest + 2);
  assert.deepEqual([unheld.held, unheld.kind, unheld.reiwa, unheld.lines, unheld.sourcesText, unheld.nearestOfAll],
                   [false, "notHeld", 0, [], "", -1]);
  assert.equal(program.detail(read, program.lawYears.latest + 1).kind, "toBeReviewed");
});

// The page's headline (your_line.js) on the module's numbers: the line it
// names and its yen and days are those the console's --detail writes for
// the line nearest the gross estimate among those tagged for the situation.
test("the headline's line, yen and days are the console's, for each situation", async () => {
  const { yourLine, SITUATIONS } = await importStaged("your_line.js");
  const grouped = (n) => n.toLocaleString("en-US");
  let checked = 0;
  for (const answers of ANSWERS) {
    const read = readOf(answers);
    for (let year = program.lawYears.first; year <= program.lawYears.latest; ++year) {
      const want = consoleDetail(answers, year);
      const d = program.detail(read, year);
      const distance = (l) => (l.standing === "inside" ? l.left : l.over);
      for (const [s, situation] of SITUATIONS.entries()) {
        const among = want.lines.filter((l) => s === 0 || l.tags.includes(want.legend[s - 1].tag));
        const what = `${answers.slice(0, 4).join(",")} ${year} ${situation.key}`;
        const got = yourLine(d, situation.key);
        if (among.length === 0) {
          assert.equal(got, null, what);
          continue;
        }
        const line = among.reduce((a, b) => (distance(b) < distance(a) || (distance(b) === distance(a) && b.amount < a.amount)
          ? b : a));
        const named = `${year}年、いちばん近い線は ${line.amount / 10000}万円${line.below ? "未満" : "以下"}(${line.purposeText.replace(/※$/, "")})です。`;
        assert.ok(got.headline.startsWith(named), `${what}: ${got.headline}`);
        const rest = got.headline.slice(named.length);
        if (line.standing === "over") assert.ok(rest.startsWith(`額面の推定がこの線を${grouped(line.over)}円超えているので、`), what);
        else if (line.standing === "onTheLine") assert.ok(rest.startsWith(`額面の推定がちょうど${line.amount / 10000}万円で`), what);
        else if (line.days === null) assert.equal(rest, `あと${grouped(line.left)}円です`, what);
        else assert.equal(rest, `あと${grouped(line.left)}円、1日${grouped(d.dayPay)}円なら約${grouped(line.days)}日分です`, what);
        assert.equal(got.over, line.standing !== "inside", what);
        ++checked;
      }
    }
  }
  assert.ok(checked > ANSWERS.length * 8, `${checked} headlines`);
});
