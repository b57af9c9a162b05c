// Text rules shared by every folder (the settings store, the logger, the
// scanner and the export). Texts are 8-bit and carry no known encoding, so
// only ASCII letters fold. Nothing here talks to the operating system; it
// lives in platform/ because that is the one folder all others may use.
//
// Thread safety: every call only reads its arguments; any threads may call
// at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivel {

// c as a small letter when it is an ASCII capital, else unchanged.
constexpr char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// text with its ASCII capitals made small.
inline std::string FoldedAscii(std::string text) {
  for (char& c : text) c = FoldAscii(c);
  return text;
}

// True when a and b differ at most in the case of ASCII letters.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// text without the bytes of blanks at its ends; the empty text when it holds
// nothing else. The result points into text.
constexpr std::string_view TrimBytes(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// text without the spaces at its ends (tabs and line ends stay).
constexpr std::string_view TrimSpaces(std::string_view text) { return TrimBytes(text, " "); }

// The number at the start of text: an optional "+" or "-", then (with
// basePrefixes) an optional "$" for hexadecimal or "%" for binary digits,
// then decimal digits otherwise, up to the first byte that is no digit. No
// digits give 0. However long the digit run, the result is the low 32 bits
// of the exact value (digits accumulate modulo 2^64), in linear time.
std::int32_t LeadingInt32(std::string_view text, bool basePrefixes);

}  // namespace scrivel
