// Text rules shared by the scanner and the export. Texts are 8-bit and carry
// no known encoding, so only ASCII letters fold and only spaces are blanks.
#pragma once

#include <string_view>

namespace scrivel {

// c as a small letter when it is an ASCII capital, else unchanged.
constexpr char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// text without the spaces at its ends (tabs and line ends stay); the empty
// text when it holds only spaces. The result points into text.
constexpr std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace scrivel
