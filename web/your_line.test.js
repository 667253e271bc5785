// The headline of the nearest line, the other lines of the situation, the
// blank months' average and the year compared with, from a room to each line
// as the program gives it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { importStaged } from "./test/staged.mjs";

const { yourLine, comparedYear, situationIndex, monthsText, fill, SITUATIONS, DEFAULT_SITUATION } =
  await importStaged("your_line.js");

// The situations: 扶養なし, 19～22歳, 親など, 配偶者, 60～74歳か障害.
const [NOT, YOUNG, OTHER, SPOUSE, ELDER] = [0, 1, 2, 3, 4];
const SITUATION_TAGS = ["扶養なし", "19～22歳", "親など", "配偶者", "60～74歳か障害"];
const line = (amount, below, purpose, purposeText, binds, left) => ({
  amount, below, purpose, purposeText, countsAllowance: purposeText.endsWith("※"), binds,
  standing: "inside", left, over: 0, hasDays: true, days: Math.floor(left / 4250), hasMonthly: false, perBlankMonth: 0,
});
// The README's sample against 2027's lines (gross 1,058,250 yen, a day's pay
// of 4,250 yen), as the console's --detail gives them.
const sample = () => ({
  year: 2027, dayPay: 4250, blankMonths: [], situations: SITUATION_TAGS.map((tag) => ({ tag, name: tag })),
  lines: [
    line(1780000, false, 0, "本人の所得税", [NOT], 721750),
    line(1360000, false, 1, "扶養・配偶者控除の対象", [OTHER, SPOUSE, ELDER], 301750),
    line(1590000, false, 2, "19-22歳の特定親族特別控除(満額の線)", [YOUNG], 531750),
    line(1970000, false, 3, "19-22歳の特定親族特別控除(なくなる線)", [YOUNG], 911750),
    line(1300000, true, 4, "社会保険の扶養※", [OTHER, SPOUSE], 241749),
    line(1500000, true, 5, "19-22歳の社会保険の扶養※", [YOUNG], 441749),
    line(1800000, true, 7, "60歳以上・障害者の社会保険の扶養※", [ELDER], 741749),
  ],
  nearest: [0, 5, 4, 4, 1],
  nearestOfAll: 4,
});

test("the headline names the nearest line of the situation chosen, its yen and its days", () => {
  const table = [
    [DEFAULT_SITUATION, "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。あと241,749円、1日4,250円なら約56日分です", 6],
    ["notDependant", "2027年、いちばん近い線は 178万円以下(本人の所得税)です。あと721,750円、1日4,250円なら約169日分です", 0],
    ["parentYoung", "2027年、いちばん近い線は 150万円未満(19-22歳の社会保険の扶養)です。あと441,749円、1日4,250円なら約103日分です", 2],
    ["parentOther", "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。あと241,749円、1日4,250円なら約56日分です", 1],
    ["spouse", "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。あと241,749円、1日4,250円なら約56日分です", 1],
    ["elderlyOrDisabled", "2027年、いちばん近い線は 136万円以下(扶養・配偶者控除の対象)です。あと301,750円、1日4,250円なら約71日分です", 1],
  ];
  assert.deepEqual(table.map((row) => row[0]), SITUATIONS.map((s) => s.key));
  for (const [key, headline, others] of table) {
    const got = yourLine(sample(), key);
    assert.equal(got.headline, headline, key);
    assert.equal(got.over, false, key);
    assert.equal(got.others.length, others, key);
    assert.equal(got.every.length, key === DEFAULT_SITUATION ? 0 : 7, key);
    assert.ok(!got.others.some((t) => t.startsWith(headline.split(" ")[1].split("です")[0])), key);
  }
  const spouse = yourLine(sample(), "spouse");
  assert.deepEqual(spouse.others, ["136万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕 線まであと301,750円・約71日"]);
  assert.match(spouse.note, /^※社会保険の線は、勤め先から出る通勤手当も含めて見ます.*※これからの1年の見込みの収入で見ます/);
  // 扶養に入っていない: its one line is no social-insurance line.
  assert.equal(yourLine(sample(), "notDependant").note, "");
  assert.equal(yourLine(sample(), "elderlyOrDisabled").others[0],
               "180万円未満 60歳以上・障害者の社会保険の扶養※ 〔60～74歳か障害〕 線まであと741,749円・約174日");
});

