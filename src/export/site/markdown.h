// Documentation texts as CommonMark, rendered to HTML.
//
// Thread safety: a pure function; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace scrivel {

// text (UTF-8) rendered as CommonMark; raw HTML in it is never passed
// through. Returns the markup of its blocks.
std::string RenderMarkdown(std::string_view text);

}  // namespace scrivel
