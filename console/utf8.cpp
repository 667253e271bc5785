/*
 * Turns Shift_JIS bytes into UTF-8 through a table the compiler builds from the texts. One walk
 * pairs each text's bytes with its reading; it runs once to count the pairs and again to collect
 * them, and the result is sorted and thinned to one entry per pair. At run time append steps
 * through its input, finds pairs with code_point by binary search and writes them with put.
 */
#include "console/utf8.h"

#include <algorithm>
#include <array>

#include "console/texts.h"

namespace tbk::utf8 {
namespace {

struct Entry {
  std::uint16_t sjis;  // first byte * 256 + second byte
  char32_t code;
  // The order ignores the code, so a search key can carry 0 there.
  constexpr bool operator<(const Entry& other) const { return sjis < other.sjis; }
};

// The next code point of a reading, and moves past it. The readings are
// UTF-8 within the Basic Multilingual Plane; anything else stops the compile.
constexpr char32_t next_code_point(const char8_t*& reading) {
  const auto lead = static_cast<unsigned char>(*reading);
  char32_t code = 0;
  int length = 1;
  if (lead < 0x80) {
    code = lead;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    code = lead & 0x1Fu;
    length = 2;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    code = lead & 0x0Fu;
    length = 3;
  } else {
    throw "a reading outside the Basic Multilingual Plane or not UTF-8";
  }
  for (int i = 1; i < length; ++i) {
    // Each continuation byte adds six bits: E5 86 86 starts as 5, becomes 0x146, then 0x5186.
    code = (code << 6) | (static_cast<unsigned char>(reading[i]) & 0x3Fu);
  }
  reading += length;
  return code;
}

// Calls `each(sjis, code)` for every two-byte character of every text, in
// the order of the texts. An ASCII byte must stand for itself in the
// reading; a text whose bytes and reading do not line up stops the compile.
template <typename Each>
constexpr void for_each_character(Each each) {
  for (const texts::Text* text : texts::kAll) {
    const std::string_view bytes = text->sjis;
    const char8_t* reading = text->reading;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const auto first = static_cast<unsigned char>(bytes[at]);
      const char32_t code = next_code_point(reading);
      if (first < 0x80) {
        if (code != first) throw "an ASCII byte whose reading differs";
        ++at;
        continue;
      }
      // The length test guards the read of the second byte below. A reading that ends too early
      // also stops here, as its terminating zero decodes to 0.
      if (!sjis::is_lead_byte(first) || at + 1 == bytes.size() || code < 0x80) {
        throw "a byte that begins no two-byte character";
      }
      const auto second = static_cast<unsigned char>(bytes[at + 1]);
      each(static_cast<std::uint16_t>(first * 256u + second), code);
      at += 2;
    }
    if (*reading != 0) throw "a reading longer than its bytes";
  }
}

constexpr std::size_t count_characters() {
  std::size_t n = 0;
  for_each_character([&n](std::uint16_t, char32_t) { ++n; });
  return n;
}

// An array size must be a constant, so the characters are counted in a pass of their own.
constexpr std::size_t kAllCharacters = count_characters();

constexpr std::array<Entry, kAllCharacters> sorted_characters() {
  std::array<Entry, kAllCharacters> entries{};
  std::size_t n = 0;
  for_each_character([&](std::uint16_t sjis, char32_t code) { entries[n++] = {sjis, code}; });
  // Equal pairs become neighbours here, which the check below, count_distinct and build_table rely
  // on.
  std::sort(entries.begin(), entries.end());
  // One pair of bytes, one character: the same bytes never read two ways.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].sjis == entries[i - 1].sjis && entries[i].code != entries[i - 1].code) {
      throw "the same bytes with two readings";
    }
  }
  return entries;
}

constexpr std::size_t count_distinct() {
  const auto entries = sorted_characters();
  std::size_t n = entries.empty() ? 0 : 1;
  for (std::size_t i = 1; i < entries.size(); ++i) n += entries[i].sjis != entries[i - 1].sjis;
  return n;
}

constexpr std::size_t kDistinct = count_distinct();

constexpr std::array<Entry, kDistinct> build_table() {
  const auto entries = sorted_characters();
  std::array<Entry, kDistinct> table{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Keeps the first of each run of equal pairs, by the same test as count_distinct, so the table
    // is filled exactly.
    if (i == 0 || entries[i].sjis != entries[i - 1].sjis) table[n++] = entries[i];
  }
  return table;
}

constexpr std::array<Entry, kDistinct> kTable = build_table();

void put(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

char32_t code_point(unsigned char first, unsigned char second) {
  const Entry key{static_cast<std::uint16_t>(first * 256u + second), 0};
  const auto* found = std::lower_bound(kTable.begin(), kTable.end(), key);
  // The search gives the first entry not below the key, which may be the end or a different pair.
  return found != kTable.end() && found->sjis == key.sjis ? found->code : sjis::kReplacement;
}

void append(std::string& out, std::string_view sjis, bool starts_mid_character) {
  std::size_t at = 0;
  if (starts_mid_character && !sjis.empty()) {
    // The byte is replaced whatever its value: a second half such as 0x7E would otherwise pass as
    // '~'.
    put(out, sjis::kReplacement);
    at = 1;
  }
  while (at < sjis.size()) {
    const auto first = static_cast<unsigned char>(sjis[at]);
    if (first < 0x80) {
      out += static_cast<char>(first);
      ++at;
      continue;
    }
    if (sjis::is_lead_byte(first) && at + 1 < sjis.size()) {
      const char32_t code = code_point(first, static_cast<unsigned char>(sjis[at + 1]));
      if (code != sjis::kReplacement) {
        put(out, code);
        at += 2;
        continue;
      }
    }
    put(out, sjis::kReplacement);
    // Gives up one byte, not two, so the byte after a lone first half is examined afresh: 0x89
    // 0x0D 0x0A becomes U+FFFD and keeps its line end.
    ++at;
  }
}

std::size_t table_size() { return kTable.size(); }

}  // namespace tbk::utf8
