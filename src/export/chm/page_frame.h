// The page frame shared by every page of the HTML stage: the five styles,
// the stylesheet made of them, the head every page starts with and the
// footer every page but the main index ends with, and what every page
// writer of the stage reads.
//
// Thread safety: PageStyles and PageContext's references are read only; a
// PageContext's writer is one thread's (see export/page_writer.h).
#pragma once

#include <cstddef>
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

// A page of the stage: the generator, the title and the stylesheet in its
// head, written to relativePath (from the HTML directory) by the context's
// writer; once it grows past kSpillBytes it goes to its file in pieces, so a
// page of a very long declaration is never held whole. Not movable: its
// buffer spills into a member.
class StagePage : public HtmlPage {
 public:
  static constexpr std::size_t kSpillBytes = std::size_t{1} << 20;

  StagePage(const PageContext& context, std::string title, std::string relativePath);
  StagePage(const StagePage&) = delete;
  StagePage& operator=(const StagePage&) = delete;

  // Writes what is left of the page and ends its file; one that cannot be
  // written whole is logged by the writer.
  void Write();

 private:
  PageWriter::Pieces pieces_;
};

// Adds "<h2>" + heading + "</h2>".
void AddSection(HtmlPage& page, const std::string& heading);
// Adds the centred footer paragraph holding links and writes the page.
void FinishPage(const PageContext& context, StagePage& page, const Markup& links);

}  // namespace scrivel
