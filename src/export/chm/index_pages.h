// The nine index pages of the HTML stage: one per category and the main
// "index.html". Their files, titles and links come from the category table.
//
// Thread safety: each call writes its page through the context's writer, which
// is one thread's; the context's other parts are read only.
#pragma once

#include <string>

#include "export/chm/page_frame.h"
#include "export/kinds.h"

namespace scrivel {

// The kind's index page, its entries in listing order. Entries link each
// record's page and show its Name ("Enumeration" for enumerations; Path +
// "/" + File for include entries; hidden constants left out); a record whose
// plain name is shared shows where it is from: " (" + its include file's
// link, or the main file's name unlinked, + " (l." + line + "))".
void WriteCategoryIndex(const PageContext& context, Kind kind);
void WriteMainIndex(const PageContext& context);

}  // namespace scrivel
