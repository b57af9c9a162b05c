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

// utf8 is UTF-8 (the site's texts are made so first, platform/text_encoding.h); invalid
// sequences and control characters but tab, line feed, form feed and
// carriage return become U+FFFD. Returns UTF-8 HTML (block elements, "\n" line
// ends), empty for a text of blanks and line ends only.
std::string RenderMarkdownUtf8(std::string_view utf8);

// An authors' comment (its lines without the ";" and one following blank),
// in UTF-8: separator-only lines, made of "-", "=", "*", "_", "~", "#", "+"
// and ";" with blanks ("; =====" kept as "=====", ";-" as "-"), are dropped
// outside code fences, then the rest goes through RenderMarkdownUtf8.
std::string RenderCommentUtf8(std::string_view utf8);

}  // namespace scrivel
