// The page frame shared by every page of the HTML stage: the five styles,
// the stylesheet made of them, the head every page starts with and the
// footer every page but the main index ends with, and what every page
// writer of the stage reads.
//
// Thread safety: PageStyles and PageContext's references are read only; a
// PageContext's writer is one thread's (see export/page_writer.h).
#pragma once

#include <string>

#include "export/catalog.h"
#include "export/chm/layout.h"
#include "export/page_identities.h"
#include "export/page_writer.h"
#include "html/html_document.h"
#include "html/html_page.h"
#include "html/markup.h"

namespace scrivel {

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

// What the pages of one stage read and where they go.
struct PageContext {
  const Catalog& catalog;
  const DescribedLayout& layout;
  const PageStyles& styles;
  PageWriter& writer;  // relative to the HTML directory

  const Model& model() const { return catalog.model(); }
  const PageIdentities& pages() const { return layout.pages(); }
};

// A page with the generator, the title and the stylesheet in its head.
HtmlPage OpenPage(const PageContext& context, const std::string& title);
// Adds "<h2>" + heading + "</h2>".
void AddSection(HtmlPage& page, const std::string& heading);
// Adds the centred footer paragraph holding links and writes the page.
void FinishPage(const PageContext& context, HtmlPage& page, const std::string& relativePath,
                const Markup& links);
// Writes the page to relativePath (from the HTML directory); one that cannot
// be written whole is logged by the writer.
void WritePage(const PageContext& context, HtmlPage& page, const std::string& relativePath);

}  // namespace scrivel
