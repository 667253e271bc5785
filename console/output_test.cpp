/*
 * Runs Output against an in-memory stream that lists each write, to check when bytes leave the
 * buffer, in what order, and what a failed write returns.
 */
#include "console/output.h"

#include <string>

#include <gtest/gtest.h>

#include "testkit/memory_console.h"

namespace tbk {
namespace {

using testkit::MemoryOutput;

TEST(Output, AtATerminalEachRecordIsWrittenAtOnce) {
  MemoryOutput stream(/*terminal=*/true);
  Output out(stream);
  EXPECT_EQ(out.put_record("abc\r\n"), nullptr);
  EXPECT_EQ(out.put_record("de\r\n"), nullptr);
  EXPECT_EQ(stream.writes, (std::vector<std::string>{"abc\r\n", "de\r\n"}));
}

TEST(Output, ToAFileOrPipeBytesGoOutInBlocksOf128) {
  MemoryOutput stream;
  Output out(stream);
  const std::string record(58, 'r');
  EXPECT_EQ(out.put_record(record), nullptr);
  EXPECT_EQ(out.put_record(record), nullptr);
  EXPECT_TRUE(stream.writes.empty());
  EXPECT_EQ(out.put_record(record), nullptr);  // 174 bytes: one full block out
  ASSERT_EQ(stream.writes.size(), 1u);
  EXPECT_EQ(stream.writes[0].size(), 128u);
  EXPECT_EQ(out.flush(), nullptr);
  ASSERT_EQ(stream.writes.size(), 2u);
  EXPECT_EQ(stream.writes[1].size(), 46u);
  EXPECT_EQ(stream.bytes(), record + record + record);

  // A record longer than the buffer fills it as often as it takes.
  EXPECT_EQ(out.put_record(std::string(300, 'x')), nullptr);
  // 300 is 128 + 128 + 44: two more full blocks make four writes, and 44 bytes wait for the flush.
  EXPECT_EQ(stream.writes.size(), 4u);
  EXPECT_EQ(out.flush(), nullptr);
  EXPECT_EQ(stream.writes.back().size(), 44u);
}

TEST(Output, DirectWritesFollowWhatWasBuffered) {
  MemoryOutput stream;
  Output out(stream);
  EXPECT_EQ(out.put_record("first\r\n"), nullptr);
  // No flush is called here: put_direct sends the buffered record first, as a write of its own.
  EXPECT_EQ(out.put_direct("*ERR*\r\n"), nullptr);
  EXPECT_EQ(stream.writes, (std::vector<std::string>{"first\r\n", "*ERR*\r\n"}));
}

TEST(Output, FailuresAreReportedWithTheirText) {
  // At a terminal nothing is buffered, so put_record itself returns the refusal.
  MemoryOutput refused(true);
  refused.failure = "Broken pipe";
  Output broken(refused);
  EXPECT_STREQ(broken.put_record("x\r\n"), "Broken pipe");
  EXPECT_FALSE(broken.writable());

  MemoryOutput full;
  full.capacity = 100;
  Output short_write(full);
  // The 120 bytes fit in the 128-byte buffer, so this succeeds; the capacity of 100 is met only at
  // the flush.
  EXPECT_EQ(short_write.put_record(std::string(120, 'y')), nullptr);
  EXPECT_STREQ(short_write.flush(), "disk full");
  EXPECT_FALSE(short_write.writable());
  EXPECT_EQ(short_write.flush(), nullptr) << "nothing more is written after a failure";
}

}  // namespace
}  // namespace tbk
