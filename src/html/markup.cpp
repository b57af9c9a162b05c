/*
 * Turns plain text into HTML or URL text by walking it byte by byte and building a new string. The
 * three HTML escapers share one loop, Escape, and differ only in its two switches. ControlAt
 * decides what counts as a control character both there and in WithoutControlCharacters. Link
 * chains the path and attribute escapers and leaves the tag itself to RawLink, which escapes
 * nothing.
 */
#include "html/markup.h"

namespace scrivel {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the control character at text[i], 0 for none: C0 but the
// blanks HTML allows, DEL, and C1 as UTF-8 writes it.
std::size_t ControlAt(std::string_view text, std::size_t i) {
  // Where char is signed, bytes from 0x80 on would be negative and pass the test below 0x20.
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20) return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' ? 0 : 1;
  if (byte == 0x7F) return 1;
  // A 0xC2 that ends the text is no control character and stays.
  if (byte == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9F ? 2 : 0;
  }
  return 0;
}

std::string Escape(std::string_view text, bool quotes, bool controls) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (controls) {
      if (const std::size_t length = ControlAt(text, i); length != 0) {
        out += kReplacement;
        // The loop's own ++i steps over the last byte: for C2 85, length 2, this adds 1.
        i += length - 1;
        continue;
      }
    }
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

bool NeedsPercent(unsigned char c) {
  // "&" is not in the set; Link leaves it to the attribute escaping.
  return c <= 0x20 || c >= 0x7F ||
         std::string_view("%#?\"<>[\\]^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) { return Escape(text, false, true); }

std::string EscapeHtmlAttribute(std::string_view text) { return Escape(text, true, true); }

std::string EscapeHtmlAttributeKeepingBytes(std::string_view text) {
  return Escape(text, true, false);
}

std::string WithoutControlCharacters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (const std::size_t length = ControlAt(utf8, i); length != 0) {
      out += kReplacement;
      i += length - 1;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

std::string EscapeUrlPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsPercent(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15u];
    } else {
      out += c;
    }
  }
  return out;
}

Markup Link(std::string_view href, const Markup& shown) {
  // The path goes first: the other way round, a carriage return would already be U+FFFD instead of
  // becoming "%0D".
  return RawLink(EscapeHtmlAttribute(EscapeUrlPath(href)), shown);
}

Markup RawLink(std::string_view href, const Markup& shown) {
  std::string html;
  // 15 is the fixed text: 9 for the opening, 2 after href, 4 for the end tag.
  html.reserve(href.size() + shown.Html().size() + 15);
  html += "<a href=\"";
  html += href;
  html += "\">";
  html += shown.Html();
  html += "</a>";
  return Markup::Raw(std::move(html));
}

}  // namespace scrivel
