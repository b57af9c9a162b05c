// A plain ";" comment on a site page, shown as its author wrote it: its
// documentation (export/comment_text.h) with its line breaks kept, boxes
// and tables aligned in columns preformatted with their borders, a run of
// "- " lines as a list. Nothing else of it is read as markup: "####", "*",
// "_" and indented lines stay text. Doc-tag texts and the Home file are
// CommonMark instead (markdown.h).
//
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace scrivel {

class ProseLinks;

// UTF-8 HTML (block elements, "\n" line ends) for a comment in UTF-8 (its
// lines without the ";" and one blank after it); every character of it is
// text, control characters made U+FFFD. Empty when none of the comment is
// documentation. With prose, the names of its paragraphs and lists that
// name one declaration are linked (prose_links.h).
std::string RenderPlainCommentUtf8(std::string_view comment, const ProseLinks* prose = nullptr);

// The same for what of a comment is documentation, as CommentDocumentation
// or LineCommentDocumentation gives it (the record facts' choice): shown
// whole.
std::string RenderCommentDocumentationUtf8(std::string_view documentation,
                                           const ProseLinks* prose = nullptr);

}  // namespace scrivel
