#include "export/site/site_frame.h"

#include "export/site/site_layout.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

constexpr std::string_view kStylesheet = R"css(:root {
  color-scheme: light dark;
  --text: #1f2328;
  --muted: #59636e;
  --back: #ffffff;
  --panel: #f6f8fa;
  --line: #d1d9e0;
  --link: #0969da;
  --keyword: #8250df;
  --string: #0a3069;
  --comment: #6e7781;
  --constant: #953800;
  --number: #116329;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #e6edf3;
    --muted: #9198a1;
    --back: #0d1117;
    --panel: #161b22;
    --line: #3d444d;
    --link: #4493f8;
    --keyword: #d2a8ff;
    --string: #a5d6ff;
    --comment: #8b949e;
    --constant: #ffa657;
    --number: #7ee787;
  }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0;
  color: var(--text);
  background: var(--back);
  font: 16px/1.6 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Liberation Sans", sans-serif;
}
a { color: var(--link); text-decoration: none; }
a:hover, a:focus { text-decoration: underline; }
code, pre, kbd {
  font-family: ui-monospace, "Cascadia Mono", "Segoe UI Mono", "DejaVu Sans Mono", Menlo, Consolas, monospace;
  font-size: 0.9em;
}
pre { background: var(--panel); border: 1px solid var(--line); border-radius: 6px; padding: 0.75em 1em; overflow-x: auto; }
.site-nav {
  position: sticky;
  top: 0;
  z-index: 10;
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  gap: 0.5em 1.25em;
  padding: 0.5em 1.25em;
  background: var(--panel);
  border-bottom: 1px solid var(--line);
}
.site-nav .site-home { font-weight: 600; color: var(--text); }
.site-search { position: relative; margin-left: auto; min-width: 14em; flex: 0 1 22em; }
#site-search {
  width: 100%;
  padding: 0.35em 0.6em;
  font: inherit;
  color: var(--text);
  background: var(--back);
  border: 1px solid var(--line);
  border-radius: 6px;
}
#site-search-results {
  position: absolute;
  right: 0;
  left: 0;
  z-index: 10;
  max-height: 70vh;
  overflow-y: auto;
  margin-top: 0.25em;
  background: var(--back);
  border: 1px solid var(--line);
  border-radius: 6px;
  box-shadow: 0 8px 24px rgba(0, 0, 0, 0.18);
}
#site-search-results:empty { display: none; }
#site-search-results ul { list-style: none; margin: 0; padding: 0.25em 0; }
#site-search-results li a { display: block; padding: 0.35em 0.75em; color: var(--text); text-decoration: none; }
#site-search-results li.active a, #site-search-results li a:hover,
.site-search-more.active a, .site-search-more a:hover { background: var(--panel); }
.site-search-name { font-weight: 600; color: var(--link); overflow-wrap: anywhere; }
.site-search-kind { margin-left: 0.5em; font-size: 0.8em; color: var(--muted); }
.site-search-summary { display: block; font-size: 0.85em; color: var(--muted); }
.site-search-none { margin: 0; padding: 0.5em 0.75em; color: var(--muted); }
.site-search-in { margin-left: 0.5em; font-size: 0.8em; color: var(--muted); }
.site-search-more { margin: 0; border-top: 1px solid var(--line); }
.site-search-more a { display: block; padding: 0.35em 0.75em; }
#site-search-page ul { list-style: none; padding: 0; }
#site-search-page li a { display: block; padding: 0.35em 0; text-decoration: none; }
main { max-width: 52rem; margin: 0 auto; padding: 1.5em 1.25em 4em; }
main.wide { max-width: 72rem; }
h1 { font-size: 1.75em; line-height: 1.25; margin: 0.5em 0; overflow-wrap: anywhere; }
h2 { font-size: 1.3em; margin-top: 1.75em; border-bottom: 1px solid var(--line); padding-bottom: 0.2em; }
h3 { font-size: 1.1em; margin-top: 1.5em; }
.facts { color: var(--muted); }
.comment-of { border-left: 3px solid var(--line); padding-left: 0.75em; margin: 1em 0; }
.comment-of .label { color: var(--muted); font-size: 0.85em; margin: 0 0 0.25em; }
.badge { display: inline-block; padding: 0 0.5em; border: 1px solid var(--line); border-radius: 1em; font-size: 0.85em; }
table { border-collapse: collapse; width: 100%; margin: 1em 0; }
th, td { text-align: left; vertical-align: top; padding: 0.35em 0.75em 0.35em 0; border-bottom: 1px solid var(--line); }
td:first-child { white-space: nowrap; }
.az { display: flex; flex-wrap: wrap; gap: 0.25em 0.6em; margin: 1em 0; font-weight: 600; }
.az span { color: var(--muted); font-weight: 400; }
ul.entries { padding-left: 1.25em; }
.notice { margin: 1em 0; padding: 0.5em 1em; border-left: 4px solid var(--line); background: var(--panel); }
.notice > :first-child { margin-top: 0; }
.notice > :last-child { margin-bottom: 0; }
.notice .label { font-weight: 600; }
.notice.deprecated { border-left-color: var(--constant); }
.notice.todo { border-left-color: var(--keyword); }
.notice.note { border-left-color: var(--link); }
.source { padding: 0; overflow-x: auto; }
.source code { display: block; min-width: max-content; }
.source .line { display: block; padding: 0 1em 0 0; white-space: pre; scroll-margin-top: 4em; }
.source .line:target { background: rgba(255, 213, 0, 0.25); }
.source .n {
  display: inline-block;
  width: 4.5em;
  padding-right: 1em;
  margin-right: 1em;
  text-align: right;
  color: var(--muted);
  border-right: 1px solid var(--line);
  user-select: none;
}
.kw { color: var(--keyword); font-weight: 600; }
.str { color: var(--string); }
.com { color: var(--comment); font-style: italic; }
.con { color: var(--constant); }
.num { color: var(--number); }
/* The links to copy beside headings, parameters and members: shown on hover and focus. */
a.anchor { margin-left: 0.4em; color: var(--muted); text-decoration: none; opacity: 0; }
h2:hover > a.anchor, h3:hover > a.anchor, tr:hover a.anchor, :target > a.anchor, :target a.anchor, a.anchor:focus { opacity: 1; }
[id] { scroll-margin-top: 4em; }
.home-text img { max-width: 100%; height: auto; }
@media (hover: none) { a.anchor { opacity: 1; } }
@media print { a.anchor { display: none; } }
@media (max-width: 40em) {
  main { padding: 1em 0.75em 3em; }
  .site-search { margin-left: 0; flex-basis: 100%; }
  td:first-child { white-space: normal; }
}
)css";

}  // namespace

