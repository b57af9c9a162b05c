// The page frame shared by every page of the HTML stage: the five styles,
// the stylesheet made of them, the head every page starts with and the
// footer every page but the main index ends with.
#pragma once

#include <cstdint>
#include <string>

#include "html/html_document.h"
#include "log/logger.h"

namespace scrivel {

class PageNames;

// The five styles of the stage and the five-line stylesheet made of them
// (each line ended by the build's line end).
struct PageStyles {
  HtmlFontStyle body;
  HtmlFontStyle paragraphFont;
  HtmlBlockStyle paragraphBlock;
  HtmlBlockStyle footer;
  HtmlFontStyle name;
  std::string stylesheet;
};

PageStyles MakePageStyles();

// Where and with what the pages of one stage are written. htmlDirectory ends
// with the path separator; names gives every page and link its page name.
struct PageContext {
  HtmlWriter& html;
  const PageStyles& styles;
  std::string htmlDirectory;
  const PageNames& names;
  MainLog log;  // where a page that cannot be written is reported
};

// Creates the document for htmlDirectory + relativePath with the generator,
// the title and the stylesheet. Returns its handle, 0 when none was made.
std::int64_t OpenPage(const PageContext& context, const std::string& relativePath,
                      const std::string& title);
// Adds "<h2>" + heading + "</h2>".
void AddSection(const PageContext& context, std::int64_t page, const std::string& heading);
// Adds the centred footer paragraph holding links and writes the page.
void FinishPage(const PageContext& context, std::int64_t page, const std::string& links);
// Writes the page; one that cannot be written whole is reported to the log.
void WritePage(const PageContext& context, std::int64_t page);

}  // namespace scrivel
