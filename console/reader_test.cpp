#include "console/reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/memory_console.h"

namespace tbk {
namespace {

using testkit::MemoryInput;

// A read's outcome as one word, for tables: "850", "unchanged", "IO-07",
// "IO-07 comma" (the stop for an amount written as 1,200, which shares its
// code) or "IO-09 end of file".
std::string describe(const ReadOutcome& o) {
  switch (o.kind) {
    case ReadOutcome::Kind::kStored:
      return std::to_string(o.value);
    case ReadOutcome::Kind::kUnchanged:
      return "unchanged";
    case ReadOutcome::Kind::kStop: {
      const std::string code(code_text(stop_entry(o.stop).code));
      if (o.stop == Stop::kThousandsSeparator) return code + " comma";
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
      {"comma blank more", "850, 900", "850"},
      {"comma two digits", "850,90", "850"},
      {"comma four digits", "850,9000", "850"},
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
      // An amount written as people write yen is refused: one to three
      // digits, a comma and exactly three digits, then the end of the line or
      // a byte that is not a digit.
      {"thousands", "1,200", "IO-07 comma"},
      {"thousands twice", "1,200,000", "IO-07 comma"},
      {"thousands then yen", "12,345\x89\x7E", "IO-07 comma"},
      {"thousands repeated", "3*1,200", "IO-07 comma"},
      {"thousands negative", "-1,200", "IO-07 comma"},
      {"thousands plus sign", "+1,200", "IO-07 comma"},
      {"thousands then blank", "1,200 ", "IO-07 comma"},
      {"thousands then slash", "1,200/", "IO-07 comma"},
      {"thousands then point", "1,200.5", "IO-07 comma"},
      {"three digits, three digits", "850,900", "IO-07 comma"},
      {"thousands after blanks", "  999,999", "IO-07 comma"},
      // Every other comma keeps its meaning.
      {"comma then four digits", "1,2000", "1"},
      // Each condition on its own: the comma, and each of the three digits.
      {"blank then three digits", "1 200", "1"},
      {"slash then three digits", "1/200", "1"},
      {"parenthesis then three digits", "1)200", "1"},
      {"comma, letter, two digits", "1,x00", "1"},
      {"comma, digit, letter, digit", "1,2x0", "1"},
      {"comma, two digits, letter", "1,20x", "1"},
      {"comma then two digits", "1,20", "1"},
      {"four digits then comma", "1234,567", "1234"},
      {"comma then sign and digits", "1,-200", "1"},
      {"comma then blank and three digits", "1, 200", "1"},
      {"two commas", "1,,200", "1"},
      {"comma then three digits, not a number before", "1x,200", "IO-07"},
      {"thousands in a pair", "(1,200)", "IO-11"},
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
      // 256 is not 0 in 16 bits: it counts, and the blank after it is a null
      // value.
      {"repeat count 256 then blank", "256* 7", "unchanged"},
      {"repeat count then value of range", "2*2147483648", "IO-37"},
      {"logical T", "T", "IO-11"},
      {"logical f", "f", "IO-11"},
      {"logical t", "t", "IO-11"},
      {"logical F", "F", "IO-11"},
      {"logical word", "TRUE", "IO-11"},
      {"dotted logical", ".TRUE.", "IO-11"},
      {"dotted small logical", ".f", "IO-11"},
      {"dotted small t", ".true.", "IO-11"},
      {"dotted F", ".FALSE.", "IO-11"},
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
      {"pair exponent e", "(1e2,3)", "IO-11"},
      {"pair exponent D", "(1D2,3)", "IO-11"},
      {"pair exponent d", "(1,2d3)", "IO-11"},
      {"pair exponent plus", "(1E+2,3)", "IO-11"},
      {"pair exponent minus", "(1,2D-3)", "IO-11"},
      {"pair exponent sign alone", "(1E+,2)", "IO-07"},
      {"pair other exponent letter", "(1X2,3)", "IO-07"},
      {"pair point forms", "(.5,-7.)", "IO-11"},
      {"pair point alone", "(.,1)", "IO-07"},
      {"pair ends after first number", "(1", "IO-09 end of file"},
      {"pair ends after second number", "(1,2", "IO-09 end of file"},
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
  EXPECT_EQ(reads("850,9000\n5\n"), (std::vector<std::string>{"850", "5", "IO-09 end of file"}));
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
  // ... and when it is byte 256 itself: nothing is dropped after it, so the
  // line is not cut.
  EXPECT_EQ(reads(std::string(250, ' ') + "12345\r\n"),
            (std::vector<std::string>{"12345", "IO-09 end of file"}));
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
  // A byte below 0x1A after it (the carriage return) does not undo that.
  EXPECT_EQ(reads("\x1A\r\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("850\x1A\n5\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("850 \x1A\n5\n", true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads("7\n" + std::string(300, ' ') + "\x1A\n", true),
            (std::vector<std::string>{"7", "IO-09 end of file"}));
  // ... even past byte 256, where the rest of the line is dropped: the 850
  // before it is not used. From a file the same line gives 850.
  const std::string late_end_byte = "850" + std::string(253, ' ') + "\x1A\n5\n";
  EXPECT_EQ(reads(late_end_byte, true), (std::vector<std::string>{"IO-09 end of file"}));
  EXPECT_EQ(reads(late_end_byte, false), (std::vector<std::string>{"850", "IO-09 end of file"}));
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

// The start of the input: a UTF-8 byte order mark, as Notepad writes with
// 「UTF-8 (BOM 付き)」, is passed over as if it were not there, however the
// bytes arrive; only the first three bytes of the input can be one. A
// UTF-16 input stops at the first read, naming which.
TEST(WholeNumberRead, StartOfTheInput) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> outcomes;
  } cases[] = {
      {"mark", mark + "850\r\n5\r\n", {"850", "5", "IO-09 end of file"}},
      {"mark, empty line", mark + "\n\n850\n", {"850", "IO-09 end of file"}},
      {"mark alone", mark, {"IO-09 end of file"}},
      {"mark, 0x1A",
       mark + "\x1A"
              "850\n",
       {"IO-09 end of file"}},
      // The 256 bytes that count start after the mark.
      {"mark, then a full line",
       mark + std::string(253, ' ') + "850\n7\n",
       {"850", "7", "IO-09 end of file"}},
      {"two bytes of the mark",
       "\xEF\xBB"
       "850\n",
       {"IO-07"}},
      {"one byte of the mark", "\xEF", {"IO-07"}},
      {"mark after a blank", " " + mark + "850\n", {"IO-07"}},
      {"mark on the second line", "850\n" + mark + "5\n", {"850", "IO-07"}},
      {"mark twice", mark + mark + "850\n", {"IO-07"}},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "8\0"
                   "5\0"
                   "0\0\r\0\n\0",
                   12),
       {"IO-07 UTF-16 LE"}},
      {"UTF-16 BE",
       std::string("\xFE\xFF\0"
                   "8\0"
                   "5\0"
                   "0\0\r\0\n",
                   12),
       {"IO-07 UTF-16 BE"}},
      {"UTF-16 LE, no mark",
       std::string("8\0"
                   "5\0"
                   "0\0\n\0",
                   8),
       {"IO-07 UTF-16 LE"}},
      {"UTF-16 BE, no mark",
       std::string("\0"
                   "8\0"
                   "5\0"
                   "0\0\n",
                   8),
       {"IO-07 UTF-16 BE"}},
      {"UTF-16 mark alone", "\xFF\xFE", {"IO-07 UTF-16 LE"}},
      {"NUL after the value", std::string("850\0\n", 5), {"IO-07 UTF-16 LE"}},
      {"NUL on the second line", std::string("850\n\0\n", 6), {"850", "IO-07"}},
      {"UTF-16 mark on the second line", "850\n\xFF\xFE\n", {"850", "IO-07"}},
      {"UTF-16 after 0x1A", "\x1A\xFF\xFE", {"IO-09 end of file"}},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 16}) {
      EXPECT_EQ(reads(c.input, false, chunk), c.outcomes) << c.name << ", chunk " << chunk;
    }
  }
  // At a terminal (the web page, a pasted answer) the same.
  EXPECT_EQ(reads(mark + "850\n", true), (std::vector<std::string>{"850", "IO-09 end of file"}));
  // A read failure right after the first byte of what may be a mark is
  // still reported, after that byte's line.
  MemoryInput in("\xEF");
  in.chunk = 1;
  in.failure_at_end = "Input/output error";
  LineReader lines(in);
  EXPECT_EQ(describe(read_whole(lines)), "IO-09 Input/output error");
  // The end of the input met while looking for a mark is not asked for a
  // second time, just as for any other last line (at a terminal that read
  // would wait for a second Ctrl-D).
  for (const std::string input : {"\xEF", "\xEF\xBB", "x"}) {
    MemoryInput ends(input);
    ends.chunk = 1;
    LineReader end_lines(ends);
    EXPECT_EQ(describe(read_whole(end_lines)), "IO-07") << input;
    EXPECT_EQ(ends.reads, input.size() + 1) << input;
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

// The scan over line feeds at every start alignment and every length up to
// past one step (it compares a step of eight words, then one word, then
// bytes), with
// the first other byte at every place. The bytes it must stop at include
// those one bit away from a line feed and 0x8A (a line feed with the top bit
// set). Each region is a heap block of its own, so a read past its end shows
// under AddressSanitizer; a second run puts line feeds right after the end,
// so a scan that runs past the end returns the wrong place.
TEST(PassLineFeeds, FindsTheFirstOtherByteAtEveryAlignmentAndLength) {
  const char others[] = {'\0', '\x0B', '\x08', '\x0E', '\x2A', '\x8A', '\r', ' ', '\x1A', '\xFF'};
  constexpr std::size_t kAlignments = 16;
  constexpr std::size_t kLongest = 8 * 8 + 8 + 8 + 3;
  std::vector<std::string> wrong;
  for (const bool line_feeds_after : {false, true}) {
    const std::size_t after = line_feeds_after ? 40 : 0;
    for (std::size_t align = 0; align < kAlignments; ++align) {
      for (std::size_t length = 0; length <= kLongest; ++length) {
        // `length` means none: the region is all line feeds.
        for (std::size_t first = 0; first <= length; ++first) {
          for (const char other : others) {
            if (first == length && other != others[0]) continue;
            const auto block = std::make_unique<char[]>(align + length + after);
            char* const from = block.get() + align;
            std::memset(block.get(), 'x', align);
            std::memset(from, '\n', length + after);
            if (first < length) from[first] = other;
            // Bytes after the first other one do not matter: make them differ.
            for (std::size_t i = first + 1; i < length; ++i) from[i] = i % 2 != 0 ? '\n' : other;
            const std::size_t got =
                static_cast<std::size_t>(pass_line_feeds(from, from + length) - from);
            if (got != first) {
              wrong.push_back("align " + std::to_string(align) + " length " +
                              std::to_string(length) + " first " + std::to_string(first) +
                              " byte " + std::to_string(static_cast<unsigned char>(other)) +
                              (line_feeds_after ? " (line feeds after)" : "") + ": got " +
                              std::to_string(got));
            }
          }
        }
      }
    }
  }
  if (wrong.size() > 10) wrong.resize(10);
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Runs of empty lines of every length around the scan's word sizes, split
// into reads of sizes that cut them at every kind of place, before a value,
// a 0x1A, a line of a carriage return, or the end of the input.
TEST(WholeNumberRead, RunsOfEmptyLinesEndWhereTheyShould) {
  struct Tail {
    const char* bytes;
    std::vector<std::string> file;      // from a file or pipe
    std::vector<std::string> terminal;  // at a terminal
  };
  const std::vector<std::string> end = {"IO-09 end of file"};
  const Tail tails[] = {
      {"8\n", {"8", "IO-09 end of file"}, {"8", "IO-09 end of file"}},
      {" 8\n", {"8", "IO-09 end of file"}, {"8", "IO-09 end of file"}},
      {"\r\n8\n", {"8", "IO-09 end of file"}, {"8", "IO-09 end of file"}},
      {"\x1A"
       "8\n",
       end, end},
      {"x\n", {"IO-07"}, {"IO-07"}},
      {"", end, end},
  };
  for (const Tail& tail : tails) {
    for (std::size_t empty = 0; empty <= 70; ++empty) {
      // A value first, so the run starts at every place in a word.
      for (const char* before : {"7\n", "07\n", "007\n"}) {
        const std::string input = before + std::string(empty, '\n') + tail.bytes;
        for (const std::size_t chunk : {1u, 5u, 8u, 9u, 31u, 32u, 33u, 64u, 65u, 1u << 16}) {
          for (const bool terminal : {false, true}) {
            std::vector<std::string> want = {"7"};
            const std::vector<std::string>& rest = terminal ? tail.terminal : tail.file;
            want.insert(want.end(), rest.begin(), rest.end());
            EXPECT_EQ(reads(input, terminal, chunk), want)
                << "tail " << testing::PrintToString(std::string(tail.bytes)) << ", " << empty
                << " empty lines after " << testing::PrintToString(std::string(before))
                << ", reads of " << chunk << (terminal ? ", terminal" : "");
          }
        }
      }
    }
  }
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
