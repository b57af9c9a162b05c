// The site's reading of texts from the sources: their bytes as UTF-8, the
// ";@" tags of a doc text as sections, and summaries.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/markup.h"
#include "platform/text_encoding.h"

namespace scrivel {

// text as UTF-8, by the one policy of the new outputs (SourceTextUtf8).
inline std::string SiteUtf8(std::string_view text) { return SourceTextUtf8(text); }
// SiteUtf8(text), escaped.
inline Markup SiteText(std::string_view text) { return Markup::Text(SiteUtf8(text)); }

// A doc text's tags. Each tag starts a line ("@desc ...", after blanks);
// "@+" and lines without a known tag continue the tag before them (the
// description before any tag). Texts keep their line ends as "\n".
struct SiteDoc {
  std::string description;
  std::vector<std::pair<std::string, std::string>> parameters;  // "@param name text"
  std::string returns;                                          // "@return"
  std::string author;                                           // "@author"
  std::string sample;                                           // "@sample"
  std::vector<std::string> links;                               // "@link", "@see"
  bool Empty() const {
    return description.empty() && parameters.empty() && returns.empty() && author.empty() &&
           sample.empty() && links.empty();
  }
};
SiteDoc ParseSiteDoc(std::string_view doc);

// The first sentence of text: up to the first ".", "!" or "?" that ends a
// word (or the first empty line), blanks and line ends made one blank.
std::string Summary(std::string_view text);

}  // namespace scrivel
