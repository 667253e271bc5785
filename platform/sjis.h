// The facts of Shift_JIS (code page 932) that the program relies on: which
// bytes begin a two-byte character, which may follow as its second byte, and
// the character shown for bytes that are no whole character. The record
// layout, the UTF-8 conversion and the Windows console all read them here.
#pragma once

namespace tbk::sjis {

// True for a byte that begins a two-byte character.
constexpr bool is_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that can be the second byte of a two-byte character.
constexpr bool is_trail_byte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// U+FFFD, shown in place of a byte that is no whole character (the half of a
// character that the 256-byte break left alone, or a pair no text holds).
inline constexpr char32_t kReplacement = U'\uFFFD';

}  // namespace tbk::sjis
