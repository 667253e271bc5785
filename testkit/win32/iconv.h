// The C library's iconv interface for the Windows test build, over the
// system's own converters (MultiByteToWideChar and WideCharToMultiByte), so
// the tests that hold the program's bytes against an independent converter
// run on Windows too. It knows code page 932 ("CP932") and "UTF-8" only;
// any other character set has no converter, as iconv_open reports for an
// unknown name. Glibc's "SHIFT_JIS", which differs from code page 932 on a
// few characters, has no equivalent here: the test that compares the two
// stays with the Linux build.
#pragma once

#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

struct TbkIconv {
  UINT from;
  UINT to;
};
using iconv_t = TbkIconv*;

inline UINT tbk_iconv_code_page(const char* name) {
  if (std::strcmp(name, "CP932") == 0) return 932;
  if (std::strcmp(name, "UTF-8") == 0) return CP_UTF8;
  return 0;
}

inline iconv_t iconv_open(const char* to, const char* from) {
  const UINT to_page = tbk_iconv_code_page(to);
  const UINT from_page = tbk_iconv_code_page(from);
  if (to_page == 0 || from_page == 0) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  return new TbkIconv{from_page, to_page};
}

inline int iconv_close(iconv_t cd) {
  delete cd;
  return 0;
}

// Converts all of the input or nothing: a byte sequence that is no character
// of the source, or a character the target lacks, fails with EILSEQ, and
// output that does not fit fails with E2BIG.
inline std::size_t iconv(iconv_t cd, char** src, std::size_t* src_left, char** dst,
                         std::size_t* dst_left) {
  if (src == nullptr || *src == nullptr || *src_left == 0) return 0;
  const int in_size = static_cast<int>(*src_left);
  const int units = MultiByteToWideChar(cd->from, MB_ERR_INVALID_CHARS, *src, in_size, nullptr, 0);
  if (units <= 0) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(cd->from, MB_ERR_INVALID_CHARS, *src, in_size, wide.data(), units);

  const DWORD flags = cd->to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const lossy = cd->to == CP_UTF8 ? nullptr : &used_default;
  const int bytes =
      WideCharToMultiByte(cd->to, flags, wide.data(), units, nullptr, 0, nullptr, lossy);
  if (bytes <= 0 || used_default) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  if (static_cast<std::size_t>(bytes) > *dst_left) {
    errno = E2BIG;
    return static_cast<std::size_t>(-1);
  }
  WideCharToMultiByte(cd->to, flags, wide.data(), units, *dst, bytes, nullptr, nullptr);
  *src += *src_left;
  *src_left = 0;
  *dst += bytes;
  *dst_left -= static_cast<std::size_t>(bytes);
  return 0;
}
