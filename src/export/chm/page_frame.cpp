#include "export/chm/page_frame.h"

#include <string_view>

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

std::int64_t OpenPage(const PageContext& context, const std::string& relativePath,
                      const std::string& title) {
  const std::int64_t page =
      context.html.HTML_CreateDocument(-1, context.htmlDirectory + relativePath);
  context.html.HTML_SetGenerator(page, kGenerator);
  context.html.HTML_SetTitle(page, title);
  context.html.HTML_AddHeadCode(page, 2, context.styles.stylesheet);
  return page;
}

void AddSection(const PageContext& context, std::int64_t page, const std::string& heading) {
  context.html.HTML_AddHeading(page, 2, heading);
}

void FinishPage(const PageContext& context, std::int64_t page, const std::string& links) {
  context.html.HTML_OpenParagraph(page, &context.styles.footer, nullptr);
  context.html.HTML_AddText(page, links, nullptr);
  context.html.HTML_CloseParagraph(page);
  WritePage(context, page);
}

void WritePage(const PageContext& context, std::int64_t page) {
  const std::string path = context.html.HTML_GetOutputPath(page);
  if (context.html.HTML_WriteDocument(page) == 0 && !path.empty()) context.log.CouldNotWrite(path);
}

}  // namespace scrivel
