#pragma once

// Test files in every encoding, made by the C library's iconv from UTF-8.

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paiban::testing {

// The bytes of a UTF-8 text in `charset` ("GBK", "UTF-16LE", "BIG5", ...);
// the test fails when the charset cannot hold it.
inline std::string In(const char* charset, std::string_view utf8) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  std::string out(utf8.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(utf8.data());
  size_t src_left = utf8.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  if (rc != static_cast<size_t>(-1)) rc = iconv(cd, nullptr, nullptr, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << charset << " cannot hold " << utf8;
  out.resize(out.size() - dst_left);
  return out;
}

// The byte-order mark of a charset: U+FEFF in it.
inline std::string Mark(const char* charset) {
  return In(charset, "\uFEFF");
}

}  // namespace paiban::testing
