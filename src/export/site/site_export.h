// The HTML site target: a static site of the whole model written into one
// directory (made when missing): the home page, module pages, a page per
// declaration, category indexes, source pages, the coverage page, the
// stylesheet and the search scripts.
//
// Thread safety: one call at a time per output directory.
#pragma once

#include "export/context.h"
#include "export/page_writer.h"
#include "export/site/site_pages.h"
#include "platform/platform.h"

namespace scrivel {

// Writes the site into the folder target.Output names (made when missing),
// showing the Markdown file
// target.Home on the home page. Logs its stages, the coverage line and each
// file that cannot be written (or read, for the home text). Returns
// kWritten, kIncomplete (some file not written, the home text not read) or
// kStopped.
// Writes every page of site into root (open), the folders made first, each
// file logged with log when it cannot be written: the source pages, the
// declaration pages, the category indexes, the module pages, the top-level,
// coverage and home pages, the stylesheet and, unless site.helpViewer, the
// search scripts. With listWritten the report lists every file written
// (the help file's project file lists them), else none.
[[nodiscard]] WriteReport WriteSitePages(SiteContext& site, const platform::OutputDirectory& root,
                                         const MainLog& log, bool listWritten);

[[nodiscard]] ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
