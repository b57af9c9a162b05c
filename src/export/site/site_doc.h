// The site's spelling of the one text policy (platform/text_encoding.h), for
// its code highlighting and type links.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "html/markup.h"
#include "platform/text_encoding.h"

namespace scrivel {

// text as UTF-8 (SourceTextUtf8); a text that is UTF-8 already stays as it is.
inline std::string SiteUtf8(std::string_view text) { return SourceTextUtf8(text); }
// SiteUtf8(text), escaped.
inline Markup SiteText(std::string_view text) { return Markup::Text(SiteUtf8(text)); }

}  // namespace scrivel
