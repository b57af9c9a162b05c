// The sidebar of the site's pages. A declaration's page lists the
// declarations of its module (or of the top level) by kind, its own marked;
// a module of more than kSidebarLinks declarations lists its kinds with
// their counts instead, each linking its section of the module's page (the
// page itself in the help viewer), so
// that its pages do not grow with the square of its size. Every other page
// lists the modules by name, the top level and the kind indexes; past
// kSidebarLinks modules, one link to the home page's list stands for them.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "export/site/site_pages.h"

namespace scrivel {

inline constexpr std::size_t kSidebarLinks = 200;

// The id of the home page's list of modules.
inline constexpr std::string_view kHomeModulesId = "modules";

// The sidebar of a page that is not a declaration's, at from; for the help
// viewer, links to the home page's list name the page alone.
std::string OverviewSidebar(const SiteFacts& facts, const SiteLayout& layout, std::string_view from,
                            bool helpViewer = false);
// The sidebar of current's page, at from.
std::string ModuleSidebar(const SiteContext& site, RecordRef current, std::string_view from);

}  // namespace scrivel
