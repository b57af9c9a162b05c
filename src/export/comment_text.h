// Plain ";" comments as their authors meant them. PureBasic comments are
// not written in any markup: a comment is documentation once what is not
// (separator lines, banners, the IDE's fold and section markers, code
// commented out) is taken out of it, and it is shown as written.
//
// Texts are UTF-8 as the record facts give them: the model's comment, ";"
// and one blank off each line, LF between lines.
//
// Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

// What a comment says as documentation: its lines without separator lines,
// banners (a text framed by runs of one punctuation, a box around one
// title), fold markers ("{", "}"), and lines that read as a PureBasic
// statement (or a C prototype) commented out; the ";/", ";//" and ";*"
// prefixes taken off the rest. A box around several lines stays whole,
// borders and all. Blank lines at either end go, runs of them become one.
// "" when no line with a letter or digit is left. Applying it again
// changes nothing.
std::string CommentDocumentation(std::string_view utf8);

// The same for a comment at the end of a line of code, which is its
// author's note on that line even where it reads as code ("; GCD(a, b)",
// "; #TAB = 9"): only code commented out is never at a line's end.
std::string LineCommentDocumentation(std::string_view utf8);

// The one-line summary of a comment's documentation (as
// CommentDocumentation gives it): its first sentence; for one that starts
// with a box or a table, its first row of text without the frame.
std::string CommentSummary(std::string_view documentation);

// A comment's documentation in the blocks it is shown as: paragraphs
// (lines kept as lines), boxes and tables aligned in columns (shown
// preformatted, as written), and runs of lines that each start with "- "
// (a list: its items without the "- ", each with the lines indented deeper
// that follow it, "\n" between them).
struct CommentBlock {
  enum class Kind : std::uint8_t { kParagraph, kPreformatted, kList };
  Kind kind = Kind::kParagraph;
  std::vector<std::string_view> lines;
};
// Blocks point into documentation, which must outlive them.
std::vector<CommentBlock> CommentBlocks(std::string_view documentation);

// Whether a comment line (without its ";") reads as a PureBasic statement
// or a C prototype: code commented out, not prose that starts with a word
// the language also uses ("If the file is missing, ...").
bool ReadsAsCode(std::string_view line);

}  // namespace scrivel
