// Source pages: a file the parse read, shown whole, its lines numbered with
// an anchor each ("#L120"), PureBasic highlighted, each declaration's name
// linked to its page. The file is read again here, through the same line
// reader as the parse, so line numbers agree with the records'.
//
// Thread safety: one page per call; calls on distinct files may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "export/page_writer.h"
#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "log/logger.h"
#include "model/model.h"

namespace scrivel {

// The lines of each file whose source page was made, by file index.
using SourceLines = std::unordered_map<std::int32_t, std::size_t>;

// The parse read the file of fileIndex (-1 the main source file, always
// read when there is a site): false for an include it could not open.
bool ReadByTheParse(const Model& model, std::int32_t fileIndex);

struct SourcePages {
  SourceLines lines;
  // Files that have a page but could not be read, each one logged.
  std::size_t unread = 0;
};

// The site's first phase: writes the source page of every file the site
// shows (RecordFacts::SourceFiles) through writer, whose folders are made
// already, on the page pool. Returns the lines of each page made, which the
// pages of the second phase link (site_pages.h). A file the parse could
// not open has no page; one it read that cannot be read now (gone since)
// gets none either and is logged with log, "ERROR : <path> could not be
// read", in the order of the pages, once all are written. A page past 1 MiB
// is written in pieces (its file read twice: the count of lines comes
// first); a page under way when the run is asked to stop is not written.
[[nodiscard]] SourcePages WriteSourcePages(const SiteFacts& facts, const SiteLayout& layout,
                                           bool helpViewer, PageWriter& writer, const MainLog& log);

}  // namespace scrivel
