/*
 * Checks the table of stops that the diagnostic line and the exit status are taken from. The tests
 * walk kStops entry by entry and the codes by number, so a new kind or code is covered without
 * being listed here. The exit statuses and the shared code IO-09 are spelled out, so changing them
 * means changing this test too.
 */
#include "console/stops.h"

#include <cctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tbk {
namespace {

// The size is tested first, so the indexing after it stays in range.
bool well_formed(std::string_view code) {
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return code.size() == 5 && upper(code[0]) && upper(code[1]) && code[2] == '-' && digit(code[3]) &&
         digit(code[4]);
}

TEST(Stops, EveryKindHasAWellFormedCodeAndAMessage) {
  for (const StopEntry& entry : kStops) {
    const std::string_view code = code_text(entry.code);
    EXPECT_TRUE(well_formed(code)) << code;
    EXPECT_FALSE(entry.message.empty()) << code;
    // The message sits between the code and ": detail" on one line.
    EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string_view::npos) << code;
    // Run::report puts one blank before the message and a colon right after it, so a blank at
    // either end would show up in the line.
    EXPECT_NE(entry.message.front(), ' ') << code;
    EXPECT_NE(entry.message.back(), ' ') << code;
  }
}

TEST(Stops, EveryCodeIsUsedAndSpelledOnce) {
  // The codes are the enumerators from 0 up; code_text has no text for a
  // value past the last one.
  std::set<std::string_view> texts;
  int count = 0;
  while (!code_text(static_cast<Code>(count)).empty()) ++count;
  ASSERT_GT(count, 0);
  // Looks past the end for a code that has lost its text. If kIO11, value 2, had none, count would
  // stop at 2 and value 3 would still give "IO-37" here.
  for (int i = count; i < count + 64; ++i) EXPECT_TRUE(code_text(static_cast<Code>(i)).empty());
  for (int i = 0; i < count; ++i) {
    const Code code = static_cast<Code>(i);
    EXPECT_TRUE(well_formed(code_text(code))) << i;
    // insert reports false when the text is already in the set, which means two codes are spelled
    // alike.
    EXPECT_TRUE(texts.insert(code_text(code)).second) << code_text(code);
    bool used = false;
    for (const StopEntry& entry : kStops) used = used || entry.code == code;
    EXPECT_TRUE(used) << code_text(code);
  }
}

TEST(Stops, StatusesAreOneExceptTheInterrupt) {
  for (const StopEntry& entry : kStops) {
    const int want = entry.kind == Stop::kInterrupt ? kExitInterrupted : kExitStopped;
    EXPECT_EQ(entry.status, want) << code_text(entry.code);
    EXPECT_NE(entry.status, kExitNormal);
  }
  EXPECT_EQ(kExitNormal, 0);
  EXPECT_EQ(kExitStopped, 1);
  EXPECT_EQ(kExitInterrupted, 130);
  EXPECT_EQ(kExitUsage, 2);
}

TEST(Stops, KindsThatShareACodeSayDifferentThingsOnReadingWritingAndClosing) {
  // One code, three failures of standard input and output: the message tells
  // the user which.
  const std::set<std::string_view> messages = {stop_entry(Stop::kReadFailed).message,
                                               stop_entry(Stop::kWriteFailed).message,
                                               stop_entry(Stop::kCloseFailed).message};
  // A set drops duplicates, so two equal messages would leave fewer than three.
  EXPECT_EQ(messages.size(), 3u);
  for (const Stop kind : {Stop::kReadFailed, Stop::kWriteFailed, Stop::kCloseFailed})
    EXPECT_EQ(code_text(stop_entry(kind).code), "IO-09");
}

TEST(Stops, EachKindFindsItsOwnEntry) {
  // stop_entry uses the kind as an index without searching, so an entry out of place would answer
  // for another kind.
  for (const StopEntry& entry : kStops) EXPECT_EQ(stop_entry(entry.kind).kind, entry.kind);
}

}  // namespace
}  // namespace tbk
