// The site's search: what it finds (every declaration and module with a
// page, and the fields, enumeration members, methods and import functions
// their pages show) and its results page, "search.html", which the search
// script fills from its address.
//
// Thread safety: pure functions of an immutable context.
#pragma once

#include <string>

#include "export/site/search_index.h"
#include "export/site/site_pages.h"

namespace scrivel {

// Modules first, then the declarations kind by kind in the catalog's order,
// each followed by its members; an import's functions link to the import's
// page, a member to its declaration's.
SearchEntries SearchEntriesOf(const SiteContext& site);

// The results page's whole text.
std::string SearchPage(const SiteContext& site);

}  // namespace scrivel
