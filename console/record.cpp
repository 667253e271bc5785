#include "console/record.h"

#include <cstring>

#include "platform/sjis.h"

namespace tbk {

void number_field(std::int32_t number, char (&field)[kFieldWidth]) {
  // The magnitude as unsigned, so that -2147483648 needs no special case.
  const auto bits = static_cast<std::uint32_t>(number);
  std::uint32_t magnitude = number < 0 ? 0u - bits : bits;
  // Blanks first, over the whole field: a fixed size is two stores, where the
  // blanks left of the digits alone would be a call. At least one stays: the
  // longest number is 11 bytes.
  std::memset(field, ' ', kFieldWidth);
  std::size_t at = kFieldWidth;
  do {
    field[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) field[--at] = '-';
}

namespace {

// Whether a text piece that began inside a character (`inside`) ends inside
// one: its last byte is the first of a two-byte character.
bool ends_inside_character(std::string_view piece, bool inside) {
  for (const char byte : piece)
    inside = !inside && sjis::is_lead_byte(static_cast<unsigned char>(byte));
  return inside;
}

class Record {
 public:
  explicit Record(RecordSink& sink) : sink_(sink) {}

  void text(std::string_view bytes) {
    bool inside = false;  // the next byte is the second of a character
    while (!bytes.empty()) {
      if (used_ == kRecordLimit) end(inside);
      const std::size_t room = kRecordLimit - used_;
      const std::size_t n = bytes.size() < room ? bytes.size() : room;
      std::memcpy(bytes_ + used_, bytes.data(), n);
      // Only a text that reaches the break needs its characters told apart.
      if (n < bytes.size()) inside = ends_inside_character(bytes.substr(0, n), inside);
      used_ += n;
      bytes.remove_prefix(n);
    }
  }

  void number(std::int32_t value) {
    if (used_ > kRecordLimit - kFieldWidth) end(false);
    char field[kFieldWidth];
    number_field(value, field);
    std::memcpy(bytes_ + used_, field, kFieldWidth);
    used_ += kFieldWidth;
  }

  // Hands the sink the record; the next one begins inside a character when
  // `split` says the break fell between its two bytes.
  void end(bool split) {
    bytes_[used_] = '\r';
    bytes_[used_ + 1] = '\n';
    sink_.record(std::string_view(bytes_, used_ + 2), starts_mid_character_);
    used_ = 0;
    starts_mid_character_ = split;
  }

 private:
  RecordSink& sink_;
  char bytes_[kRecordLimit + 2];
  std::size_t used_ = 0;
  bool starts_mid_character_ = false;
};

}  // namespace

void lay_out(std::initializer_list<Item> items, RecordSink& sink) {
  Record record(sink);
  for (const Item& item : items) {
    if (item.is_number()) {
      record.number(item.number());
    } else {
      record.text(item.text());
    }
  }
  record.end(false);
}

}  // namespace tbk
