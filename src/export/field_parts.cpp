/*
 * Cuts text at separator characters and returns views into it. Nothing is copied, so a result is
 * valid only while the caller's text lives and stays unchanged.
 */
#include "export/field_parts.h"

namespace scrivel {

std::vector<std::string_view> SplitParts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is always a part, even when empty: "a|" gives "a" and
      // "".
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string_view FieldPart(std::string_view text, char separator, std::size_t n) {
  std::size_t start = 0;
  // Skips n - 1 separators; n of 0 behaves like 1.
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  const std::size_t at = text.find(separator, start);
  return text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

}  // namespace scrivel
