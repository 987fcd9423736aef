/*
 * Converts settings values between their typed forms and the text of an INI value line, in
 * internal text. Texts swap CR LF for a mark and back. Numbers are written with at most 13
 * significant digits and read back by a tolerant scanner that takes only the leading number. Flags
 * map to two fixed words. Each Read in the typed layer passes its default through the matching
 * Stored form, so the default goes through the same reverse conversion as a stored value.
 */
#include "settings/stored_forms.h"

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <charconv>
#include <cmath>

#include "engine/text.h"
#include "platform/gb18030.h"

namespace paiban::settings {
namespace {

const std::string& LineBreakMark() {
  // Built once on first use and converted by platform::Gb, so the byte-exact replacements match
  // stored text in the same encoding.
  static const std::string mark = platform::Gb("┊*┊");
  return mark;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the number at the start of `text` (blanks already skipped).
size_t NumberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  // A point may have digits on one side only: "5." and ".5" both give a length of 2.
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  // With no digit on either side of the point, as in "+", "." or "-.e5", there is no number at
  // all.
  if (digits == 0) return 0;
  // The exponent counts only when a digit follows the e and its optional sign: for "12e" or "12e+"
  // the length stays 2 and the e is left out.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

std::string StoredText(std::string_view text) {
  return engine::ReplaceText(text, "\r\n", LineBreakMark(), 0, engine::Case::Sensitive);
}

std::string TextFromStored(std::string_view stored) {
  return engine::ReplaceText(stored, LineBreakMark(), "\r\n", 0, engine::Case::Sensitive);
}

std::string StoredNumber(double number) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 13);
  return std::string(buffer, r.ptr);
}

double NumberFromStored(std::string_view stored) {
  const std::string half = engine::HalfWidth(stored);
  std::string_view rest = half;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  const size_t length = NumberLength(rest);
  // Nothing readable, as in "" or "abc", reads as 0.
  if (length == 0) return 0;
  // strtod in the C locale: the process locale may use a decimal comma, and
  // from_chars would leave a value out of range undefined.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string number(rest.substr(0, length));
  const double value = strtod_l(number.c_str(), nullptr, c_locale);
  // strtod returns an infinity for out-of-range input such as "1e999". That becomes DBL_MAX with
  // the same sign, so "-1e999" gives -DBL_MAX.
  if (std::isinf(value)) return std::copysign(DBL_MAX, value);
  return value;
}

const std::string& StoredFlag(bool flag) {
  static const std::string yes = platform::Gb("真");
  static const std::string no = platform::Gb("假");
  return flag ? yes : no;
}

bool FlagFromStored(std::string_view stored) {
  // The comparison is byte-exact: any other text, the empty one included, reads as false.
  return stored == StoredFlag(true);
}

}  // namespace paiban::settings
