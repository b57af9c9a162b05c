#include "export/site/markdown.h"

#include "html/markup.h"

namespace scrivel {

// Until the CommonMark renderer is in: paragraphs split at empty lines,
// every text escaped.
std::string RenderMarkdown(std::string_view text) {
  std::string html;
  std::string paragraph;
  std::size_t start = 0;
  const auto flush = [&] {
    if (!paragraph.empty()) html += "<p>" + EscapeHtmlText(paragraph) + "</p>\n";
    paragraph.clear();
  };
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      flush();
    } else {
      if (!paragraph.empty()) paragraph += '\n';
      paragraph += line;
    }
    start = end + 1;
  }
  flush();
  return html;
}

}  // namespace scrivel
