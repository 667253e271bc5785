#include "console/reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/memory_console.h"

namespace tbk {
namespace {

using testkit::MemoryInput;

// A read's outcome as one word, for tables: "850", "unchanged", "IO-07" or
// "IO-09 end of file".
std::string describe(const ReadOutcome& o) {
  switch (o.kind) {
    case ReadOutcome::Kind::kStored:
      return std::to_string(o.value);
    case ReadOutcome::Kind::kUnchanged:
      return "unchanged";
    case ReadOutcome::Kind::kStop: {
      const std::string code(code_text(stop_entry(o.stop).code));
      return o.detail != nullptr ? code + " " + o.detail : code;
    }
  }
  return "?";
}

// Outcomes of successive reads of `input`, until one stops the run.
std::vector<std::string> reads(const std::string& input, bool terminal = false,
                               std::size_t chunk = 1 << 16) {
  MemoryInput in(input, terminal);
  in.chunk = chunk;
  LineReader lines(in);
  std::vector<std::string> out;
  for (int i = 0; i < 8; ++i) {
    const ReadOutcome o = read_whole(lines);
    out.push_back(describe(o));
    if (o.kind == ReadOutcome::Kind::kStop) break;
  }
  return out;
}

std::string first_read(const std::string& input, bool terminal = false) {
  return reads(input, terminal)[0];
}

struct Case {
  const char* name;
  std::string line;  // one typed line, without its line feed
  const char* outcome;
};

// One line typed at the prompt: what the read makes of it.
TEST(WholeNumberRead, OneLineTable) {
  const Case cases[] = {
      {"plain", "850", "850"},
      {"blanks around", " 850 ", "850"},
      {"tab before", "\t850", "850"},
      {"plus sign", "+850", "850"},
      {"negative", "-5", "-5"},
      {"leading zeros", "00850", "850"},
      {"comma then more", "850,900", "850"},
      {"comma blank more", "850, 900", "850"},
      {"slash after", "850/", "850"},
      {"parenthesis after", "850)", "850"},
      {"blank then text", "850 abc", "850"},
      {"point after", "850.", "IO-07"},
      {"exponent", "8.5E2", "IO-07"},
      {"point first", ".5", "IO-07"},
      {"letter after", "85a", "IO-07"},
      {"inner sign", "8-5", "IO-07"},
      {"open parenthesis after", "850(", "IO-07"},
      {"sign alone", "+", "IO-07"},
      {"minus blank digit", "- 5", "IO-07"},
      {"word", "abc", "IO-07"},
      {"full-width digits", "\x82\x57\x82\x54\x82\x4F", "IO-07"},
      {"full-width blank first",
       "\x81\x40"
       "850",
       "IO-07"},
      {"carriage return inside", "850\r5", "IO-07"},
      {"control byte", "\x01", "IO-07"},
      {"largest", "2147483647", "2147483647"},
      {"one past largest", "2147483648", "IO-37"},
      {"smallest", "-2147483648", "-2147483648"},
      {"one past smallest", "-2147483649", "IO-37"},
      {"leading zeros do not count", "000000000002147483647", "2147483647"},
      {"both faults: bad byte wins", "99999999999x", "IO-07"},
      {"comma alone", ",", "unchanged"},
      {"comma then value", ", 850", "unchanged"},
      {"slash alone", "/", "unchanged"},
      {"repeat count", "3*7", "7"},
      {"signed repeat count", "+3*7", "7"},
      {"repeat count at end", "3*", "unchanged"},
      {"repeat count then blank", "3* 7", "unchanged"},
      {"repeat count then comma", "3*,", "unchanged"},
      {"repeat count then slash", "3*/", "unchanged"},
      {"repeat count then tab", "3*\t7", "IO-07"},
      {"blank before asterisk", "3 *7", "3"},
      {"zero repeat count", "0*7", "IO-07"},
      {"negative repeat count", "-1*7", "IO-07"},
      {"asterisk alone", "*7", "IO-07"},
      {"repeat count wraps to negative", "2147483648*7", "IO-07"},
      {"repeat count wraps to one", "4294967297*7", "7"},
      {"repeat count 65536 counts as none", "65536*7", "7"},
      {"repeat count 65536 then blank", "65536* 7", "7"},
      {"repeat count 65537 then blank", "65537* 7", "unchanged"},
      {"repeat count then value of range", "2*2147483648", "IO-37"},
      {"logical T", "T", "IO-11"},
      {"logical f", "f", "IO-11"},
      {"logical word", "TRUE", "IO-11"},
      {"dotted logical", ".TRUE.", "IO-11"},
      {"dotted small logical", ".f", "IO-11"},
      {"point alone", ".", "IO-07"},
      {"character value", "'850'", "IO-11"},
      {"unclosed character value", "'850", "IO-11"},
      {"pair", "(1,2)", "IO-11"},
      {"pair with blanks and reals", "( 1.5 , -2E3 )", "IO-11"},
      {"pair text after", "(1,2)abc", "IO-11"},
      {"pair missing second", "(1,)", "IO-07"},
      {"pair one number", "(1)", "IO-07"},
      {"pair bad number", "(1x,2)", "IO-07"},
      {"pair empty", "()", "IO-07"},
      {"pair open at end", "(", "IO-07"},
      {"pair exponent without digits", "(1E,2)", "IO-07"},
      {"other punctuation", "#850", "IO-07"},
      {"letter", "x", "IO-07"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_read(c.line + "\n"), c.outcome) << c.name;
    // The same line ended by CR LF reads the same.
    EXPECT_EQ(first_read(c.line + "\r\n"), c.outcome) << c.name << " (CR LF)";
  }
}

TEST(WholeNumberRead, RestOfTheLineIsNotSeenByTheNextRead) {
  EXPECT_EQ(reads("850,900\n5\n"), (std::vector<std::string>{"850", "5", "IO-09 end of file"}));
  EXPECT_EQ(reads(", 850\n6\n"), (std::vector<std::string>{"unchanged", "6", "IO-09 end of file"}));
  EXPECT_EQ(reads("3*\n4\n"), (std::vector<std::string>{"unchanged", "4", "IO-09 end of file"}));
}

TEST(WholeNumberRead, BlankLinesArePassedOver) {
  EXPECT_EQ(reads("\n\n \t \n  850\n"), (std::vector<std::string>{"850", "IO-09 end of file"}));
  // A repeat count of 0 in 16 bits at the end of a line: on to the next line.
  EXPECT_EQ(reads("65536*\n9\n"), (std::vector<std::string>{"9", "IO-09 end of file"}));
  EXPECT_EQ(reads("\n \n"), (std::vector<std::string>{"IO-09 end of file"}));
}

TEST(WholeNumberRead, OnlyTheFirst256BytesOfALineCount) {
  const std::string blanks256(256, ' ');
  // Cut to its blanks, the line is passed over; the next line is read.
  EXPECT_EQ(reads(blanks256 + "850\n7\n"), (std::vector<std::string>{"7", "IO-09 end of file"}));
  EXPECT_EQ(reads(std::string(255, ' ') + "850\n7\n"),
            (std::vector<std::string>{"8", "7", "IO-09 end of file"}));
  // The dropped tail, however long, is consumed and never read.
  EXPECT_EQ(reads("5 " + std::string(300000, 'x') + "\n6\n"),
            (std::vector<std::string>{"5", "6", "IO-09 end of file"}));
  // A carriage return before the line feed is dropped even at the limit.
  EXPECT_EQ(reads(std::string(253, ' ') + "850\r\n"),
            (std::vector<std::string>{"850", "IO-09 end of file"}));
  // ... but a carriage return at byte 256 that is not right before it stays.
  EXPECT_EQ(reads(std::string(253, ' ') + "85\r\r\n"), (std::vector<std::string>{"IO-07"}));
}

TEST(WholeNumberRead, LastLineWithoutLineFeedIsALine) {
  EXPECT_EQ(reads("850"), (std::vector<std::string>{"850", "IO-09 end of file"}));
  EXPECT_EQ(reads("1\n850"), (std::vector<std::string>{"1", "850", "IO-09 end of file"}));
  EXPECT_EQ(reads(""), (std::vector<std::string>{"IO-09 end of file"}));
}

TEST(WholeNumberRead, EndOfInputByteInAFileOrPipe) {
  // The bytes before 0x1A form a line; the 0x1A stays for the next read.
  EXPECT_EQ(reads("850\x1A\n5\n"), (std::vector<std::string>{"850", "IO-09 end of file"}));
  EXPECT_EQ(reads("\x1A"
                  "850\n"),
            (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("\n\x1A\n850\n"), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads(std::string(300, ' ') + "\x1A"
                                          "\n5\n"),
            (std::vector<std::string>{"IO-09 end of file"}));
}

TEST(WholeNumberRead, EndOfInputByteAtATerminal) {
  // A line holding 0x1A anywhere is the end of input.
  EXPECT_EQ(reads("\x1A\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("850\x1A\n5\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("850 \x1A\n5\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("7\n" + std::string(300, ' ') + "\x1A\n", true),
            (std::vector<std::string>{"7", "IO-09 end of file"}));
  // Everything else reads as from a file.
  EXPECT_EQ(reads("850\r\n,\n", true),
            (std::vector<std::string>{"850", "unchanged", "IO-09 end of file"}));
}

TEST(WholeNumberRead, LinesMayArriveInAnyPieces) {
  const std::string input = "  12\r\n\n3*\n" + std::string(400, ' ') + "\n(1,\n\n 2\n)\n";
  const std::vector<std::string> whole = reads(input);
  EXPECT_EQ(whole, (std::vector<std::string>{"12", "unchanged", "IO-11"}));
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 255u, 256u, 257u}) {
    EXPECT_EQ(reads(input, false, chunk), whole) << "chunk " << chunk;
  }
}

TEST(WholeNumberRead, PairRunsOnOverLinesAfterItsFirstNumber) {
  EXPECT_EQ(first_read("(1\n,2)\n"), "IO-11");
  EXPECT_EQ(first_read("(1,\n\n2\n)\n"), "IO-11");
  EXPECT_EQ(first_read("(\n1,2)\n"), "IO-07");
  EXPECT_EQ(first_read("(1,\n"), "IO-09 end of file");
  EXPECT_EQ(first_read("(1,2\nx\n"), "IO-07");
}

TEST(WholeNumberRead, PlatformFailureCarriesItsText) {
  MemoryInput in("850\n");
  in.failure_at_end = "Input/output error";
  LineReader lines(in);
  EXPECT_EQ(describe(read_whole(lines)), "850");
  EXPECT_EQ(describe(read_whole(lines)), "IO-09 Input/output error");

  // A failure in the middle of a line stops the read too.
  MemoryInput partial("85");
  partial.failure_at_end = "Input/output error";
  LineReader partial_lines(partial);
  EXPECT_EQ(describe(read_whole(partial_lines)), "IO-09 Input/output error");
}

TEST(LineReader, MemoryStaysFixedWhateverTheLineLength) {
  // Ten megabytes in one line pass through the fixed buffers.
  MemoryInput in(std::string(10 << 20, '9') + "\n1\n");
  LineReader lines(in);
  ASSERT_EQ(lines.next(), LineReader::Got::kLine);
  EXPECT_EQ(lines.line(), std::string(256, '9'));
  ASSERT_EQ(lines.next(), LineReader::Got::kLine);
  EXPECT_EQ(lines.line(), "1");
  EXPECT_EQ(lines.next(), LineReader::Got::kEnd);
  EXPECT_LE(sizeof(LineReader), LineReader::kBufferSize + 1024);
}

}  // namespace
}  // namespace tbk
