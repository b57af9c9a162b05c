// Documentation texts of the sources as CommonMark, rendered to HTML for the
// site. The CommonMark library stays behind markdown.cpp.
//
// Nothing a source carries can run or load in a page: raw HTML (inline or
// as a block) is shown as the text it is, a link whose address names a
// scheme other than http, https or mailto ("javascript:", "data:", "file:",
// ...) becomes its text, and an image becomes a link to its address
// showing its description, so a page loads nothing a comment names; only
// an image the site holds a copy of is shown (MarkdownLinks::image). The
// links added to names and bare addresses are made as nodes of the text,
// never as markup, so no text can make a tag through them. Markdown
// that is not closed ("**a", an open code fence, "[x](") renders as text or
// runs to the end of the input; the result is always well-formed HTML that
// closes every element it opens.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

class ProseLinks;

// What a text may link beyond what it writes as links.
struct MarkdownLinks {
  // Names in its prose and code spans (prose_links.h); null for none.
  const ProseLinks* prose = nullptr;
  // Bare "http://" and "https://" addresses become links.
  bool bareAddresses = false;
  // The address in the site of an image the text names, when the site has
  // a copy of it: the image is shown. Any other image is a link.
  std::function<std::optional<std::string>(std::string_view address)> image;
};

// utf8 is UTF-8 (the site's texts are made so first, platform/text_encoding.h); invalid
// sequences and control characters but tab, line feed, form feed and
// carriage return become U+FFFD. Returns UTF-8 HTML (block elements, "\n" line
// ends), empty for a text of blanks and line ends only.
std::string RenderMarkdownUtf8(std::string_view utf8, const MarkdownLinks& links = {});

// The addresses of the images utf8 names, in order, as written.
std::vector<std::string> MarkdownImages(std::string_view utf8);

// An authors' comment (its lines without the ";" and one following blank),
// in UTF-8: separator-only lines, made of "-", "=", "*", "_", "~", "#", "+"
// and ";" with blanks ("; =====" kept as "=====", ";-" as "-"), are dropped
// outside code fences, then the rest goes through RenderMarkdownUtf8.
std::string RenderCommentUtf8(std::string_view utf8, const ProseLinks* prose = nullptr);

}  // namespace scrivel
