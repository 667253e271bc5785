// Every text the program shows, as the Shift_JIS bytes it writes, with the
// Japanese reading beside it and the length in bytes that the screen layout
// relies on. A test proves each byte string is the Shift_JIS encoding of its
// reading. The bytes are escaped because compilers differ in how they would
// convert a Japanese literal.
#pragma once

#include <cstddef>
#include <string_view>

namespace tbk::texts {

// One text in two encodings and its length, all three written by hand, so a change of wording has
// to be made in each. In the lengths below a Japanese character or full-width sign counts two
// bytes and an ASCII character one.
struct Text {
  // Made from a plain literal, so its length is counted up to the first zero byte. The literal
  // lives as long as the program, and the view can be passed around freely.
  std::string_view sjis;   // the bytes written
  // char8_t keeps this UTF-8 form apart from the Shift_JIS bytes in the type system, so one cannot
  // be passed for the other by mistake.
  const char8_t* reading;  // the same text in UTF-8, for people and the test
  // Counts Shift_JIS bytes, not characters: five katakana make the 10 of kTitle. It is a separate
  // number and does not follow sjis by itself.
  std::size_t layout_bytes;
};

// Title line.
inline constexpr Text kTitle{"\x83\x67\x83\x8B\x83\x6F\x83\x6A\x83\x4E", u8"トルバニク", 10};
// 21 Japanese characters and four ASCII ones, 42 + 4 = 46 bytes. Together with kTitle the title
// line takes 56 bytes before its CR LF.
inline constexpr Text kTitleNote{
    "(32\x96\x9C\x89\x7E\x88\xC8\x8F\xE3\x82\xCC\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x8C\x8E\x82\xAA"
    "\x82\xA0\x82\xE9\x82\xC6\x97\x98\x97\x70\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1)",
    u8"(32万円以上の銀行振込月があると利用できません)", 46};

// The dialogue.
inline constexpr Text kNoteDigits{
    "\x81\x71\x92\x8D\x88\xD3\x81\x46\x8B\x4C\x93\xFC\x82\xCD\x82\xB7\x82\xD7\x82\xC4\x94\xBC\x8A"
    "\x70\x90\x94\x8E\x9A\x82\xCC\x82\xDD\x82\xF0\x8E\x67\x82\xC1\x82\xC4\x89\xBA\x82\xB3\x82\xA2",
    u8"〈注意：記入はすべて半角数字のみを使って下さい", 46};
// Closes the bracket that kNoteDigits opens, so the two read as one note. The literal is split
// before 850 because a \x escape takes in every hex digit that follows: "\x46850" would be one
// oversized escape.
inline constexpr Text kNoteExample{"(\x97\xE1\x81\x46"
                                   "850)\x81\x72",
                                   u8"(例：850)〉", 11};
// The ending is spelled in kana here, four characters where the other prompts use three with a
// kanji. Making them alike would change the length from 28 to 26.
inline constexpr Text kPromptWage{"\x81\x73\x8E\x9E\x8B\x8B\x8A\x7A\x82\xF0\x8B\x4C\x93\xFC\x82\xB5"
                                  "\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x74",
                                  u8"《時給額を記入してください》", 28};
// The １ is full-width and takes two bytes, so all 20 characters count double, 40 in all.
inline constexpr Text kPromptHours{
    "\x81\x73\x82\x50\x93\xFA\x82\xA0\x82\xBD\x82\xE8\x82\xCC\x8B\xCE\x96\xB1\x8E\x9E\x8A\xD4\x82"
    "\xF0\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x74",
    u8"《１日あたりの勤務時間を記入して下さい》", 40};
// The parentheses are ASCII, one byte each: 15 characters of two bytes and these two make 32.
inline constexpr Text kPromptFare{
    "\x81\x73\x8C\xF0\x92\xCA\x94\xEF(\x95\xD0\x93\xB9)"
    "\x82\xF0\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x74",
    u8"《交通費(片道)を記入して下さい》", 32};
// The 1 is ASCII here, unlike the one in kPromptHours, which makes the length odd: 24 × 2 + 1 =
// 49. It opens a literal of its own because it would otherwise be read as part of the escape \x73.
inline constexpr Text kPromptTransfers{
    "\x81\x73"
    "1\x8C\x8E\x82\xA9\x82\xE7\x82\xCC\x8C\x8E\x95\xCA\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x82\xDD\x8A"
    "\x7A\x82\xF0\x8F\x87\x82\xC9\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x74",
    u8"《1月からの月別銀行振込み額を順に記入して下さい》", 49};
// Mixes both widths: the 1 of the note's number is ASCII, while the ０ to be typed is shown
// full-width as 0x82 0x4F. That gives 22 × 2 + 1 = 45 bytes.
inline constexpr Text kNoteZeroMonth{
    "\x81\x71\x92\x8D"
    "1\x81\x46\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x82\xAA\x82\xC8\x82\xA2\x8C\x8E\x82\xCD\x82\x4F\x82"
    "\xF0\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x72",
    u8"〈注1：銀行振込がない月は０を記入して下さい〉", 45};
// 19 characters of two bytes and the ASCII 2 make 39. The long-vowel mark is 0x81 0x5B, whose
// second byte is also the ASCII "[", so these bytes cannot be searched as if they were ASCII.
inline constexpr Text kNoteEnter{
    "\x81\x71\x92\x8D"
    "2\x81\x46\x8C\x8E\x82\xB2\x82\xC6\x82\xC9\x83\x47\x83\x93\x83\x5E\x81\x5B\x82\xF0\x89\x9F\x82"
    "\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x72",
    u8"〈注2：月ごとにエンターを押して下さい〉", 39};
// Follows a month number in its 12-byte field, so the line is 12 + 14 = 26 bytes long before its
// CR LF.
inline constexpr Text kMonthTransfer{"\x8C\x8E\x95\xAA\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x8A\x7A",
                                     u8"月分銀行振込額", 14};

// The take-home table's message.
inline constexpr Text kCannotCompute{"\x8C\x76\x8E\x5A\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",
                                     u8"計算できません", 14};

// The annual report.
inline constexpr Text kMonthNetIncome{"\x8C\x8E\x95\xAA\x8F\x83\x8F\x8A\x93\xBE", u8"月分純所得",
                                      10};
// Brings a monthly line to 12 + 10 + 2 = 24 bytes ahead of the amount, the point where the amount
// of the total line also starts.
inline constexpr Text kTwoBlanks{"  ", u8"  ", 2};
// The second byte, 0x7E, is "~" in ASCII. When a record break splits this character, the next
// record therefore begins with a byte that looks like a character of its own.
inline constexpr Text kYen{"\x89\x7E", u8"円", 2};
// At 24 bytes it needs no blanks after it: the 12-byte amount that follows ends at byte 36. A
// longer or shorter wording would move the total out of line with the monthly amounts.
inline constexpr Text kTotalIs{"\x8D\xA1\x8C\x8E\x82\xDC\x82\xC5\x82\xCC\x8F\x83\x8F\x8A\x93\xBE"
                               "\x82\xCC\x8D\x87\x8C\x76\x82\xCD",
                               u8"今月までの純所得の合計は", 24};
// Begins with the same character as kYen and adds the sentence ending, so it stands after an
// amount by itself, without kYen.
inline constexpr Text kYenDesu{"\x89\x7E\x82\xC5\x82\xB7", u8"円です", 6};
// Three ASCII digits and six characters of two bytes, 3 + 12 = 15. The digits come first, so no
// escape stands before them and the literal needs no split.
inline constexpr Text kRemaining{"103\x96\x9C\x89\x7E\x82\xDC\x82\xC5\x8E\x63\x82\xE8",
                                 u8"103万円まで残り", 15};
// Fills kRemaining up to the 24 bytes of kTotalIs, 15 + 9. If the wording of kRemaining changes
// length, this count has to change with it.
inline constexpr Text kNineBlanks{"         ", u8"         ", 9};
// The literal is split before 103, whose digits would otherwise run into the escape \xC9. Twelve
// characters of two bytes and three digits make 27.
inline constexpr Text kExceeded{
    "\x82\xB7\x82\xC5\x82\xC9"
    "103\x96\x9C\x89\x7E\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7",
    u8"すでに103万円を超えています", 27};
// 20 characters, the brackets and the colon among them, all of two bytes.
inline constexpr Text kClosingNote{
    "\x81\x71\x92\x8D\x81\x46\x8F\x83\x8F\x8A\x93\xBE\x8A\x7A\x8B\x79\x82\xD1\x8E\x63\x8A\x7A\x8C"
    "\x8B\x89\xCA\x82\xCD\x90\x84\x92\xE8\x92\x6C\x82\xC5\x82\xB7\x81\x72",
    u8"〈注：純所得額及び残額結果は推定値です〉", 40};

// The command line: help (English in plain ASCII, then Japanese), the
// version line, and the words around a bad argument or a failed write.
inline constexpr Text kHelpEnglish{
    "Usage: torubaniku [--utf-8]\n"
    "       torubaniku --help\n"
    "       torubaniku --version\n"
    "\n"
    "torubaniku asks in Japanese for your hourly wage, your working hours a day,\n"
    "your one-way fare and the bank transfer of each month from January, then\n"
    "estimates each month's net income, the year's total and how much is left\n"
    "below 1,030,000 yen. Type every answer in half-width digits and press Enter\n"
    "after each one.\n"
    "\n"
    "Options:\n"
    "  --utf-8     Write the Japanese text in UTF-8. Use it at a UTF-8 terminal,\n"
    "              as most Linux and macOS terminals are. Without it the text is\n"
    "              written in Shift_JIS, for a Shift_JIS terminal, the Windows\n"
    "              console or a file.\n"
    "  -h, --help  Show this help and exit.\n"
    "  --version   Show the version number and exit.\n"
    "\n",
    u8"Usage: torubaniku [--utf-8]\n"
    u8"       torubaniku --help\n"
    u8"       torubaniku --version\n"
    u8"\n"
    u8"torubaniku asks in Japanese for your hourly wage, your working hours a day,\n"
    u8"your one-way fare and the bank transfer of each month from January, then\n"
    u8"estimates each month's net income, the year's total and how much is left\n"
    u8"below 1,030,000 yen. Type every answer in half-width digits and press Enter\n"
    u8"after each one.\n"
    u8"\n"
    u8"Options:\n"
    u8"  --utf-8     Write the Japanese text in UTF-8. Use it at a UTF-8 terminal,\n"
    u8"              as most Linux and macOS terminals are. Without it the text is\n"
    u8"              written in Shift_JIS, for a Shift_JIS terminal, the Windows\n"
    u8"              console or a file.\n"
    u8"  -h, --help  Show this help and exit.\n"
    u8"  --version   Show the version number and exit.\n"
    u8"\n",
    753};
// Lines end in a bare \n, unlike the records, which get CR LF from lay_out. The heading and its
// colon and blank take 3 × 2 + 2 = 8 bytes, hence the eight blanks before the next two usage
// lines; in the English help the same indent is seven. Some characters, such as 表 (0x95 0x5C),
// have the ASCII backslash as their second byte, which is harmless as an escape but not as a raw
// byte in a literal.
inline constexpr Text kHelpJapanese{
    "\x8E\x67\x82\xA2\x95\xFB: torubaniku [--utf-8]\n"
    "        torubaniku --help\n"
    "        torubaniku --version\n"
    "\n"
    "\x8E\x9E\x8B\x8B\x81\x41"
    "1\x93\xFA\x82\xA0\x82\xBD\x82\xE8\x82\xCC\x8B\xCE\x96\xB1\x8E\x9E\x8A\xD4\x81\x41\x8C\xF0\x92"
    "\xCA\x94\xEF(\x95\xD0\x93\xB9)\x81\x41"
    "1\x8C\x8E\x82\xA9\x82\xE7\x82\xCC\x8C\x8E\x95\xCA\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x8A\x7A\x82"
    "\xF0\n"
    "\x82\xBD\x82\xB8\x82\xCB\x81\x41\x8A\x65\x8C\x8E\x82\xCC\x8F\x83\x8F\x8A\x93\xBE\x82\xC6\x82"
    "\xBB\x82\xCC\x8D\x87\x8C\x76\x81\x41"
    "103\x96\x9C\x89\x7E\x82\xDC\x82\xC5\x82\xCC\x8E\x63\x82\xE8\x82\xF0\x90\x84\x92\xE8\x82\xB5"
    "\x82\xDC\x82\xB7\x81\x42\n"
    "\x93\x9A\x82\xA6\x82\xCD\x82\xB7\x82\xD7\x82\xC4\x94\xBC\x8A\x70\x90\x94\x8E\x9A\x82\xC5\x8B"
    "\x4C\x93\xFC\x82\xB5\x81\x41"
    "1\x82\xC2\x82\xB2\x82\xC6\x82\xC9\x83\x47\x83\x93\x83\x5E\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82"
    "\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42\n"
    "\n"
    "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93:\n"
    "  --utf-8     "
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xF0UTF-"
    "8\x82\xC5\x8F\x91\x82\xAB\x8F\x6F\x82\xB5\x82\xDC\x82\xB7\x81\x42UTF-"
    "8\x82\xCC\x92\x5B\x96\x96(Linux\x82\xE2macOS\x82\xCC\n"
    "              "
    "\x91\xBD\x82\xAD\x82\xCC\x92\x5B\x96\x96)"
    "\x82\xC5\x82\xCD\x81\x41\x82\xB1\x82\xEA\x82\xF0\x95\x74\x82\xAF\x82\xC4\x89\xBA\x82\xB3\x82"
    "\xA2\x81\x42\x95\x74\x82\xAF\x82\xC8\x82\xA2\x82\xC6\x82\xAB\x82\xCD\n"
    "              "
    "Shift_JIS\x82\xC5\x8F\x91\x82\xAB\x8F\x6F\x82\xB5\x82\xDC\x82\xB7(Shift_"
    "JIS\x82\xCC\x92\x5B\x96\x96\x81\x41Windows\x82\xCC\n"
    "              "
    "\x83\x52\x83\x93\x83\x5C\x81\x5B\x83\x8B\x81\x41\x83\x74\x83\x40\x83\x43\x83\x8B\x8C\xFC\x82"
    "\xAF)\x81\x42\n"
    "  -h, --help  "
    "\x82\xB1\x82\xCC\x90\xE0\x96\xBE\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC4\x8F\x49\x82\xED\x82"
    "\xE8\x82\xDC\x82\xB7\x81\x42\n"
    "  --version   "
    "\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC4\x8F\x49\x82"
    "\xED\x82\xE8\x82\xDC\x82\xB7\x81\x42\n",
    u8"使い方: torubaniku [--utf-8]\n"
    u8"        torubaniku --help\n"
    u8"        torubaniku --version\n"
    u8"\n"
    u8"時給、1日あたりの勤務時間、交通費(片道)、1月からの月別銀行振込額を\n"
    u8"たずね、各月の純所得とその合計、103万円までの残りを推定します。\n"
    u8"答えはすべて半角数字で記入し、1つごとにエンターを押して下さい。\n"
    u8"\n"
    u8"オプション:\n"
    u8"  --utf-8     日本語をUTF-8で書き出します。UTF-8の端末(LinuxやmacOSの\n"
    u8"              多くの端末)では、これを付けて下さい。付けないときは\n"
    u8"              Shift_JISで書き出します(Shift_JISの端末、Windowsの\n"
    u8"              コンソール、ファイル向け)。\n"
    u8"  -h, --help  この説明を表示して終わります。\n"
    u8"  --version   バージョンを表示して終わります。\n",
    628};
inline constexpr Text kProgramName{"torubaniku", u8"torubaniku", 10};
// Ends in an open quote, which kSeeHelp closes, so an argument placed between them shows exactly
// where it begins and ends.
inline constexpr Text kUnknownOption{": unknown option '", u8": unknown option '", 18};
// Its first character closes the quote of kUnknownOption; the two belong together.
inline constexpr Text kSeeHelp{"' (see --help)", u8"' (see --help)", 14};
inline constexpr Text kCannotWrite{
    ": cannot write standard output: ", u8": cannot write standard output: ", 32};
// Ends in a colon and a blank, like kCannotWrite, so that the reason can follow directly.
inline constexpr Text kCannotClose{
    ": cannot close standard output: ", u8": cannot close standard output: ", 32};

// The message of each kind of stop, between the code and the detail of the
// diagnostic line: what went wrong and, where it helps, what to type instead.
inline constexpr Text kStopNotWholeNumber{
    "\x93\x9A\x82\xA6\x82\xF0\x90\xAE\x90\x94\x82\xC6\x82\xB5\x82\xC4\x93\xC7\x82\xDF\x82\xDC\x82"
    "\xB9\x82\xF1\x81\x42\x94\xBC\x8A\x70\x90\x94\x8E\x9A\x82\xC5\x90\xAE\x90\x94\x82\xF0\x8B\x4C"
    "\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2(\x97\xE1\x81\x46"
    "850)",
    u8"答えを整数として読めません。半角数字で整数を記入して下さい(例：850)", 67};
// Shares its advice and its example, 850, with kStopNotWholeNumber; a change to that wording
// belongs in both. The first sentence is one character longer, which makes 69 bytes against 67.
inline constexpr Text kStopOtherKind{
    "\x93\x9A\x82\xA6\x82\xAA\x90\x94\x82\xC5\x82\xCD\x82\xC8\x82\xA2\x8E\xED\x97\xDE\x82\xCC\x92"
    "\x6C\x82\xC5\x82\xB7\x81\x42\x94\xBC\x8A\x70\x90\x94\x8E\x9A\x82\xC5\x90\xAE\x90\x94\x82\xF0"
    "\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2(\x97\xE1\x81\x46"
    "850)",
    u8"答えが数ではない種類の値です。半角数字で整数を記入して下さい(例：850)", 69};
// Names both limits of a 32-bit whole number. The upper one starts a new literal because its 2
// would join the escape \xE7, while the lower one needs no split, since its minus sign ends the
// escape before it.
inline constexpr Text kStopOutOfRange{
    "\x90\x94\x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xE9\x82\xA9\x8F\xAC\x82\xB3\x82\xB7\x82"
    "\xAC\x82\xDC\x82\xB7\x81\x42-2147483648\x82\xA9\x82\xE7"
    "2147483647\x82\xDC\x82\xC5\x82\xCC\x90\xAE\x90\x94\x82\xF0\x8B\x4C\x93\xFC\x82\xB5\x82\xC4\x89"
    "\xBA\x82\xB3\x82\xA2",
    u8"数が大きすぎるか小さすぎます。-2147483648から2147483647までの整数を記入して下さい", 81};
// Names both causes, the end of the input and a failed read, because one kind of stop covers the
// two; the detail after the message tells them apart.
inline constexpr Text kStopReadFailed{
    "\x93\x9A\x82\xA6\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82"
    "\xB5\x82\xBD("
    "\x93\xFC\x97\xCD\x82\xAA\x8F\x49\x82\xED\x82\xC1\x82\xBD\x82\xA9\x81\x41\x93\xC7\x82\xDD\x8D"
    "\x9E\x82\xDD\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD)",
    u8"答えを読み込めませんでした(入力が終わったか、読み込みに失敗しました)", 68};
// Shares the code IO-09 with the read and close messages, so the wording has to differ from
// theirs. Run::report adds the failure text after it.
inline constexpr Text kStopWriteFailed{"\x8F\x6F\x97\xCD\x82\xF0\x8F\x91\x82\xAB\x8D\x9E\x82\xDF"
                                       "\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD",
                                       u8"出力を書き込めませんでした", 26};
// One verb apart from kStopWriteFailed and the same 26 bytes long. Run::end_run stops with it when
// the flush succeeded and the close after it did not.
inline constexpr Text kStopCloseFailed{"\x8F\x6F\x97\xCD\x82\xF0\x95\xC2\x82\xB6\x82\xE7\x82\xEA"
                                       "\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD",
                                       u8"出力を閉じられませんでした", 26};
// Explains all three letters because the detail is just the bare name: for the wage the line ends
// in ": A". The literals that start with B and C are split off because both letters are hex digits
// and would extend the escape \x41 before them.
inline constexpr Text kStopUnsetVariable{
    "\x93\x9A\x82\xA6\x82\xAA\x81\x75,\x81\x76\x82\xE2\x81\x75/"
    "\x81\x76\x82\xBE\x82\xAF\x82\xBE\x82\xC1\x82\xBD\x8D\x80\x96\xDA\x82\xC9\x92\x6C\x82\xAA\x82"
    "\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1(A\x82\xCD\x8E\x9E\x8B\x8B\x81\x41"
    "B\x82\xCD\x8B\xCE\x96\xB1\x8E\x9E\x8A\xD4\x81\x41"
    "C\x82\xCD\x8C\xF0\x92\xCA\x94\xEF)"
    "\x81\x42\x94\xBC\x8A\x70\x90\x94\x8E\x9A\x82\xCC\x90\xAE\x90\x94\x82\xC5\x8B\x4C\x93\xFC\x82"
    "\xB5\x92\xBC\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2",
    u8"答えが「,」や「/"
    u8"」だけだった項目に値がありません(Aは時給、Bは勤務時間、Cは交通費)"
    u8"。半角数字の整数で記入し直して下さい",
    117};
// The last sentence explains the detail, which Run::use writes as Z(3) for the third month. The Z
// can follow the escape \x42 directly, since it is not a hex digit.
inline constexpr Text kStopUnsetElement{
    "\x82\xB1\x82\xCC\x8C\x8E\x82\xCC\x8B\xE2\x8D\x73\x90\x55\x8D\x9E\x8A\x7A\x82\xCD\x90\x84\x92"
    "\xE8\x82\xC5\x82\xAB\x82\xE9\x94\xCD\x88\xCD\x82\xCC\x8A\x4F\x82\xC5\x82\xB7("
    "1\x93\xFA\x95\xAA\x82\xCC\x8E\xE8\x8E\xE6\x82\xE8\x82\xE6\x82\xE8\x8F\xAD\x82\xC8\x82\xA2\x82"
    "\xA9\x81\x41\x91\xBD\x82\xB7\x82\xAC\x82\xE9\x8A\x7A\x82\xC5\x82\xB7)"
    "\x81\x42Z\x82\xCC\x8C\xE3\x82\xCC\x90\x94\x82\xAA\x8C\x8E\x82\xC5\x82\xB7",
    u8"この月の銀行振込額は推定できる範囲の外です(1日分の手取りより少ないか、多すぎる額です)"
    u8"。Zの後の数が月です",
    104};
// Run::check_interrupt gives no detail, so the diagnostic line ends with this message and has to
// make sense without one.
inline constexpr Text kStopInterrupt{"\x92\x86\x92\x66\x82\xCC\x83\x4C\x81\x5B(Ctrl-C)"
                                     "\x82\xAA\x89\x9F\x82\xB3\x82\xEA\x82\xBD\x82\xCC\x82\xC5\x8F"
                                     "\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
                                     u8"中断のキー(Ctrl-C)が押されたので終了しました", 44};

// All of the above, for the encoding test and the UTF-8 table.
inline constexpr const Text* kAll[] = {
    &kTitle,
    &kTitleNote,
    &kNoteDigits,
    &kNoteExample,
    &kPromptWage,
    &kPromptHours,
    &kPromptFare,
    &kPromptTransfers,
    &kNoteZeroMonth,
    &kNoteEnter,
    &kMonthTransfer,
    &kCannotCompute,
    &kMonthNetIncome,
    &kTwoBlanks,
    &kYen,
    &kTotalIs,
    &kYenDesu,
    &kRemaining,
    &kNineBlanks,
    &kExceeded,
    &kClosingNote,
    &kHelpEnglish,
    &kHelpJapanese,
    &kProgramName,
    &kUnknownOption,
    &kSeeHelp,
    &kCannotWrite,
    &kCannotClose,
    &kStopNotWholeNumber,
    &kStopOtherKind,
    &kStopOutOfRange,
    &kStopReadFailed,
    &kStopWriteFailed,
    &kStopCloseFailed,
    &kStopUnsetVariable,
    &kStopUnsetElement,
    &kStopInterrupt,
};

}  // namespace tbk::texts
