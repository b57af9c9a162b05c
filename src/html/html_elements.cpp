/*
 * Appends HTML elements to a string body, either through free functions or through HtmlWriter
 * methods that take a document id. Those methods pass the id to Find and return 0 without writing
 * when it gives null, or 1 once the text is appended. Text, image sources and style values go in
 * exactly as passed, so any escaping has to happen before the call. No record is kept of open
 * elements: the markup nests properly only if the caller pairs its open and close calls.
 */
#include <string_view>

#include "html/html_document.h"

namespace scrivel {

namespace {

// The property carries its own colon, so "color:" with "red" gives "color:red;". An empty value
// means unset and drops the whole declaration.
void AppendDeclaration(std::string& css, std::string_view property, const std::string& value) {
  if (value.empty()) return;
  css += property;
  css += value;
  css += ';';
}

// A missing side still needs a value, because CSS reads shorthand values by position: leaving one
// out would move the later ones to other sides.
void AppendSide(std::string& css, const std::string& side, std::string_view fallback) {
  if (side.empty()) {
    css += fallback;
  } else {
    css += side;
  }
}

// CSS shorthand order is top, right, bottom, left; the box stores bottom,
// top, left, right.
void AppendBox(std::string& css, std::string_view property, const HtmlBox& box,
               std::string_view fallback) {
  css += property;
  AppendSide(css, box.Top, fallback);
  css += ' ';
  AppendSide(css, box.Right, fallback);
  css += ' ';
  AppendSide(css, box.Bottom, fallback);
  css += ' ';
  AppendSide(css, box.Left, fallback);
  css += ';';
}

void AppendFontCss(std::string& css, const HtmlFontStyle& style) {
  AppendDeclaration(css, "color:", style.Color);
  AppendDeclaration(css, "font-family:", style.FontFamily);
  AppendDeclaration(css, "font-size:", style.FontSize);
  // The flags are signed: 128..255 read as negative and count as off.
  if (style.Bold > 0) css += "font-weight:bold;";
  if (style.Italic > 0) css += "font-style:italic;";
  // With both flags set, both font-style declarations are written and CSS lets the later one,
  // oblique, win.
  if (style.Oblique > 0) css += "font-style:oblique;";
  AppendDeclaration(css, "background-color:", style.BackgroundColor);
}

void AppendBlockCss(std::string& css, const HtmlBlockStyle& style) {
  // Values outside 1 to 4 write no text-align at all.
  switch (style.Align) {
    case 1:
      css += "text-align:left;";
      break;
    case 2:
      css += "text-align:right;";
      break;
    case 3:
      css += "text-align:center;";
      break;
    case 4:
      css += "text-align:justify;";
      break;
    default:
      break;
  }
  // The group flags must equal exactly 1, unlike the font flags, where any positive value counts.
  // With HasMargin at 2 the margin is left out even if its sides are filled.
  if (style.HasMargin == 1) AppendBox(css, "margin:", style.Margin, "0px");
  if (style.HasPadding == 1) AppendBox(css, "padding:", style.Padding, "0px");
  if (style.HasBorder == 1) {
    AppendBox(css, "border-width:", style.BorderWidth, "0px");
    AppendBox(css, "border-style:", style.BorderStyle, "solid");
    // The leading tab is part of the emitted text; CSS reads it as white space before the colour.
    AppendBox(css, "border-color:", style.BorderColor, "\t#000000");
  }
}

void AppendStyleAttribute(std::string& body, const HtmlBlockStyle* block,
                          const HtmlFontStyle* font) {
  // Only two null pointers suppress the attribute. A non-null style with nothing set still yields
  // style="".
  if (block == nullptr && font == nullptr) return;
  body += " style=\"";
  if (block != nullptr) AppendBlockCss(body, *block);
  if (font != nullptr) AppendFontCss(body, *font);
  body += '"';
}

// Takes the result of Find directly, so this null check is what turns a failed lookup into a
// return value of 0 for the one-tag methods.
int AppendTag(HtmlDocument* document, std::string_view tag) {
  if (document == nullptr) return 0;
  document->Body += tag;
  return 1;
}

int OpenStyled(HtmlDocument* document, std::string_view name, const HtmlBlockStyle* block,
               const HtmlFontStyle* font) {
  if (document == nullptr) return 0;
  AppendHtmlOpenTag(document->Body, name, block, font);
  return 1;
}

}  // namespace

void AppendHtmlOpenTag(std::string& body, std::string_view name, const HtmlBlockStyle* block,
                       const HtmlFontStyle* font) {
  body += '<';
  body += name;
  AppendStyleAttribute(body, block, font);
  body += '>';
}

void AppendHtmlHeading(std::string& body, std::int32_t level, std::string_view text) {
  // Clamping before the addition keeps the result a single digit: 0 and -3 give '1', 9 gives '6'.
  const char digit = static_cast<char>('0' + (level < 1 ? 1 : (level > 6 ? 6 : level)));
  body += "<h";
  body += digit;
  // HtmlPage::RawHeading splits this output after its first '>', so the opening tag must contain
  // no earlier one.
  body += '>';
  body += text;
  body += "</h";
  body += digit;
  body += '>';
}

void AppendHtmlText(std::string& body, std::string_view text, const HtmlFontStyle* font) {
  // A null font gives bare text, while a font with nothing set still wraps the text in a span with
  // an empty style.
  if (font == nullptr) {
    body += text;
    return;
  }
  body += "<span style=\"";
  AppendFontCss(body, *font);
  body += "\">";
  body += text;
  body += "</span>";
}

std::string HTML_FontStyleCss(const HtmlFontStyle* style) {
  std::string css;
  if (style != nullptr) AppendFontCss(css, *style);
  return css;
}

std::string HTML_BlockStyleCss(const HtmlBlockStyle* style) {
  std::string css;
  if (style != nullptr) AppendBlockCss(css, *style);
  return css;
}

int HtmlWriter::HTML_AddHeading(std::int64_t id, std::int32_t level, const std::string& text) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  AppendHtmlHeading(document->Body, level, text);
  return 1;
}

