// The frame of every page of the site: an HTML5 document with the project's
// navigation bar (home, indexes, coverage, the deprecated and to-do pages
// where there are any, the search box) above the page's
// own content and the search scripts at the end of the body; the help
// viewer's frame has the bar without the search and no script at all. Links
// are relative to the page's own path.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "export/site/site_facts.h"
#include "html/markup.h"

namespace scrivel {

struct SiteFrame {
  std::string_view path;         // the page's path from the site's root
  std::string_view title;        // UTF-8; escaped here
  std::string_view projectName;  // UTF-8; escaped here
  // For the help viewer, which has a search of its own and runs little
  // script: no search box and no scripts.
  bool helpViewer = false;
  // The site has a to-do page, a page of deprecated declarations.
  bool todoPage = false;
  bool deprecatedPage = false;
};

// The frame of a page of the site facts' project; path and title must
// outlive it.
SiteFrame SiteFrameOf(const SiteFacts& facts, std::string_view path, std::string_view title,
                      bool helpViewer);

// The whole page text around body; lines end with the build's line end.
std::string ComposeSitePage(const SiteFrame& frame, const Markup& body);
// The same page's text before its body and after it, for a page written in
// pieces.
std::string SitePageHead(const SiteFrame& frame);
std::string SitePageTail(const SiteFrame& frame);

// text with each LF that does not follow a CR written as the build's line
// end, so every line of a page ends alike.
std::string WithBuildLineEnds(std::string_view text);

// The site's one stylesheet.
std::string_view SiteStylesheet();

}  // namespace scrivel
