// One page composed on its own, outside any handle table: what a page writer
// of the export fills and hands to its file writer. Body text goes in as
// Markup, so what is escaped and what is passed through is said at the call.
// The elements are those of the HTML writer (html/html_document.h), byte for
// byte.
//
// A page given a sink (SpillTo) holds at most about its limit: once its
// buffer would pass it, the head and the buffer go to the sink, and a piece
// larger than the limit goes there without being copied. The bytes the sink
// takes, followed by Take's, are the page's text, as Take alone gives it
// for a page without a sink.
//
// Thread safety: a value; distinct pages may be composed on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "html/html_document.h"
#include "html/markup.h"

namespace scrivel {

class HtmlPage {
 public:
  HtmlPage() = default;

  // The head: set before the body's first text once a sink is given.
  void SetTitle(std::string title) { document_.Title = std::move(title); }
  const std::string& Title() const { return document_.Title; }
  void SetGenerator(std::string generator) { document_.Generator = std::move(generator); }
  // Appended to the inline style of the head.
  void AddInlineStyle(std::string_view css) { document_.InlineStyle += css; }

  // sink (which must outlive the page) takes the page's text once it grows
  // past limit bytes.
  void SpillTo(HtmlSink& sink, std::size_t limit) {
    sink_ = &sink;
    limit_ = limit;
  }

  void Heading(std::int32_t level, const Markup& text) { RawHeading(level, text.Html()); }
  // The same with html as it stands, not copied (a record's name may be long).
  void RawHeading(std::int32_t level, std::string_view html) {
    if (!Spills(html.size())) {
      AppendHtmlHeading(document_.Body, level, html);
      return;
    }
    // The element's tags as the writer spells them, the text between.
    std::string tags;
    AppendHtmlHeading(tags, level, {});
    const std::size_t open = tags.find('>') + 1;
    Append(std::string_view(tags).substr(0, open));
    Append(html);
    Append(std::string_view(tags).substr(open));
  }
  void Add(const Markup& markup) { Append(markup.Html()); }
  // html as it stands, not copied: names and doc texts the described pages
  // pass through.
  void AddRaw(std::string_view html) { Append(html); }
  // RawLink(href, Raw(shown + shownAfter)), its texts not copied.
  void AddRawLink(std::string_view href, std::string_view shown, std::string_view shownAfter = {}) {
    Append("<a href=\"");
    Append(href);
    Append("\">");
    Append(shown);
    Append(shownAfter);
    Append("</a>");
  }
  void LineBreak() { Append("<br />"); }
  // Opens "<name ...>" with the styles given (either may be null); Close
  // writes "</name>".
  void Open(std::string_view name, const HtmlBlockStyle* block = nullptr,
            const HtmlFontStyle* font = nullptr) {
    if (Spills(0)) Spill();
    AppendHtmlOpenTag(document_.Body, name, block, font);
  }
  void Close(std::string_view name) {
    Append("</");
    Append(name);
    Append(">");
  }

  // The page's text not given to the sink yet: the whole page when nothing
  // was; the body is empty afterwards.
  std::string Take() {
    if (!spilled_) return TakeHtmlPage(document_);
    std::string rest = std::move(document_.Body);
    document_.Body.clear();
    rest += HtmlPageTail();
    return rest;
  }
  // Some of the text went to the sink.
  bool Spilled() const { return spilled_; }

 private:
  // True when a sink takes a piece of size bytes now.
  bool Spills(std::size_t size) const {
    // The title counts: a page of a long name is long from its head on.
    const std::size_t head = spilled_ ? 0 : document_.Title.size();
    return sink_ != nullptr && head + document_.Body.size() + size > limit_;
  }
  void Append(std::string_view piece) {
    if (Spills(piece.size())) [[unlikely]] {
      return SpillAndAppend(piece);
    }
    document_.Body += piece;
  }
  void SpillAndAppend(std::string_view piece) {
    Spill();
    if (piece.size() > limit_) {
      sink_->Write(piece);
    } else {
      document_.Body += piece;
    }
  }
  // The head once, then the buffer, to the sink.
  void Spill() {
    if (!spilled_) {
      WriteHtmlHead(document_, *sink_);
      spilled_ = true;
    }
    if (!document_.Body.empty()) sink_->Write(document_.Body);
    document_.Body.clear();
  }

  HtmlDocument document_;
  HtmlSink* sink_ = nullptr;
  std::size_t limit_ = 0;
  bool spilled_ = false;
};

}  // namespace scrivel
