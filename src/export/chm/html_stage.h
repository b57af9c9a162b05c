// The HTML stage of the CHM export: the stylesheet, the nine index pages and
// every item page, written into the HTML directory.
//
// Thread safety: one call at a time per HTML directory; it reads the catalog
// and the page names only.
#pragma once

#include <string>

#include "export/catalog.h"
#include "export/page_identities.h"
#include "export/page_writer.h"
#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {

// htmlDirectory is the open HTML directory. Reads the catalog
// and the page names, changes neither; files that cannot be written are
// logged with log.CouldNotWrite. Returns whether every file was written and
// whether the run was stopped; its list of files stays empty.
[[nodiscard]] WriteReport Scrivel_CHM_GenerateHTML(const Catalog& catalog,
                                                   const PageIdentities& pages, const MainLog& log,
                                                   const platform::OutputDirectory& htmlDirectory);

}  // namespace scrivel
