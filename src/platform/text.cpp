/*
 * Reads the integer at the start of a text by taking a sign, then a base mark, then digits until
 * one does not fit the base.
 */
#include "platform/text.h"

namespace scrivel {

namespace {

unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 99;  // belongs to no base
}

}  // namespace

std::int32_t LeadingInt32(std::string_view text, bool basePrefixes) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (basePrefixes && i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (basePrefixes && i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = DigitValue(text[i]);
    // The 99 for a non-digit exceeds every base, so this one test also stops at "a" in decimal.
    if (digit >= base) break;
    value = value * base + digit;
  }
  // Negating unsigned cannot overflow: "-1" becomes 2^64 - 1, whose low 32 bits read as -1.
  if (negative) value = ~value + 1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
}

}  // namespace scrivel
