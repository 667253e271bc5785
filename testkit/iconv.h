// Character-set conversion by the C library's iconv, as an independent
// opinion on the program's own texts and its UTF-8 output (Linux only, as
// are the tests that use it).
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace tbk::testkit {

// `bytes` converted from the character set `from` to `to`, or nothing where
// the converter refuses them (or there is no such converter).
inline std::optional<std::string> iconv_convert(const char* to, const char* from,
                                                std::string_view bytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(bytes);
  std::string out(in.size() * 4 + 8, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

// Code page 932 bytes (what the program writes by default) as UTF-8; a
// marked failure where they are not code page 932.
inline std::string cp932_to_utf8(std::string_view bytes) {
  return iconv_convert("UTF-8", "CP932", bytes).value_or("(not code page 932)");
}

// UTF-8 as code page 932 bytes; a marked failure where a character has none.
inline std::string utf8_to_cp932(std::string_view bytes) {
  return iconv_convert("CP932", "UTF-8", bytes).value_or("(not in code page 932)");
}

}  // namespace tbk::testkit