int HtmlWriter::HTML_AddText(std::int64_t id, const std::string& text, const HtmlFontStyle* font) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  AppendHtmlText(document->Body, text, font);
  return 1;
}

int HtmlWriter::HTML_AddImage(std::int64_t id, const std::string& source) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  document->Body += "<img src=\"";
  document->Body += source;
  document->Body += "\">";
  return 1;
}

int HtmlWriter::HTML_AddListItem(std::int64_t id, const std::string& text) {
  HtmlDocument* document = Find(id);
  if (document == nullptr) return 0;
  // The text may itself hold markup: "<b>x" becomes "<li><b>x</li>".
  document->Body += "<li>";
  document->Body += text;
  document->Body += "</li>";
  return 1;
}

int HtmlWriter::HTML_AddLineBreak(std::int64_t id) { return AppendTag(Find(id), "<br />"); }

int HtmlWriter::HTML_OpenSpan(std::int64_t id, const HtmlBlockStyle* block,
                              const HtmlFontStyle* font) {
  return OpenStyled(Find(id), "span", block, font);
}
int HtmlWriter::HTML_CloseSpan(std::int64_t id) { return AppendTag(Find(id), "</span>"); }

int HtmlWriter::HTML_OpenParagraph(std::int64_t id, const HtmlBlockStyle* block,
                                   const HtmlFontStyle* font) {
  return OpenStyled(Find(id), "p", block, font);
}
int HtmlWriter::HTML_CloseParagraph(std::int64_t id) { return AppendTag(Find(id), "</p>"); }

int HtmlWriter::HTML_OpenDiv(std::int64_t id, const HtmlBlockStyle* block,
                             const HtmlFontStyle* font) {
  return OpenStyled(Find(id), "div", block, font);
}
int HtmlWriter::HTML_CloseDiv(std::int64_t id) { return AppendTag(Find(id), "</div>"); }

// Only kind 1 is an ordered list; 0, 2 and -1 all give "<ul>". The kind is not remembered, so
// HTML_CloseList needs the same value again.
int HtmlWriter::HTML_OpenList(std::int64_t id, std::int32_t kind) {
  return AppendTag(Find(id), kind == 1 ? "<ol>" : "<ul>");
}
int HtmlWriter::HTML_CloseList(std::int64_t id, std::int32_t kind) {
  return AppendTag(Find(id), kind == 1 ? "</ol>" : "</ul>");
}

int HtmlWriter::HTML_OpenTable(std::int64_t id) { return AppendTag(Find(id), "<table>"); }
int HtmlWriter::HTML_CloseTable(std::int64_t id) { return AppendTag(Find(id), "</table>"); }
int HtmlWriter::HTML_OpenRow(std::int64_t id) { return AppendTag(Find(id), "<tr>"); }
int HtmlWriter::HTML_CloseRow(std::int64_t id) { return AppendTag(Find(id), "</tr>"); }
int HtmlWriter::HTML_OpenCell(std::int64_t id) { return AppendTag(Find(id), "<td>"); }
int HtmlWriter::HTML_CloseCell(std::int64_t id) { return AppendTag(Find(id), "</td>"); }
int HtmlWriter::HTML_OpenHeaderCell(std::int64_t id) { return AppendTag(Find(id), "<th>"); }
int HtmlWriter::HTML_CloseHeaderCell(std::int64_t id) { return AppendTag(Find(id), "</th>"); }

}  // namespace scrivel
