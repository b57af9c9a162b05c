// PureBasic source lines as highlighted markup for the source pages.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

// A name to link on a line: the declaration read from it.
struct LineLink {
  std::string name;  // as the line spells it, case ignored ("#Max", "Book")
  std::string href;
  std::string fragment = {};  // a place on the page, "" for its top; letters, digits, "_", "-"
  // The help compiler's form of a link to a place on another page: the page
  // named again in an src, which it checks in place of the anchor.
  bool pageSrc = false;
};

// line (any bytes; read as UTF-8 when it is, else as ISO-8859-1) as HTML:
// keywords, strings, comments, constants ("#Name") and numbers each in a
// span of its class ("kw", "str", "com", "con", "num"), everything escaped.
// The first word of the line equal to a link's name (not a type after ".")
// links to its page.
std::string HighlightLine(std::string_view line, const std::vector<LineLink>& links);

// word is a PureBasic keyword (case ignored).
bool IsPureBasicKeyword(std::string_view word);

}  // namespace scrivel
