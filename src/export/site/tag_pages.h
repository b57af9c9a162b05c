// The site's pages of deprecated declarations and of to-dos, from the tag
// lists of the site facts (SiteFacts::Tags): each entry linked to its
// declaration's page, a to-do inside a declaration (in a body, on a
// member's line) also to its line of the source page, grouped by module in the modules' order, the
// top level last. The site writes each page only when it lists something.
//
// Thread safety: pure functions of an immutable context.
#pragma once

#include <string>

#include "export/site/site_pages.h"

namespace scrivel {

// Each returns the whole page text of its path (kSiteDeprecated, kSiteTodo).
std::string DeprecatedPage(const SiteContext& site);
std::string TodoPage(const SiteContext& site);

}  // namespace scrivel
