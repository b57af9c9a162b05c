/*
 * Turns a source comment into HTML paragraphs, preformatted blocks and lists. One entry point
 * takes the raw comment and extracts its documentation text first, the other takes text already
 * extracted; both end in the same loop over the blocks that CommentBlocks finds. Text reaches the
 * page through EscapeHtmlText or, for paragraphs and lists when links are given, through
 * ProseLinks.
 */
#include "export/site/comment_html.h"

#include <algorithm>
#include <vector>

#include "export/comment_text.h"
#include "export/site/prose_links.h"
#include "html/markup.h"

namespace scrivel {

namespace {

std::size_t Indentation(std::string_view line) {
  const std::size_t at = line.find_first_not_of(" \t");
  // A line of nothing but blanks counts as indented by its whole length.
  return at == std::string_view::npos ? line.size() : at;
}

// The indentation all lines share, which says nothing of the text.
std::size_t CommonIndentation(const std::vector<std::string_view>& lines) {
  std::size_t common = std::string_view::npos;
  // A tab counts as one character here, like a blank. Starting from npos lets the first line set
  // the value: indentations 4 and 2 give 2.
  for (const std::string_view line : lines) common = std::min(common, Indentation(line));
  return common == std::string_view::npos ? 0 : common;
}

// A paragraph's line: what indentation it has beyond the others' kept, as
// blanks that do not collapse.
std::string Prose(std::string_view text, const ProseLinks* prose) {
  return prose != nullptr ? prose->LinkedHtml(text) : EscapeHtmlText(text);
}

std::string FlowingLine(std::string_view line, std::size_t common, const ProseLinks* prose) {
  line.remove_prefix(std::min(common, line.size()));
  std::string html;
  const std::size_t indent = Indentation(line);
  // With a common indentation of 2, a line that starts with four blanks keeps two of them as
  // entities; a remaining tab becomes two.
  for (std::size_t i = 0; i < indent; ++i) html += line[i] == '\t' ? "&#160;&#160;" : "&#160;";
  html += Prose(line.substr(indent), prose);
  return html;
}

}  // namespace

std::string RenderPlainCommentUtf8(std::string_view comment, const ProseLinks* prose) {
  return RenderCommentDocumentationUtf8(CommentDocumentation(comment), prose);
}

std::string RenderCommentDocumentationUtf8(std::string_view documentation,
                                           const ProseLinks* prose) {
  std::string html;
  for (const CommentBlock& block : CommentBlocks(documentation)) {
    const std::size_t common = CommonIndentation(block.lines);
    switch (block.kind) {
      case CommentBlock::Kind::kParagraph: {
        html += "<p>";
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
          if (i > 0) html += "<br />\n";
          html += FlowingLine(block.lines[i], common, prose);
        }
        html += "</p>\n";
        break;
      }
      case CommentBlock::Kind::kPreformatted: {
        html += "<pre class=\"comment\">";
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
          if (i > 0) html += '\n';
          // Deeper indentation stays as it is, since pre keeps blanks. The text is only escaped,
          // never linked.
          html += EscapeHtmlText(block.lines[i].substr(std::min(common, block.lines[i].size())));
        }
        html += "</pre>\n";
        break;
      }
      case CommentBlock::Kind::kList: {
        html += "<ul>\n";
        for (const std::string_view item : block.lines) {
          html += "<li>";
          // An item may hold several lines joined by "\n": "a\nb" gives "a", a break, then "b".
          // The <= lets an empty item pass once, and stepping to end + 1 ends the loop after the
          // last line.
          for (std::size_t start = 0; start <= item.size();) {
            std::size_t end = item.find('\n', start);
            if (end == std::string_view::npos) end = item.size();
            if (start > 0) html += "<br />\n";
            const std::string_view line = item.substr(start, end - start);
            const std::size_t text = line.find_first_not_of(" \t");
            // Unlike in a paragraph, all leading blanks are dropped. A blank line has no text
            // position, and substr with npos would throw, hence the empty string.
            html += Prose(text == std::string_view::npos ? "" : line.substr(text), prose);
            start = end + 1;
          }
          html += "</li>\n";
        }
        html += "</ul>\n";
        break;
      }
    }
  }
  return html;
}

}  // namespace scrivel
