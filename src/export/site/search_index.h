// The search index of the site: "search-index.js", a script that sets
// window.SCRIVEL_SEARCH, so the search works from file:// with nothing
// fetched. It is data only: every text a JSON string.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scrivel {

// A declaration or a module: an entry with a page of its own. Texts UTF-8.
struct SearchItem {
  std::string name;     // as shown
  std::string module;   // "" at top level
  std::string kind;     // the kind's name ("procedure", "module")
  std::string url;      // the page's path from the site's root, as a link
  std::string summary;  // "" for none
};

// A part of a declaration shown on its page: a structure's field, an
// enumeration's member, an interface's method, an import's function.
struct SearchMember {
  std::string name;
  std::string kind;    // "field", "enumeration member", "method", "import function"
  std::size_t parent;  // its declaration's place among the items
  std::string summary;
};

struct SearchEntries {
  std::vector<SearchItem> items;
  std::vector<SearchMember> members;
};

// 'window.SCRIVEL_SEARCH = {"root": "", "kinds": [...], "modules": [...],
// "items": [...], "members": [...]};', an entry a line, lines ended with the
// build's line end. Kinds and modules are written once and named by their
// place: an item is [name, kind, module, url] and a member [name, kind,
// parent], each followed by its summary where it has one. Bytes that are no
// UTF-8 become U+FFFD.
std::string SearchIndexScript(const SearchEntries& entries);

// The name a member is found by: its own word, without the "List ",
// "Array " or "Map " a field is declared with.
std::string SearchMemberName(std::string_view declared);

}  // namespace scrivel
