// Documentation texts of the sources as CommonMark, rendered to HTML for the
// site. The CommonMark library stays behind markdown.cpp.
//
// Nothing a source carries can run or load in a page: raw HTML (inline or
// as a block) is shown as the text it is, a link whose address names a
// scheme other than http, https or mailto ("javascript:", "data:", "file:",
// ...) becomes its text, and an image becomes a link to its address
// showing its description, so a page loads nothing a comment names. Markdown
// that is not closed ("**a", an open code fence, "[x](") renders as text or
// runs to the end of the input; the result is always well-formed HTML that
// closes every element it opens.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace scrivel {

// text is 8-bit: every byte is taken as its ISO-8859-1 character, as the
// JSON export takes the model's texts. Returns UTF-8 HTML (block elements,
// "\n" line ends), empty for a text of blanks and line ends only.
std::string RenderMarkdown(std::string_view text);

// The same for a text that is UTF-8 already (a file that says so); invalid
// sequences become U+FFFD.
std::string RenderMarkdownUtf8(std::string_view utf8);

// An authors' comment (its lines without the ";" and one following blank):
// separator-only lines, made of "-", "=", "*", "_", "~", "#", "+" and ";"
// with blanks ("; =====" kept as "=====", ";-" as "-"), are dropped outside
// code fences, then the rest goes through RenderMarkdown. Returns UTF-8 HTML.
std::string RenderComment(std::string_view comment);
// The same for a comment that is UTF-8 already.
std::string RenderCommentUtf8(std::string_view utf8);

}  // namespace scrivel
