// The words of the diagnostic lines: a plain Japanese message for every kind
// of stop, kept with the program's other texts, and a whole line that fits
// the 256-byte limit in either output encoding.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "console/run.h"
#include "console/stops.h"
#include "console/texts.h"
#include "console/utf8.h"
#include "platform/sjis.h"
#include "testkit/iconv.h"
#include "testkit/memory_console.h"

namespace tbk {
namespace {

bool is_listed(std::string_view message) {
  for (const texts::Text* text : texts::kAll) {
    if (text->sjis == message) return true;
  }
  return false;
}

TEST(Diagnostics, EveryMessageIsJapaneseAndAmongTheTexts) {
  std::set<std::string_view> messages;
  for (const StopEntry& entry : kStops) {
    const std::string_view code = code_text(entry.code);
    EXPECT_TRUE(is_listed(entry.message)) << code << ": not in texts::kAll";
    // Japanese: Shift_JIS with two-byte characters, most of it.
    const std::string utf8 = testkit::cp932_to_utf8(entry.message);
    std::size_t two_byte = 0;
    for (std::size_t i = 0; i < entry.message.size(); ++i) {
      if (sjis::is_lead_byte(static_cast<unsigned char>(entry.message[i]))) {
        ++two_byte;
        ++i;
      }
    }
    EXPECT_GT(two_byte * 2, entry.message.size() / 2) << code << ": " << utf8;
    EXPECT_TRUE(messages.insert(entry.message).second) << code << ": a message of two kinds";
  }
}

// The longest detail each kind of stop carries: for the failures of standard
// input and output, the C library's longest failure text, "end of file" or
// "disk full"; for a variable its letter; for an element the name with the
// largest subscript, Z(100), whose subscript also comes before the message;
// the other kinds carry none.
std::size_t longest_detail(Stop kind) {
  switch (kind) {
    case Stop::kReadFailed:
    case Stop::kWriteFailed:
    case Stop::kCloseFailed: {
      std::size_t longest = std::strlen("end of file");
      for (int e = 0; e < 200; ++e) longest = std::max(longest, std::strlen(std::strerror(e)));
      return longest;
    }
    case Stop::kUtf16Input:
      return std::string("UTF-16 LE").size();
    case Stop::kUnsetVariable:
      return 1;
    case Stop::kUnsetElement:
      return std::string("Z(100)").size() + std::string("100").size();
    case Stop::kNotWholeNumber:
    case Stop::kThousandsSeparator:
    case Stop::kOtherKind:
    case Stop::kOutOfRange:
    case Stop::kInterrupt:
      return 0;
  }
  return kRecordLimit;  // not reached: every kind is listed above
}

TEST(Diagnostics, EveryLineFitsTheLineLimitInBothEncodings) {
  for (const StopEntry& entry : kStops) {
    const std::size_t detail = longest_detail(entry.kind);
    std::string utf8;
    utf8::append(utf8, entry.message);
    for (const std::string& message : {std::string(entry.message), utf8}) {
      std::string line = "*ERR* " + std::string(code_text(entry.code)) + " " + message;
      if (detail != 0) line += ": " + std::string(detail, 'x');
      EXPECT_LE(line.size(), kRecordLimit) << code_text(entry.code) << " " << utf8;
    }
  }
}

// Each kind's whole line, as a UTF-8 terminal shows it, with a detail of the
// kind it carries. The run has ended when the line is read: every message
// says what happened and to start again, and none asks for an answer to be
// typed again.
TEST(Diagnostics, EachKindSaysWhatHappenedAndToStartAgain) {
  const struct {
    Stop kind;
    const char* detail;
    const char* line;
  } cases[] = {
      {Stop::kNotWholeNumber, "",
       "*ERR* IO-07 答えを数として読めませんでした。はじめからやり直し、半角数字だけで記入して下さ"
       "い(小数点やカンマ、「円」などの文字、全角数字は使えません)"},
      {Stop::kThousandsSeparator, "",
       "*ERR* IO-07 数をカンマで区切ることはできません。はじめからやり直し、半角数字だけで記入して"
       "下さい(例：1,200ではなく1200)"},
      {Stop::kUtf16Input, "UTF-16 LE",
       "*ERR* IO-07 "
       "答えのファイルがUTF-"
       "16なので読めません。メモ帳の「名前を付けて保存」で「エンコード」を「UTF-"
       "8」か「ANSI」にして保存し直し、はじめからやり直して下さい: UTF-16 LE"},
      {Stop::kOtherKind, "",
       "*ERR* IO-11 答えが文字や記号で始まっています。はじめからやり直し、半角数字だけで記入して下"
       "さい(例：850)"},
      {Stop::kOutOfRange, "",
       "*ERR* IO-37 数の桁が多すぎます。答えを確かめて、はじめからやり直して下さい"},
      {Stop::kReadFailed, "end of file",
       "*ERR* IO-09 答えがそろう前に入力が終わったか、読み込みに失敗しました。はじめからやり直して"
       "下さい(答えは時給から12月分まで15個です): end of file"},
      {Stop::kWriteFailed, "disk full",
       "*ERR* IO-09 結果を書き出せませんでした。書き出し先(ファイルやディスクの空きなど)を確かめて"
       "、はじめからやり直して下さい: disk full"},
      {Stop::kCloseFailed, "Input/output error",
       "*ERR* IO-09 出力を閉じられず、結果が欠けたかもしれません。書き出し先を確かめて、はじめから"
       "やり直して下さい: Input/output error"},
      {Stop::kUnsetVariable, "B",
       "*ERR* UV-05 数のない答えがありました(「,」や「/」だけの答えなど)。はじめからやり直し、半角"
       "数字だけで記入して下さい(Aは時給、Bは勤務時間、Cは交通費): B"},
      {Stop::kUnsetElement, "Z(3)",
       "*ERR* UV-05 3月の振込額は1日分の手取り未満か多すぎて、日数を推定できません。確かめ、はじめ"
       "からやり直して下さい。正しい額なら、その月を0にし、残りからその額を引いて下さい: Z(3)"},
      {Stop::kInterrupt, "",
       "*ERR* KO-05 中断のキー(Ctrl-C)が押されたので終了しました。計算するには、はじめからやり直"
       "して下さい"},
  };
  ASSERT_EQ(std::size(cases), kStops.size());
  for (const auto& c : cases) {
    testkit::MemoryConsole mc("");
    tbk::Run run(mc.console, platform::Encoding::kUtf8);
    run.statement("READ A");
    try {
      run.stop_run(c.kind, c.detail);
    } catch (const RunStopped&) {
    }
    EXPECT_EQ(mc.out.bytes(), std::string(c.line) + "\r\n  in MAIN PROGRAM at READ A\r\n");
    const std::string_view line = c.line;
    EXPECT_NE(line.find("はじめからやり直"), std::string_view::npos) << c.line;
    for (const char* again : {"記入し直", "入力し直", "打ち直", "もう一度記入", "再入力"}) {
      EXPECT_EQ(line.find(again), std::string_view::npos) << c.line;
    }
  }
}

// The run writes the message in the output encoding and the detail as it
// came: "*ERR* ", the code, the message, ": " and the detail, then the
// traceback.
TEST(Diagnostics, TheMessageIsInTheOutputEncodingAndTheDetailAsItCame) {
  for (const platform::Encoding encoding :
       {platform::Encoding::kShiftJis, platform::Encoding::kUtf8}) {
    testkit::MemoryConsole mc("850\n");
    mc.in.failure_at_end = "\xE6\x99\x82 platform text";  // already in the output encoding
    tbk::Run run(mc.console, encoding);
    Whole a;
    run.statement("READ A");
    run.read(a);
    run.statement("READ B");
    EXPECT_THROW(run.read(a), RunStopped);
    std::string message(texts::kStopReadFailed.sjis);
    if (encoding == platform::Encoding::kUtf8) {
      message = reinterpret_cast<const char*>(texts::kStopReadFailed.reading);
    }
    EXPECT_EQ(mc.out.bytes(),
              "*ERR* IO-09 " + message +
                  ": \xE6\x99\x82 platform text\r\n  in MAIN PROGRAM at READ B\r\n");
  }
}

}  // namespace
}  // namespace tbk
