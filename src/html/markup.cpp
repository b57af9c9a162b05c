/*
 * Escapes text for HTML, percent-encodes paths and builds links from the results. Link prepares
 * its href in both ways and hands it to RawLink, which writes what it gets unchanged.
 */
#include "html/markup.h"

namespace scrivel {

namespace {

std::string Escape(std::string_view text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  // Reads only the input, so the '&' of an entity just written is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (quotes) {
          out += "&quot;";
        } else {
          out += c;
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Takes an unsigned byte so that values such as 0xFC compare as large and stay unencoded, not as
// negative and below 0x20.
bool NeedsPercent(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '#' || c == '?' || c == '"' || c == '<' ||
         c == '>';
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) { return Escape(text, false); }

std::string EscapeHtmlAttribute(std::string_view text) { return Escape(text, true); }

std::string EscapeUrlPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsPercent(byte)) {
      out += '%';
      // High half first: '#' is 0x23, giving "%23".
      out += kHex[byte >> 4];
      out += kHex[byte & 15u];
    } else {
      out += c;
    }
  }
  return out;
}

Markup Link(std::string_view href, const Markup& shown) {
  // The path step must come first: escaped first, a '"' would become "&quot;" and miss its "%22".
  return RawLink(EscapeHtmlAttribute(EscapeUrlPath(href)), shown);
}

Markup RawLink(std::string_view href, const Markup& shown) {
  std::string html;
  // The fixed parts take 9 + 2 + 4 = 15 characters.
  html.reserve(href.size() + shown.Html().size() + 15);
  html += "<a href=\"";
  html += href;
  html += "\">";
  html += shown.Html();
  html += "</a>";
  return Markup::Raw(std::move(html));
}

}  // namespace scrivel