test("over a line, on a 未満 line, and without a day's pay, the headline says what it means", () => {
  const room = sample();
  Object.assign(room.lines[4], { standing: "over", left: 0, over: 100000, hasDays: false, days: 0 });
  const over = yourLine(room, "spouse");
  assert.equal(over.over, true);
  assert.equal(over.headline, "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。" +
    "額面の推定がこの線を100,000円超えているので、家族の社会保険の扶養から外れ、自分で社会保険に入ることになります");
  assert.equal(yourLine(room, "spouse").every[4], "130万円未満 社会保険の扶養※ 〔親など・配偶者〕 100,000円超えています");

  Object.assign(room.lines[4], { standing: "onTheLine", over: 0 });
  assert.equal(yourLine(room, "parentOther").headline, "2027年、いちばん近い線は 130万円未満(社会保険の扶養)です。" +
    "額面の推定がちょうど130万円で、未満ではありません。家族の社会保険の扶養から外れ、自分で社会保険に入ることになります");
  assert.equal(yourLine(room, "parentOther").every[4], "130万円未満 社会保険の扶養※ 〔親など・配偶者〕 ちょうど130万円で、未満ではありません");

  Object.assign(room.lines[0], { standing: "over", left: 0, over: 1, hasDays: false });
  assert.match(yourLine(room, "notDependant").headline, /この線を1円超えているので、本人に所得税がかかります$/);
  Object.assign(room.lines[2], { standing: "over", over: 5, hasDays: false });
  room.nearest[1] = 2;
  assert.match(yourLine(room, "parentYoung").headline, /家族の特定親族特別控除が満額より少なくなります$/);

  // A day's pay of 0 (or one that wraps) gives no days.
  const noPay = sample();
  noPay.lines[1].hasDays = false;
  assert.match(yourLine(noPay, "elderlyOrDisabled").headline, /です。あと301,750円です$/);
  assert.equal(yourLine(noPay, DEFAULT_SITUATION).others[1],
               "136万円以下 扶養・配偶者控除の対象 〔親など・配偶者・60～74歳か障害〕 線まであと301,750円");
});

test("the blank months get the monthly average still free before the headline's line", () => {
  const room = sample();
  room.blankMonths = [10, 11, 12];
  Object.assign(room.lines[4], { hasMonthly: true, perBlankMonth: 80583 });
  assert.equal(yourLine(room, DEFAULT_SITUATION).blank, "10～12月は月平均80,583円(額面)までなら線を超えません");
  // Over the line nothing is free; no blank month, nothing to say.
  Object.assign(room.lines[4], { standing: "over", over: 3 });
  assert.equal(yourLine(room, DEFAULT_SITUATION).blank, "");
  assert.equal(yourLine(sample(), DEFAULT_SITUATION).blank, "");

  const months = (...list) => monthsText(list);
  assert.equal(months(12), "12月");
  assert.equal(months(1, 2), "1月・2月");
  assert.equal(months(1, 2, 3, 5, 9, 10, 11, 12), "1～3月・5月・9～12月");
  assert.equal(months(...Array.from({ length: 12 }, (_, k) => k + 1)), "1～12月");
});

test("no line, no headline; a situation not known is 分からない", () => {
  const room = sample();
  room.nearest = [-1, -1, -1, -1, -1];
  room.nearestOfAll = -1;
  room.lines = [];
  for (const s of SITUATIONS) assert.equal(yourLine(room, s.key), null, s.key);
  assert.equal(situationIndex("spouse"), 3);
  assert.equal(situationIndex(DEFAULT_SITUATION), -1);
  assert.equal(situationIndex("somebody"), -1);
  assert.equal(yourLine(sample(), "somebody").headline, yourLine(sample(), DEFAULT_SITUATION).headline);
});

test("the answers are compared with their own year's lines, or told there are none", () => {
  assert.deepEqual(comparedYear(2025, "held"), { year: 2025, held: true, heading: "2025年の答えを2025年分の線と比べています" });
  assert.deepEqual(comparedYear(2019, "notHeld"),
                   { year: 2019, held: false, heading: "2019年分の線は、このプログラムにはありません(2020年から2027年まで)" });
  assert.deepEqual(comparedYear(2028, "toBeReviewed"), { year: 2028, held: false, heading:
    "2028年分の線は、このプログラムには載せていません。改正後の法律に金額はありますが、見直されることになっているためです" });
  assert.throws(() => fill("{year}年{month}", { year: 1 }), /no value for \{month\}/);
});
