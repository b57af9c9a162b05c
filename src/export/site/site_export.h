// The HTML site target: a static site of the whole model written into one
// directory (made when missing): the home page, module pages, a page per
// declaration, category indexes, source pages, the coverage page, the
// stylesheet and the search scripts.
//
// Thread safety: one call at a time per output directory.
#pragma once

#include "export/export.h"

namespace scrivel {

// Writes the site into target.PathOutput + target.FileOutput (the site's
// directory, split as the run checks it), showing the Markdown file
// target.Home on the home page. Logs its stages, the coverage line and each
// file that cannot be written (or read, for the home text). Returns
// kWritten, kIncomplete (some file not written, the home text not read) or
// kStopped.
ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
