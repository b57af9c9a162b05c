/*
 * Turns one PureBasic source line into HTML in a single pass from left to right. HighlightLine
 * looks at the byte at i, picks the token that starts there, writes it as a classed span, a link
 * or escaped text, and moves i past it; a comment takes the rest of the line. Names go through the
 * word lambda, which asks linkFor for a link before it falls back to a span or plain text.
 * Keywords and link names are both looked up with ASCII case folded.
 */
#include "export/site/highlight.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "html/markup.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

// Small letters, in byte order, for the binary search.
constexpr std::string_view kKeywords[] = {
    "align",
    "and",
    "array",
    "break",
    "calldebugger",
    "case",
    "compilercase",
    "compilerdefault",
    "compilerelse",
    "compilerelseif",
    "compilerendif",
    "compilerendselect",
    "compilererror",
    "compilerif",
    "compilerselect",
    "compilerwarning",
    "continue",
    "data",
    "datasection",
    "debug",
    "debuglevel",
    "declare",
    "declarec",
    "declarecdll",
    "declaredll",
    "declaremodule",
    "default",
    "define",
    "dim",
    "disableasm",
    "disabledebugger",
    "disableexplicit",
    "else",
    "elseif",
    "enableasm",
    "enabledebugger",
    "enableexplicit",
    "end",
    "enddatasection",
    "enddeclaremodule",
    "endenumeration",
    "endif",
    "endimport",
    "endinterface",
    "endmacro",
    "endmodule",
    "endprocedure",
    "endselect",
    "endstructure",
    "endstructureunion",
    "endwith",
    "enumeration",
    "enumerationbinary",
    "extends",
    "fakereturn",
    "for",
    "foreach",
    "forever",
    "global",
    "gosub",
    "goto",
    "if",
    "import",
    "importc",
    "includebinary",
    "includefile",
    "includepath",
    "interface",
    "list",
    "macro",
    "map",
    "module",
    "newlist",
    "newmap",
    "next",
    "not",
    "or",
    "procedure",
    "procedurec",
    "procedurecdll",
    "proceduredll",
    "procedurereturn",
    "protected",
    "prototype",
    "prototypec",
    "read",
    "redim",
    "repeat",
    "restore",
    "return",
    "runtime",
    "select",
    "shared",
    "static",
    "step",
    "structure",
    "structureunion",
    "swap",
    "threaded",
    "to",
    "undefinemacro",
    "until",
    "usemodule",
    "wend",
    "while",
    "with",
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// cls goes into the markup as it is, so it must be a plain class name; only text is escaped.
void Span(std::string& html, const char* cls, std::string_view text) {
  html += "<span class=\"";
  html += cls;
  html += "\">";
  html += EscapeHtmlText(text);
  html += "</span>";
}

}  // namespace

bool IsPureBasicKeyword(std::string_view word) {
  // The longest keyword has 17 letters, so a word of more than 20 can't match and is spared the
  // copy and the search.
  if (word.size() > 20) return false;
  const std::string folded = FoldedAscii(std::string(word));
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), std::string_view(folded));
}

