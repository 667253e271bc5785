/*
 * Checks how lay_out turns a list of texts and numbers into output records, and how number_field
 * writes a single number. The record tests hand their items to a Lines sink, directly or through
 * lay, and compare what it captured with strings built by hand from the Shift_JIS constants. Those
 * strings fix the layout: numbers in 12-byte fields, a break after 256 bytes, and CR LF on top of
 * the 256. The later tests push texts and numbers against the break, where a text may be cut but a
 * number may not.
 */
#include "console/record.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/texts.h"

namespace tbk {
namespace {

// Both vectors grow by one entry per record, so the same index in each describes the same record.
// The bytes are copied into strings and stay valid whatever becomes of the caller's buffer.
class Lines : public RecordSink {
 public:
  void record(std::string_view bytes, bool starts_mid_character) override {
    lines.emplace_back(bytes);
    mid_character.push_back(starts_mid_character);
  }
  std::vector<std::string> lines;
  std::vector<bool> mid_character;
};

// Keeps the bytes alone: a test that needs the mid-character flags has to own a Lines itself.
std::vector<std::string> lay(std::initializer_list<Item> items) {
  Lines sink;
  lay_out(items, sink);
  return sink.lines;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(NumberField, RightAlignsInTwelveBytes) {
  // The longest value, -2147483648, takes 11 characters, so one blank is still left in front of
  // it. It is written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit int.
  const struct {
    std::int32_t value;
    const char* field;
  } cases[] = {
      {0, "           0"},          {1, "           1"},
      {12, "          12"},         {-1, "          -1"},
      {-4520, "       -4520"},      {123456, "      123456"},
      {1234567, "     1234567"},    {-1030000, "    -1030000"},
      {2147483647, "  2147483647"}, {-2147483647 - 1, " -2147483648"},
  };
  for (const auto& c : cases) {
    char field[kFieldWidth];
    number_field(c.value, field);
    // The string is built with an explicit length because the array has no room for a terminating
    // zero.
    EXPECT_EQ(std::string(field, kFieldWidth), c.field) << c.value;
  }
}

TEST(Record, ItemsRunTogetherAndTheLineEndsInCrLf) {
  const std::string month(texts::kMonthTransfer.sjis);
  EXPECT_EQ(lay({1, texts::kMonthTransfer}),
            std::vector<std::string>{blanks(11) + "1" + month + "\r\n"});
  EXPECT_EQ(lay({12, texts::kMonthTransfer}),
            std::vector<std::string>{blanks(10) + "12" + month + "\r\n"});
  EXPECT_EQ(lay({1, texts::kMonthTransfer})[0].size(), 26u + 2u);

  const std::string title = std::string(texts::kTitle.sjis) + std::string(texts::kTitleNote.sjis);
  EXPECT_EQ(lay({texts::kTitle, texts::kTitleNote}), std::vector<std::string>{title + "\r\n"});
}

TEST(Record, MonthTotalAndVerdictLinesLineUpTheirNumbersAtByte36) {
  const std::string net(texts::kMonthNetIncome.sjis);
  const std::string yen(texts::kYen.sjis);
  // The field starts after 12 + 10 + 2 = 24 bytes. Of the 13 blanks expected before the 0, two
  // come from kTwoBlanks and 11 from the padding of the field.
  EXPECT_EQ(lay({1, texts::kMonthNetIncome, texts::kTwoBlanks, 0, texts::kYen})[0],
            blanks(11) + "1" + net + blanks(13) + "0" + yen + "\r\n");
  EXPECT_EQ(lay({12, texts::kMonthNetIncome, texts::kTwoBlanks, 123456, texts::kYen})[0],
            blanks(10) + "12" + net + blanks(8) + "123456" + yen + "\r\n");
  EXPECT_EQ(lay({3, texts::kMonthNetIncome, texts::kTwoBlanks, -4520, texts::kYen})[0],
            blanks(11) + "3" + net + blanks(9) + "-4520" + yen + "\r\n");

  const std::string total = lay({texts::kTotalIs, 987654, texts::kYenDesu})[0];
  EXPECT_EQ(total, std::string(texts::kTotalIs.sjis) + blanks(6) + "987654" +
                       std::string(texts::kYenDesu.sjis) + "\r\n");
  // 15 bytes of text and nine blanks make 24, the length of kTotalIs, so both numbers end in the
  // same column. The 14 blanks are those nine and five of padding before seven digits.
  const std::string remaining =
      lay({texts::kRemaining, texts::kNineBlanks, 1030000, texts::kYenDesu})[0];
  EXPECT_EQ(remaining, std::string(texts::kRemaining.sjis) + blanks(14) + "1030000" +
                           std::string(texts::kYenDesu.sjis) + "\r\n");
  // The last digit of each number is byte 36.
  EXPECT_EQ(total.find("987654") + 6, 36u);
  // The search cannot stop at the 103 that opens the text, because 0x96 follows it there instead
  // of a 0.
  EXPECT_EQ(remaining.find("1030000") + 7, 36u);
}

TEST(Record, ATextBreaksAfterByte256WithNoMark) {
  const std::string long_text = std::string(250, 'a') + std::string(10, 'b');
  const auto lines = lay({std::string_view(long_text)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(250, 'a') + std::string(6, 'b') + "\r\n");
  EXPECT_EQ(lines[1], std::string(4, 'b') + "\r\n");
}

TEST(Record, ABreakMayFallInsideATwoByteCharacter) {
  const std::string text = std::string(255, 'a') + std::string(texts::kYen.sjis);
  const auto lines = lay({std::string_view(text)});
  ASSERT_EQ(lines.size(), 2u);
  // Byte 256 is 0x89, the first half of the character, and 0x7E opens the next record. The pair is
  // not kept whole by ending the record early.
  EXPECT_EQ(lines[0], std::string(255, 'a') + "\x89\r\n");
  EXPECT_EQ(lines[1], "\x7E\r\n");
}

// The sink learns which records begin with the second half of a character,
// so that a conversion can tell a lone second byte (0x40 to 0x7E look like
// ASCII) from a character of its own.
TEST(Record, TellsTheSinkWhichRecordsBeginInsideACharacter) {
  const std::string yen(texts::kYen.sjis);  // 0x89 0x7E
  std::string twice_split = std::string(255, 'a');
  // The 513 bytes give records of 256, 256 and 1. Bytes 256 and 512 are both 0x89, so the second
  // and the third record each begin with 0x7E.
  for (int i = 0; i < 129; ++i) twice_split += yen;  // 255 + 258 bytes: both breaks split
  std::string lead_bytes_as_seconds;  // 0x81 0x81 ... : every second byte is a lead byte value
  // 0x81 is valid as either half, so the last byte before the break does not tell which half it
  // is; only counting pairs from the start of the text does.
  for (int i = 0; i < 129; ++i) lead_bytes_as_seconds += "\x81\x81";
  // The lambdas capture by reference and pass views, so these strings must be locals that live
  // until the loop has run.
  const std::string a250(250, 'a'), a254(254, 'a'), a255(255, 'a'), a256(256, 'a');
  const std::string split_once = a255 + yen;
  const std::string between = a254 + yen + yen;
  const std::string before_number = a250 + yen;
  const struct {
    const char* name;
    std::function<void(RecordSink&)> lay;
    std::vector<bool> mid_character;
  } cases[] = {
      {"short", [&](RecordSink& s) { lay_out({texts::kYen}, s); }, {false}},
      {"split once",
       [&](RecordSink& s) { lay_out({std::string_view(split_once)}, s); },
       {false, true}},
      {"split at both breaks",
       [&](RecordSink& s) { lay_out({std::string_view(twice_split)}, s); },
       {false, true, true}},
      {"break between characters",
       [&](RecordSink& s) { lay_out({std::string_view(between)}, s); },
       {false, false}},
      // 258 bytes: byte 256 is a second byte although 0x81 can begin a
      // character.
      {"second bytes that look like first bytes",
       [&](RecordSink& s) { lay_out({std::string_view(lead_bytes_as_seconds)}, s); },
       {false, false}},
      {"new text at the break",
       [&](RecordSink& s) {
         // The first text fills the record exactly, so the second begins the next one with a whole
         // character.
         lay_out({std::string_view(a256), texts::kYen}, s);
       },
       {false, false}},
      {"number moves whole",
       [&](RecordSink& s) {
         // 252 bytes are taken and the field would end at 264, so the next record opens with the
         // number's padding.
         lay_out({std::string_view(before_number), 5}, s);
       },
       {false, false}},
  };
  // Comparing the whole vector checks the number of records as well as each flag.
  for (const auto& c : cases) {
    Lines sink;
    c.lay(sink);
    EXPECT_EQ(sink.mid_character, c.mid_character) << c.name;
  }
}

TEST(Record, ANumberFieldThatWouldCrossByte256MovesWhole) {
  // 244 bytes leave room for one field; 245 do not.
  const std::string x244(244, 'x');
  const std::string x245(245, 'x');
  auto fits = lay({std::string_view(x244), 7});
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].size(), 256u + 2u);

  // The field would end at byte 257, so the first record stops short at 245 without padding, and
  // the text after the number follows it into the second.
  auto moves = lay({std::string_view(x245), 7, "!"});
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0], std::string(245, 'x') + "\r\n");
  EXPECT_EQ(moves[1], blanks(11) + "7!\r\n");
}

TEST(Record, ExactlyFullRecordEndsWithoutAnEmptyContinuation) {
  const std::string z256(256, 'z');
  const auto lines = lay({std::string_view(z256)});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 258u);
}

}  // namespace
}  // namespace tbk
