// The text of the site's "search.js": the search box of every page.
//
// The page's side of it: the navigation bar holds
//   <input type="search" id="site-search" placeholder="Search (/)" autocomplete="off">
//   <div id="site-search-results"></div>
// and the end of the body
//   <script src="REL/search-index.js"></script><script src="REL/search.js"></script>
// with REL the relative path to the site root. "search-index.js" defines
//   window.SCRIVEL_SEARCH = {"root": "", "kinds": [kind, ...], "modules": ["", module, ...],
//     "items": [[name, kind, module, url, summary?], ...],
//     "members": [[name, kind, item, summary?], ...]};
// (search_index.h), where url is written as a link would be and a member
// links to its item's page; links are REL + root + url, REL read from the
// script's own src.
//
// A query is compared with each entry's name and qualified name
// ("Module::Name", a field's or method's "Module::Parent\Name") by their
// letters and digits in small letters, so case, "#", "()", "::" and "_"
// count for nothing and a blank splits words; words start where a name's
// do (after a separator, at a capital, "NetworkClient"). Ranks: the name
// is the query, starts with it, has it at a word start (or every word of
// the query, in any order), holds it, then every word starts a word of the
// name or the summary; within a rank declarations before members, shorter
// qualified names first, then index order. A query of one letter finds
// the names that start with it; one of one word looks in the summaries
// once it has three letters. "kind:NAME" in the query keeps the kinds of
// that name, start or plural. The box shows the first 20 with their
// kind, the declaration of a member and the summary, and "(n more)" linking
// the results page "search.html?q=...&kind=...&from=...", which the script
// fills (the element "site-search-page") with a form of the query and a
// select of the kinds and 100 matches a page. "/" focuses the box (not
// while typing in a field), arrows move, Enter opens the chosen (or first)
// result, Escape clears. Keys are made when the box is first focused or
// the search first runs. It loads nothing, uses no modules, and builds its
// results with textContent only. Without the index or the two elements it
// does nothing.
//
// Thread safety: a constant.
#pragma once

namespace scrivel {

// UTF-8 (ASCII only), "\n" line ends, a "\n" after the last line.
extern const char* const kSearchScript;

}  // namespace scrivel