std::string HighlightLine(std::string_view source, const std::vector<LineLink>& links) {
  // Offsets below count bytes of this UTF-8 copy, not of source. line is a view of it, so the copy
  // must live until the loop ends.
  const std::string utf8 = SourceTextUtf8(source);
  const std::string_view line = utf8;
  // The links not taken yet of each folded name, in the links' order; a
  // line of many declarations is read once, not once a word.
  struct Unlinked {
    std::vector<const LineLink*> links;
    std::size_t next = 0;
  };
  // Two links of one name go to its first two uses on the line, in the order of links; a third use
  // stays unlinked. The pointers lead into the caller's vector, which must not change meanwhile.
  std::unordered_map<std::string, Unlinked> unlinked;
  for (const LineLink& link : links) unlinked[FoldedAscii(link.name)].links.push_back(&link);
  std::string folded;
  const auto linkFor = [&](std::string_view word) -> const LineLink* {
    if (unlinked.empty()) return nullptr;
    // One buffer serves all lookups, so most words cost no allocation.
    folded.assign(word);
    for (char& c : folded) c = FoldAscii(c);
    const auto found = unlinked.find(folded);
    if (found == unlinked.end() || found->second.next == found->second.links.size()) {
      return nullptr;
    }
    return found->second.links[found->second.next++];
  };
  const auto word = [&](std::string& html, std::string_view text, const char* cls, bool mayLink) {
    // A link wins over the class: a constant that is linked gets no "con" span.
    const LineLink* link = mayLink ? linkFor(text) : nullptr;
    if (link != nullptr) {
      std::string linked = Link(link->href, Markup::Text(text)).Html();
      // The fragment goes in after the path is escaped, which would take its "#".
      if (!link->fragment.empty()) {
        // The page is read from between the first two quotes, already escaped, before the fragment
        // joins it. With page book.html, fragment L3 and pageSrc set, href ends as "book.html#L3"
        // and src as "book.html". This needs href to be the first and last attribute of the tag.
        const std::size_t start = linked.find('"') + 1;
        const std::string page = linked.substr(start, linked.find('"', start) - start);
        linked.insert(linked.find("\">"), "#" + link->fragment);
        if (link->pageSrc) linked.insert(linked.find("\">") + 1, " src=\"" + page + "\"");
      }
      html += linked;
    } else if (cls != nullptr) {
      Span(html, cls, text);
    } else {
      html += EscapeHtmlText(text);
    }
  };

  std::string html;
  html.reserve(line.size() * 2);
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The start of the line counts as a blank, so a "%" literal may open it.
    const char previous = i > 0 ? line[i - 1] : ' ';
    if (c == ';') {
      Span(html, "com", line.substr(i));
      break;
    }
    // A "~" right before a quote belongs to the string: the span starts at the "~", the skip at
    // the quote.
    const bool escapes = c == '~' && i + 1 < line.size() && line[i + 1] == '"';
    if (syntax::IsQuote(c) || escapes) {
      const std::size_t end = syntax::SkipString(line, escapes ? i + 1 : i);
      Span(html, "str", line.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '#' && i + 1 < line.size() && IsNameStart(line[i + 1])) {
      std::size_t end = i + 1;
      while (end < line.size() && IsNameChar(line[end])) ++end;
      // The "$" is part of the name, so a link must spell it too: "#Title$" does not match a link
      // named "#Title".
      if (end < line.size() && line[end] == '$') ++end;
      word(html, line.substr(i, end - i), "con", true);
      i = end;
      continue;
    }
    // "%" is an operator as well, so it starts a number only before 0 or 1 and after a blank, "(",
    // "," or "=". In "a%1" the "%" stays plain text and the 1 is a number by itself.
    const bool numberStart =
        !IsNameChar(previous) && previous != '.' &&
        (IsDigit(c) || (c == '$' && i + 1 < line.size() && IsHexDigit(line[i + 1])) ||
         (c == '%' && i + 1 < line.size() && (line[i + 1] == '0' || line[i + 1] == '1') &&
          (previous == ' ' || previous == '(' || previous == ',' || previous == '=')));
    if (numberStart) {
      // Hex digits and dots are taken whatever the number starts with, so "1.5e3" and "$FF" each
      // stay one span.
      std::size_t end = i + 1;
      while (end < line.size() && (IsHexDigit(line[end]) || line[end] == '.')) ++end;
      Span(html, "num", line.substr(i, end - i));
      i = end;
      continue;
    }
    if (IsNameStart(c)) {
      std::size_t end = i + 1;
      while (end < line.size() && IsNameChar(line[end])) ++end;
      const std::string_view text = line.substr(i, end - i);
      // A word right after "." or "\" is neither a keyword nor linked, so in "b.Book" the link of
      // "Book" is left for a later use on the line.
      const bool isType = previous == '.' || previous == '\\';
      word(html, text, IsPureBasicKeyword(text) && !isType ? "kw" : nullptr, !isType);
      i = end;
      continue;
    }
    // A whole character, so that escaping sees a control character whole.
    std::size_t end = i + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    html += EscapeHtmlText(line.substr(i, end - i));
    i = end;
  }
  return html;
}

}  // namespace scrivel
