// The search index of the site: "search-index.js", a script that sets
// window.SCRIVEL_SEARCH, so the search works from file:// with nothing
// fetched.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace scrivel {

// One declaration, every text UTF-8.
struct SearchItem {
  std::string name;       // "n"
  std::string qualified;  // "q": "Module::Name", or the name at top level
  std::string kind;       // "k": the kind's name (kKinds)
  std::string url;        // "u": the page's path from the site's root
  std::string summary;    // "s"
};

// 'window.SCRIVEL_SEARCH = {"root": "", "items": [...]};', an item a line,
// lines ended with the build's line end. Bytes that are no UTF-8 become
// U+FFFD.
std::string SearchIndexScript(const std::vector<SearchItem>& items);

}  // namespace scrivel
