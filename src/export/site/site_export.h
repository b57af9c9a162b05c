// The HTML site target: a static site of the whole model written into one
// directory (made when missing): the home page, module pages, a page per
// declaration, category indexes, source pages, the coverage page (and the
// deprecated and to-do pages where there are any), the
// stylesheet and the search scripts.
//
// Thread safety: one call at a time per output directory.
#pragma once

#include "export/context.h"
#include "export/page_writer.h"
#include "export/site/site_pages.h"
#include "platform/platform.h"

namespace scrivel {

// Makes (or opens) in writer's root every folder the site's pages go into,
// before any page is written: the page pool shares the writer's handles.
void MakeSiteFolders(const SiteFacts& facts, const SiteLayout& layout, PageWriter& writer);

// The site's second phase, once its source pages are written
// (WriteSourcePages, source_pages.h) and site is built from them: writes
// every other page of site through writer, whose folders are made, each
// file that cannot be written counted in its report and logged: the
// declaration pages, the category indexes, the module pages, the
// top-level, report (diagnostics) and home pages and, unless site.helpViewer, the
// stylesheet and the search scripts.
void WriteSitePages(const SiteContext& site, const Diagnostics& diagnostics, PageWriter& writer);

// Writes the site into the folder target.Output names (made when missing),
// showing the Markdown file target.Home on the home page. Logs its stages,
// the coverage line and each file that cannot be written (or read, for the
// home text). Returns kWritten, kIncomplete (some file not written, the
// home text not read) or kStopped.
[[nodiscard]] ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
