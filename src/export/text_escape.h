// The ways a text from the model is changed on its way into a page:
// doc-comment values get their line ends made breaks (their tags lose them),
// source sections are escaped as well.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace scrivel {

// Every CR LF, then every remaining LF, made "<br />"; a lone CR stays.
std::string LineEndsToBreaks(std::string_view text);

// The same line ends removed.
std::string WithoutLineEnds(std::string_view text);

// The text with "&", ">" and "<" escaped and its line ends made breaks as by
// LineEndsToBreaks; nothing else is escaped. "&" goes first, so an entity
// written in the source ("&copy") is shown as written.
std::string EscapeCode(std::string_view text);
// EscapeCode(text) appended to out.
void AppendEscapedCode(std::string& out, std::string_view text);

}  // namespace scrivel
