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

#include <string>
#include <string_view>

namespace scrivel {

// What a comment says as documentation: its lines without separator lines,
// banners, fold and section markers and commented-out code, the ";/",
// ";//" and ";*" prefixes taken off the rest. "" when none of it is.
std::string CommentDocumentation(std::string_view utf8);

// The one-line summary of a comment's documentation (as
// CommentDocumentation gives it): its first sentence.
std::string CommentSummary(std::string_view documentation);

}  // namespace scrivel
