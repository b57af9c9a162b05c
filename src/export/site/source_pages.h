// Source pages: a file the parse read, shown whole, its lines numbered with
// an anchor each ("#L120"), PureBasic highlighted, each declaration's name
// linked to its page. The file is read again here, through the same line
// reader as the parse, so line numbers agree with the records'.
//
// Thread safety: one page per call; calls on distinct files may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

struct SourcePageText {
  std::string page;
  std::size_t lines = 0;
};

// The parse read the file of fileIndex (-1 the main source file, always
// read when there is a site): false for an include it could not open.
bool ReadByTheParse(const Model& model, std::int32_t fileIndex);

// The page of the file of fileIndex (-1 the main source file), framed for
// the help viewer when helpViewer (site_frame.h); nothing when it has no
// page, or when it cannot be opened or read whole (gone since the parse,
// say).
std::optional<SourcePageText> SourcePage(const SiteFacts& facts, const SiteLayout& layout,
                                         bool helpViewer, std::int32_t fileIndex);

struct SourcePages {
  SourceLines lines;
  // Files that have a page but could not be read, each one logged.
  std::size_t unread = 0;
};

// The site's first phase: writes the source page of every file the site
// shows (SiteFacts::SourceFiles) through writer, whose folders are made
// already, on the page pool. Returns the lines of each page made, which the
// pages of the second phase link (site_pages.h). A file the parse could
// not open has no page; one it read that cannot be read now (gone since)
// gets none either and is logged with log, "ERROR : <path> could not be
// read", in the order of the pages, once all are written.
[[nodiscard]] SourcePages WriteSourcePages(const SiteFacts& facts, const SiteLayout& layout,
                                           bool helpViewer, PageWriter& writer, const MainLog& log);

}  // namespace scrivel
