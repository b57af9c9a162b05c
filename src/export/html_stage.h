// The HTML stage of the CHM export: the stylesheet, the nine index pages and
// every item page, written into the HTML directory.
#pragma once

#include <string>

#include "export/export.h"

namespace scrivel {

// htmlDirectory ends with the path separator. Sorts the model's lists, fills
// each record's Sections, writes the pages; reports nothing.
void Scrivel_CHM_GenerateHTML(ExportContext& context, const std::string& htmlDirectory);

}  // namespace scrivel