std::string SitePageHead(const SiteFrame& frame) {
  const std::string root = SiteLayout::RootFrom(frame.path);
  const std::string_view nl = platform::kLineEnd;
  std::string page;
  page.reserve(1024);
  page += "<!DOCTYPE html>";
  page += nl;
  page += "<html lang=\"en\">";
  page += nl;
  page += "<head>";
  page += nl;
  page += "<meta charset=\"utf-8\">";
  page += nl;
  if (frame.helpViewer) {
    // The viewer's engine otherwise renders in its oldest mode.
    page += "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">";
    page += nl;
  }
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  page += nl;
  page += "<meta name=\"generator\" content=\"Scrivel\">";
  page += nl;
  page += "<title>" + EscapeHtmlText(frame.title) + "</title>";
  page += nl;
  page += "<link rel=\"stylesheet\" href=\"" + EscapeHtmlAttribute(root + std::string(kSiteStyle)) +
          "\">";
  page += nl;
  page += "</head>";
  page += nl;
  page += "<body>";
  page += nl;
  page += "<nav class=\"site-nav\">";
  page +=
      Link(root + std::string(kSiteHome),
           Markup::Text(frame.projectName.empty() ? std::string_view("Home") : frame.projectName))
          .Html()
          .insert(2, " class=\"site-home\"");
  page += Link(root + std::string(kSiteTopLevel), Markup::Text("Top level")).Html();
  page += Link(root + std::string(kSiteCoverage), Markup::Text("Coverage")).Html();
  if (frame.deprecatedPage) {
    page += Link(root + std::string(kSiteDeprecated), Markup::Text("Deprecated")).Html();
  }
  if (frame.todoPage) page += Link(root + std::string(kSiteTodo), Markup::Text("To do")).Html();
  if (!frame.helpViewer) {
    page +=
        "<div class=\"site-search\">"
        "<input type=\"search\" id=\"site-search\" placeholder=\"Search (/)\" autocomplete=\"off\">"
        "<div id=\"site-search-results\"></div></div>";
  }
  page += "</nav>";
  page += nl;
  return page;
}

std::string SitePageTail(const SiteFrame& frame) {
  const std::string root = SiteLayout::RootFrom(frame.path);
  const std::string_view nl = platform::kLineEnd;
  std::string page;
  if (!frame.helpViewer) {
    page += "<script src=\"" + EscapeHtmlAttribute(root + std::string(kSiteSearchIndex)) +
            "\"></script><script src=\"" +
            EscapeHtmlAttribute(root + std::string(kSiteSearchScript)) + "\"></script>";
    page += nl;
  }
  page += "</body>";
  page += nl;
  page += "</html>";
  page += nl;
  return page;
}

SiteFrame SiteFrameOf(const SiteFacts& facts, std::string_view path, std::string_view title,
                      bool helpViewer) {
  return {path,
          title,
          facts.records().ProjectName(),
          helpViewer,
          !facts.Tags().todos.empty(),
          !facts.Tags().deprecated.empty()};
}

std::string ComposeSitePage(const SiteFrame& frame, const Markup& body) {
  std::string page = SitePageHead(frame);
  page.reserve(page.size() + body.Html().size() + 256);
  page += body.Html();
  page += SitePageTail(frame);
  return page;
}

std::string_view SiteStylesheet() { return kStylesheet; }

std::string WithBuildLineEnds(std::string_view text) {
  if (platform::kLineEnd == "\n") return std::string(text);
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      result += platform::kLineEnd;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace scrivel
