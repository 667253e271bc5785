// Output records: the layout of one printed line from its items. Texts are
// copied byte for byte, each whole number takes a 12-byte field with the
// number right-aligned, and a record holds at most 256 bytes before its CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/texts.h"

namespace tbk {

// One item of a printed line: a text or a whole number.
class Item {
 public:
  // NOLINTBEGIN(google-explicit-constructor): implicit on purpose, so that a
  // line's items are written as they read, in a braced list such as
  // {v.K, texts::kMonthTransfer}.
  // The bytes taken apart rather than the view copied: a copy compiles to a
  // load from the text's object, which then keeps its UTF-8 reading in a
  // program that needs only the bytes (1.5 KB of the page's WebAssembly).
  Item(const texts::Text& text) : text_(text.sjis.data(), text.sjis.size()) {}
  Item(std::string_view text) : text_(text) {}
  Item(const char* text) : text_(text) {}
  Item(std::int32_t number) : number_(number), is_number_(true) {}
  // NOLINTEND(google-explicit-constructor)

  bool is_number() const { return is_number_; }
  std::string_view text() const { return text_; }
  std::int32_t number() const { return number_; }

 private:
  std::string_view text_;
  std::int32_t number_ = 0;
  bool is_number_ = false;
};

inline constexpr std::size_t kRecordLimit = 256;  // bytes before the CR LF
inline constexpr std::size_t kFieldWidth = 12;

// Receives each finished record, CR LF included. `starts_mid_character` is
// true for a record that continues a text whose two-byte character the
// 256-byte break has split: its first byte is that character's second half
// (and the record before ends with the first half).
class RecordSink {
 public:
  virtual void record(std::string_view bytes, bool starts_mid_character) = 0;

 protected:
  ~RecordSink() = default;
};

// Lays out the items of one print_line call and hands the sink one record,
// or more where the items pass the line limit: a text breaks after byte 256,
// and a number field that would cross it begins the next record whole.
void lay_out(std::initializer_list<Item> items, RecordSink& sink);

// Writes the 12-byte field of `number` to `field`.
void number_field(std::int32_t number, char (&field)[kFieldWidth]);

}  // namespace tbk
