// The HTML writer: documents addressed by integer handles, filled with head
// properties and body elements, composed in memory and written with one
// write. Nothing is escaped: texts are copied into the page as given.
//
// It is the program's in-house HTML writer library, kept whole with its
// HTML_ calls, though no output calls them: the outputs compose their pages
// with Markup (html/markup.h) and HtmlPage (html/html_page.h), which share
// the element rules below, so their bytes are those this library writes.
//
// Every operation on an identifier that names no document changes nothing
// and returns 0.
//
// Thread safety: an HtmlWriter is one handle table with no lock: use one from
// one thread at a time. The free functions are safe on distinct documents.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

struct HtmlBox {
  std::string Bottom;
  std::string Top;
  std::string Left;
  std::string Right;
};

struct HtmlFontStyle {
  std::string Color;
  std::string FontFamily;
  std::string FontSize;
  std::int8_t Bold = 0;
  std::int8_t Italic = 0;
  std::int8_t Oblique = 0;
  std::string BackgroundColor;
};

struct HtmlBlockStyle {
  std::int8_t Align = 0;  // 1 left, 2 right, 3 center, 4 justify
  std::int8_t HasMargin = 0;
  HtmlBox Margin;
  std::int8_t HasPadding = 0;
  HtmlBox Padding;
  std::int8_t HasBorder = 0;
  HtmlBox BorderWidth;
  HtmlBox BorderColor;
  HtmlBox BorderStyle;
};

struct HtmlDocument {
  std::string OutputPath;
  std::int32_t ScriptCount = 0;
  std::array<std::string, 100> ScriptFiles;
  std::string InlineScript;
  std::int32_t StyleCount = 0;
  std::array<std::string, 100> StyleFiles;
  std::string InlineStyle;
  std::string Title;
  std::string Description;
  std::string Author;
  std::string Generator;
  std::string Keywords;
  std::int32_t Encoding = 0;
  std::string Body;
};

// CSS declarations of a style record for an inline style attribute; "" for
// a null record.
std::string HTML_FontStyleCss(const HtmlFontStyle* style);
std::string HTML_BlockStyleCss(const HtmlBlockStyle* style);

// Composes the whole page text of a document (what HTML_WriteDocument writes):
// head lines and tail end in CR LF in every build, no line end after the last.
std::string ComposeHtmlPage(const HtmlDocument& document);
// The same text, built inside the document's body buffer (left empty), so a
// large page is not held twice.
std::string TakeHtmlPage(HtmlDocument& document);

// Takes a page's text in pieces, in order.
class HtmlSink {
 public:
  virtual void Write(std::string_view bytes) = 0;

 protected:
  ~HtmlSink() = default;
};

// The head of ComposeHtmlPage's text (the document type up to "<body>" and
// its line end) given to sink in pieces: each text of the document is a
// piece of its own, never copied.
void WriteHtmlHead(const HtmlDocument& document, HtmlSink& sink);
// What ComposeHtmlPage's text ends with after the body.
std::string_view HtmlPageTail();

// The element rules every body operation follows, appending to body.
void AppendHtmlHeading(std::string& body, std::int32_t level, std::string_view text);
void AppendHtmlText(std::string& body, std::string_view text, const HtmlFontStyle* font);
// "<" + name + a style attribute of block then font (none when both are
// null) + ">".
void AppendHtmlOpenTag(std::string& body, std::string_view name, const HtmlBlockStyle* block,
                       const HtmlFontStyle* font);

class HtmlWriter {
 public:
  HtmlWriter();
  ~HtmlWriter();
  HtmlWriter(const HtmlWriter&) = delete;
  HtmlWriter& operator=(const HtmlWriter&) = delete;

  // -1: a new document, its handle returned (a number from 2^32 up, never
  // reused); n >= 0: slot n (a document already there is released first),
  // 1 returned. 0 for any other identifier and for slots from 2^20 up.
  std::int64_t HTML_CreateDocument(std::int64_t id, const std::string& outputPath);
  int HTML_FreeDocument(std::int64_t id);
  int HTML_SetTitle(std::int64_t id, const std::string& text);
  int HTML_SetAuthor(std::int64_t id, const std::string& text);
  int HTML_SetDescription(std::int64_t id, const std::string& text);
  int HTML_SetKeywords(std::int64_t id, const std::string& text);
  int HTML_SetGenerator(std::int64_t id, const std::string& text);
  int HTML_SetEncoding(std::int64_t id, std::int32_t encoding);
  // Kind 1 a script, kind 2 a stylesheet reference; a reference beyond the
  // 100th of its kind is ignored. 1 for a known identifier, whatever the kind.
  int HTML_AddHeadLink(std::int64_t id, std::int32_t kind, const std::string& path);
  // Kind 1 appends to the inline script, kind 2 to the inline style.
  int HTML_AddHeadCode(std::int64_t id, std::int32_t kind, const std::string& text);
  // Composes the page, writes it with one write and releases the document.
  // 1 when the file was written whole; 0 for an unknown identifier and when
  // the file could not be created or written (the caller reports it).
  [[nodiscard]] int HTML_WriteDocument(std::int64_t id);
  // The path the document will be written to; "" for an unknown identifier.
  std::string HTML_GetOutputPath(std::int64_t id);

  // Body operations append their markup to the body and return 1.
  int HTML_AddHeading(std::int64_t id, std::int32_t level, const std::string& text);
  int HTML_AddText(std::int64_t id, const std::string& text, const HtmlFontStyle* font);
  int HTML_AddImage(std::int64_t id, const std::string& source);
  int HTML_AddListItem(std::int64_t id, const std::string& text);
  int HTML_AddLineBreak(std::int64_t id);
  int HTML_OpenSpan(std::int64_t id, const HtmlBlockStyle* block, const HtmlFontStyle* font);
  int HTML_CloseSpan(std::int64_t id);
  int HTML_OpenParagraph(std::int64_t id, const HtmlBlockStyle* block, const HtmlFontStyle* font);
  int HTML_CloseParagraph(std::int64_t id);
  int HTML_OpenDiv(std::int64_t id, const HtmlBlockStyle* block, const HtmlFontStyle* font);
  int HTML_CloseDiv(std::int64_t id);
  int HTML_OpenList(std::int64_t id, std::int32_t kind);
  int HTML_CloseList(std::int64_t id, std::int32_t kind);
  int HTML_OpenTable(std::int64_t id);
  int HTML_CloseTable(std::int64_t id);
  int HTML_OpenRow(std::int64_t id);
  int HTML_CloseRow(std::int64_t id);
  int HTML_OpenCell(std::int64_t id);
  int HTML_CloseCell(std::int64_t id);
  int HTML_OpenHeaderCell(std::int64_t id);
  int HTML_CloseHeaderCell(std::int64_t id);

  // The document an identifier names, or nullptr.
  HtmlDocument* Find(std::int64_t id);

 private:
  std::vector<std::unique_ptr<HtmlDocument>> slots_;
  std::vector<std::unique_ptr<HtmlDocument>> dynamic_;
};

}  // namespace scrivel
