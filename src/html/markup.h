// Markup: a piece of HTML as a value. Text taken from anywhere becomes
// markup only by being escaped (Text) or by being declared markup already
// (Raw), so a page cannot carry an unescaped text by accident.
//
// Thread safety: values; distinct objects may be used from several threads.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace scrivel {

// "&", "<" and ">" as entities: the text reads as written inside an element.
// text is UTF-8: a control character other than tab, line feed, form feed
// and carriage return (U+0000 to U+001F, U+007F to U+009F), which no HTML5
// page may hold, becomes U+FFFD.
std::string EscapeHtmlText(std::string_view text);
// EscapeHtmlText plus '"', for an attribute value in double quotes.
std::string EscapeHtmlAttribute(std::string_view text);
// The same for a text in a code page, whose bytes all stay (the help
// compiler's contents file of the described pages).
std::string EscapeHtmlAttributeKeepingBytes(std::string_view text);
// utf8 with the control characters EscapeHtmlText replaces replaced, for a
// text that a renderer escapes in its own way.
std::string WithoutControlCharacters(std::string_view utf8);
// The characters that would end or redirect a relative URL written into an
// href ("%", "#", "?", '"', "<", ">", control characters), those a URL's
// path may not hold as they stand (a blank, "[", "\\", "]", "^", "`", "{",
// "|", "}") and every byte from 0x80 on as "%XX": a path in UTF-8 (the
// site's page names are) reads as the file of that name.
std::string EscapeUrlPath(std::string_view path);

class Markup {
 public:
  Markup() = default;

  static Markup Text(std::string_view text) { return Markup(EscapeHtmlText(text)); }
  // html is markup as it stands: a doc text the author wrote as HTML, or
  // markup composed elsewhere.
  static Markup Raw(std::string html) { return Markup(std::move(html)); }

  Markup& operator+=(const Markup& other) {
    html_ += other.html_;
    return *this;
  }
  friend Markup operator+(Markup a, const Markup& b) { return a += b; }

  const std::string& Html() const& { return html_; }
  std::string Html() && { return std::move(html_); }
  bool empty() const { return html_.empty(); }

 private:
  explicit Markup(std::string html) : html_(std::move(html)) {}
  std::string html_;
};

// "<a href=\"" + href, percent-escaped as a path and escaped as an
// attribute, + "\">" + shown + "</a>".
Markup Link(std::string_view href, const Markup& shown);
// The same with href as it stands, for pages whose links have always been
// written so (their page names are safe by their own rule).
Markup RawLink(std::string_view href, const Markup& shown);

}  // namespace scrivel
