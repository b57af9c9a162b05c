// The frame of every page of the site: an HTML5 document titled
// "Page — Project", with the project's navigation bar (home, top level, the
// index of each kind the project has, coverage, the deprecated and to-do
// pages where there are any, the theme toggle, the search box) above a
// sidebar and the page's own content, a footer with the project's name,
// version and the day of the run, and the search scripts at the end of the
// body. The sidebar folds away behind a "Contents" switch on narrow screens
// (a checkbox and CSS, no script). The help viewer's frame has the bar
// without the search and the toggle, and no script at all. Links are
// relative to the page's own path.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "html/markup.h"

namespace scrivel {

struct SiteFrame {
  std::string_view path;  // the page's path from the site's root
  // UTF-8; escaped here. The page's own, before the project's name (left
  // out where it is the project's name).
  std::string_view title;
  std::string_view projectName;     // UTF-8; escaped here
  std::string_view projectVersion;  // UTF-8, "" for none; escaped here
  std::string_view date;            // "YYYY-MM-DD"
  // The kinds whose index the bar links, in the catalog's order.
  std::vector<Kind> indexes;
  // The sidebar's content (see site_sidebar.h).
  std::string sidebar;
  // For the help viewer, which has a search of its own and runs little
  // script: no search box and no scripts.
  bool helpViewer = false;
  // The site has a to-do page, a page of deprecated declarations.
  bool todoPage = false;
  bool deprecatedPage = false;
};

// The frame of a page of the site facts' project, with the sidebar of the
// pages that are not a declaration's (OverviewSidebar); facts, path and
// title must outlive it.
SiteFrame SiteFrameOf(const SiteFacts& facts, const SiteLayout& layout, std::string_view path,
                      std::string_view title, bool helpViewer);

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
