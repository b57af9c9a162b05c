/*
 * Builds the styles once and wraps page content in a common head and footer. A StagePage takes the
 * stylesheet text from the context when constructed, so the styles must be complete by then.
 * Callers then add content and end with FinishPage, or with Write where no footer is wanted.
 */
#include "export/chm/page_frame.h"

#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace scrivel {

namespace {

constexpr const char* kGenerator = "HM_Scrivel from Harrowmere - Talvenoak";

}  // namespace

PageStyles MakePageStyles() {
  PageStyles styles;
  styles.body.FontFamily = "Arial";
  styles.body.BackgroundColor = "#FFFFDF";
  styles.paragraphFont.FontFamily = "Arial";
  styles.paragraphFont.FontSize = "12px";
  styles.paragraphBlock.HasMargin = 1;
  styles.paragraphBlock.Margin.Left = "20px";
  styles.footer.Align = 3;
  styles.footer.HasMargin = 1;
  styles.footer.Margin.Top = "15px";
  styles.name.Color = "#006666";
  styles.name.Bold = 1;

  const std::string_view end = platform::kLineEnd;
  std::string& css = styles.stylesheet;
  // The rules copy the style values as text, so body, paragraphFont and paragraphBlock must be set
  // before this point; footer is left out and goes on its paragraph in FinishPage.
  css += "body {" + HTML_FontStyleCss(&styles.body) + "}";
  css += end;
  css += "h1 {font-family:arial; text-align:center; font-size: 1.1em; font-weight: bold;}";
  css += end;
  css += "h2 {font-family:arial; font-weight: bold; font-size: 0.8em;} ";
  css += end;
  css += "a {font-family:Arial; color:#009999;}";
  css += end;
  css += "p, div {" + HTML_FontStyleCss(&styles.paragraphFont) +
         HTML_BlockStyleCss(&styles.paragraphBlock) + "}";
  css += end;
  return styles;
}

StagePage::StagePage(const PageContext& context, std::string title, std::string relativePath)
    : pieces_(context.writer, std::move(relativePath)) {
  SetGenerator(kGenerator);
  SetTitle(std::move(title));
  AddInlineStyle(context.styles.stylesheet);
  SpillTo(pieces_, kSpillBytes);
}

void StagePage::Write() { pieces_.Finish(Take()); }

// The heading goes in as raw markup, so plain text must be escaped by the caller.
void AddSection(HtmlPage& page, const std::string& heading) {
  page.Heading(2, Markup::Raw(heading));
}

// Writes the page too, so add all content first.
void FinishPage(const PageContext& context, StagePage& page, const Markup& links) {
  page.Open("p", &context.styles.footer);
  page.Add(links);
  page.Close("p");
  page.Write();
}

}  // namespace scrivel
