// The site's search script, written as "search.js" at the site's root: it
// reads the index that "search-index.js" defines (window.SCRIVEL_SEARCH) and
// serves the box of every page's navigation bar.
#pragma once

namespace scrivel {

extern const char* const kSearchScript;

}  // namespace scrivel
