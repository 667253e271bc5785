// The program's texts in UTF-8, for a terminal that shows UTF-8 (--utf-8).
// Every text is kept as Shift_JIS bytes with its reading beside it, so the
// conversion needs no character-set library: a table, built from the texts
// themselves, gives each of their two-byte characters its code point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sjis.h"

namespace tbk::utf8 {

// The code point of the two-byte character `first`, `second` of the texts, or
// sjis::kReplacement for a pair no text holds.
char32_t code_point(unsigned char first, unsigned char second);

// Appends `sjis` in UTF-8: ASCII bytes as they are, each two-byte character
// of the texts as its code point, and any other byte (the half of a character
// that the 256-byte break left alone, or one no text holds) as U+FFFD.
// `starts_mid_character` says that the first byte is the second half of a
// character whose first half went before.
void append(std::string& out, std::string_view sjis, bool starts_mid_character = false);

// How many two-byte characters the table holds.
std::size_t table_size();

}  // namespace tbk::utf8
