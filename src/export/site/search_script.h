// The text of the site's "search.js": the search box of every page.
//
// The page's side of it: the navigation bar holds
//   <input type="search" id="site-search" placeholder="Search (/)" autocomplete="off">
//   <div id="site-search-results"></div>
// and the end of the body
//   <script src="REL/search-index.js"></script><script src="REL/search.js"></script>
// with REL the relative path to the site root. "search-index.js" defines
//   window.SCRIVEL_SEARCH = {"root": "", "items": [{"n": name, "q": "Module::Name"
//     or name, "k": kind, "u": path from the site root, "s": summary}, ...]};
// where "u" is written as a link would be (percent-escaped where needed);
// links are REL + root + u, REL read from the script's own src.
//
// The script finds items by name or "q": exact (case ignored; a constant's
// "#" may be left out), then prefix, then substring, then items whose
// summary has a word starting with each word typed; shorter names first
// within a rank, then index order; the first 20 shown as links with the
// qualified name, kind and summary. "/" focuses the box (not while typing in
// a field), arrows move, Enter opens the chosen (or first) result, Escape
// clears. It loads nothing, uses no modules, and builds its results with
// textContent only. Without the index or the two elements it does nothing.
//
// Thread safety: a constant.
#pragma once

namespace scrivel {

// UTF-8 (ASCII only), "\n" line ends, a "\n" after the last line.
extern const char* const kSearchScript;

}  // namespace scrivel
