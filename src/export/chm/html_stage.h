// The HTML stage of the CHM export: the stylesheet, the nine index pages and
// every item page, written into the HTML directory.
#pragma once

#include <string>

#include "export/export.h"
#include "export/page_categories.h"

namespace scrivel {

// htmlDirectory ends with the path separator. Sorts the model's lists, fills
// each record's Sections, writes the pages. Returns the pages it named
// other than plainly, for the contents file.
RenamedPages Scrivel_CHM_GenerateHTML(ExportContext& context, const std::string& htmlDirectory);

}  // namespace scrivel
