/*
 * Scans text from left to right for names written as code, resolves each one and hands back spans
 * or finished HTML. In picks the candidates and drops those whose neighbouring characters show a
 * path, field or longer word; UrlOf then decides whether a candidate has a target and builds its
 * address. LinkedHtml wraps the spans of In, while OfCode goes straight to UrlOf. Shadow and
 * PagesOnly change what later lookups return, so call them before the object is used or shared
 * between threads.
 */
#include "export/site/prose_links.h"

#include <utility>

#include "html/markup.h"
#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Two words or more in one name: "CountItems", "Event_Undo", not "Point",
// "MAX" or "_x".
bool IsCompound(std::string_view name) {
  const std::size_t colons = name.rfind("::");
  if (colons != std::string_view::npos) name.remove_prefix(colons + 2);
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (IsLower(name[i - 1]) && IsUpper(name[i])) return true;
    // The underscore must join two parts: "Event_Undo" passes at its "_", while "a__b" fails at
    // both of its underscores and "_x" is never tested there, as the loop starts at 1.
    if (name[i] == '_' && i + 1 < name.size() && name[i - 1] != '_' && IsNameChar(name[i + 1]) &&
        name[i + 1] != '_') {
      return true;
    }
  }
  return false;
}

// The end of a name as code writes it at i ("#", the name, a "$" after a
// constant's name), or i when none starts there.
std::size_t CodeNameEnd(std::string_view text, std::size_t i) {
  const bool hash = i < text.size() && text[i] == '#';
  const std::size_t at = hash ? i + 1 : i;
  if (at >= text.size() || !IsNameStart(text[at])) return i;
  std::size_t end = syntax::QualifiedNameEnd(text, at);
  // The "$" belongs to the name only after a "#", so in "Name$" the end stays before it.
  if (hash && end < text.size() && text[end] == '$') ++end;
  return end;
}

}  // namespace

ProseLinks::ProseLinks(const SiteNames& names, std::string module, std::int32_t fileIndex,
                       Href href, std::optional<RecordRef> self)
    : names_(names),
      module_(std::move(module)),
      fileIndex_(fileIndex),
      href_(std::move(href)),
      self_(self) {}

void ProseLinks::Shadow(std::string_view name) {
  name = TrimSpaces(name);
  while (!name.empty() && name.front() == '*') name.remove_prefix(1);
  // Folded here and again in UrlOf, so "*countItems" also hides "CountItems".
  if (!name.empty()) shadowed_.insert(FoldedAscii(std::string(name)));
}

std::optional<std::string> ProseLinks::UrlOf(std::string_view name, bool called) const {
  if (!shadowed_.empty() && shadowed_.contains(FoldedAscii(std::string(name)))) return std::nullopt;
  const std::optional<ProseTarget> target = names_.ResolveUnique(name, {module_, fileIndex_});
  if (!target) return std::nullopt;
  // A member on the page's own record has an anchor and still links.
  if (self_ && target->ref == *self_ && target->anchor.empty()) return std::nullopt;
  if (called && (target->ref.kind == Kind::kVariable || target->ref.kind == Kind::kConstant ||
                 !target->anchor.empty())) {
    return std::nullopt;
  }
  // The "#" is added after the path is escaped, so it stays a fragment separator.
  std::string url = EscapeUrlPath(href_(target->ref));
  if (!target->anchor.empty() && !pagesOnly_) url += "#" + target->anchor;
  return url;
}

std::vector<ProseSpan> ProseLinks::In(std::string_view text) const {
  std::vector<ProseSpan> spans;
  std::size_t i = 0;
  while (i < text.size()) {
    // An address or a path is no prose: its run of non-blanks is skipped.
    if (text.substr(i, 3) == "://" || text.substr(i, 4) == "www.") {
      while (i < text.size() && !IsBlank(text[i])) ++i;
      continue;
    }
    const std::size_t start = i;
    const std::size_t end = CodeNameEnd(text, i);
    if (end == start) {
      ++i;
      continue;
    }
    // Moves past the whole name before any test, so the tail of a rejected name is never tried as
    // a name of its own.
    i = end;
    // Both edges of the text count as blanks.
    const char before = start > 0 ? text[start - 1] : ' ';
    const char after = end < text.size() ? text[end] : ' ';
    // Inside a word, an address, a path, a file name or a field access.
    if (IsNameChar(before) || before == '#' || before == '.' || before == '/' || before == '\\' ||
        before == '@' || before == ':' || before == '$' || before == '*') {
      continue;
    }
    // A full stop blocks the link only when a name character follows: "Point.x" is refused,
    // "Point." at the end of a sentence is not.
    if (after == '/' || after == '\\' || after == '@' || after == ':' ||
        (after == '.' && end + 1 < text.size() && IsNameChar(text[end + 1]))) {
      continue;
    }
    const std::string_view word = text.substr(start, end - start);
    const bool call = after == '(';
    const bool code = word.front() == '#' || call || word.find("::") != std::string_view::npos ||
                      (before == '`' && after == '`');
    if (!code && !IsCompound(word)) continue;
    // "V()" is no call of a variable "v" nor of a constant.
    const std::optional<std::string> url = UrlOf(word, call);
    if (!url) continue;
    // Empty parentheses join the link, arguments do not: "See CountItems()" gives the span 4 to
    // 16, "See CountItems(list)" 4 to 14.
    const std::size_t linked = call && text.substr(end, 2) == "()" ? end + 2 : end;
    spans.push_back({start, linked, *url});
    i = linked;
  }
  return spans;
}

std::optional<std::string> ProseLinks::OfCode(std::string_view code) const {
  code = TrimSpaces(code);
  if (code.ends_with("()")) code.remove_suffix(2);
  // The name must fill the whole span, so "Point.x" and "CountItems() + 1" give nothing.
  if (code.empty() || CodeNameEnd(code, 0) != code.size()) return std::nullopt;
  return UrlOf(code, false);
}

std::string ProseLinks::LinkedHtml(std::string_view text) const {
  std::string html;
  // End of the text already written; this relies on the spans being in order and not overlapping.
  std::size_t plain = 0;
  for (const ProseSpan& span : In(text)) {
    html += EscapeHtmlText(text.substr(plain, span.begin - plain));
    html += "<a href=\"" + EscapeHtmlAttribute(span.url) + "\">";
    html += EscapeHtmlText(text.substr(span.begin, span.end - span.begin));
    html += "</a>";
    plain = span.end;
  }
  html += EscapeHtmlText(text.substr(plain));
  return html;
}

}  // namespace scrivel
