/*
 * Breaks a long signature at the commas of its parameter list. A scan records where the list
 * opens, where it closes and the commas directly inside it; the second loop then copies the pieces
 * between those marks onto lines of their own. What stands before the list and after its end is
 * copied unchanged.
 */
#include "export/site/signature_wrap.h"

#include <vector>

#include "syntax/lexis.h"

namespace scrivel {

namespace {

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return count;
}

}  // namespace

std::string WrapSignature(std::string_view signature, std::string_view lineEnd,
                          std::size_t measure) {
  const std::string copy(signature);
  if (Characters(signature) <= measure ||
      signature.find_first_of("\r\n") != std::string_view::npos) {
    return copy;
  }
  const std::size_t codeEnd = syntax::CodeEnd(signature);
  // The parameter list: the first "(" outside strings and its match.
  std::size_t open = std::string_view::npos;
  std::size_t close = std::string_view::npos;
  std::vector<std::size_t> commas;
  int depth = 0;
  for (std::size_t i = 0; i < codeEnd && close == std::string_view::npos; ++i) {
    const char c = signature[i];
    if (syntax::IsQuote(c)) {
      // One less than where the string ends, since the loop's ++i follows.
      i = syntax::SkipString(signature, i) - 1;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      if (depth == 0 && c == '(' && open == std::string_view::npos) open = i;
      // Counts only from the list's own "(" on, so depth 1 means directly inside it.
      if (open != std::string_view::npos) ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      if (--depth == 0) close = i;
    } else if (c == ',' && depth == 1) {
      commas.push_back(i);
    }
  }
  if (close == std::string_view::npos || commas.empty()) return copy;
  // Under the first parameter, unless that would leave little room.
  const std::size_t column = Characters(signature.substr(0, open + 1));
  // With a measure of 40, "Procedure.i Create(" is 19 characters, within 20, so later lines indent
  // by 19.
  const std::string indent(column <= measure / 2 ? column : kSignatureIndent, ' ');
  std::string wrapped(signature.substr(0, open + 1));
  std::size_t start = open + 1;
  // The closing bracket ends the last parameter as a comma ends the others.
  commas.push_back(close);
  for (std::size_t k = 0; k < commas.size(); ++k) {
    std::string_view part = signature.substr(start, commas[k] - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (k > 0) {
      wrapped += lineEnd;
      wrapped += indent;
    }
    wrapped += part;
    if (k + 1 < commas.size()) wrapped += ",";
    start = commas[k] + 1;
  }
  wrapped += signature.substr(close);
  return wrapped;
}

}  // namespace scrivel
