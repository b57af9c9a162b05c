// One page composed on its own, outside any handle table: what a page writer
// of the export fills and hands to its file writer. Body text goes in as
// Markup, so what is escaped and what is passed through is said at the call.
// The elements are those of the HTML writer (html/html_document.h), byte for
// byte.
//
// Thread safety: a value; distinct pages may be composed on several threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "html/html_document.h"
#include "html/markup.h"

namespace scrivel {

class HtmlPage {
 public:
  HtmlPage() = default;

  void SetTitle(std::string title) { document_.Title = std::move(title); }
  void SetGenerator(std::string generator) { document_.Generator = std::move(generator); }
  // Appended to the inline style of the head.
  void AddInlineStyle(std::string_view css) { document_.InlineStyle += css; }

  void Heading(std::int32_t level, const Markup& text) {
    AppendHtmlHeading(document_.Body, level, text.Html());
  }
  void Add(const Markup& markup) { document_.Body += markup.Html(); }
  void LineBreak() { document_.Body += "<br />"; }
  // Opens "<name ...>" with the styles given (either may be null); Close
  // writes "</name>".
  void Open(std::string_view name, const HtmlBlockStyle* block = nullptr,
            const HtmlFontStyle* font = nullptr) {
    AppendHtmlOpenTag(document_.Body, name, block, font);
  }
  void Close(std::string_view name) {
    document_.Body += "</";
    document_.Body += name;
    document_.Body += '>';
  }

  // The whole page text; the page's body is empty afterwards.
  std::string Take() { return TakeHtmlPage(document_); }

 private:
  HtmlDocument document_;
};

}  // namespace scrivel
