/*
 * Builds the HTML frame around a page's body, and the stylesheet the pages share. SiteFrameOf
 * gathers a page's names, flags, sidebar and index kinds from the facts; ComposeSitePage then puts
 * SitePageHead before the body and SitePageTail after it. The head leaves elements open that the
 * tail closes, so both need the same frame and that order. With helpViewer set, both leave out
 * their scripts and the controls that go with them. The stylesheet is joined from constants once
 * and holds plain line feeds, which WithBuildLineEnds turns into the platform's.
 */
#include "export/site/site_frame.h"

#include <string>

#include "export/site/site_layout.h"
#include "export/site/site_sidebar.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// The dark theme's colours, for the system's choice and for the toggle's.
constexpr std::string_view kDarkColours = R"css(  --text: #e6edf3;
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
  --target: #2f2a12;
)css";

// Light colours are the default. This part ends inside two open blocks, the media query and its
// :root rule, where SiteStylesheet puts the dark colours. The :not keeps the system's dark choice
// from overriding a page set to light by its data-theme attribute.
constexpr std::string_view kStylesheetHead = R"css(:root {
  color-scheme: light dark;
  --text: #1f2328;
  --muted: #59636e;
  --back: #ffffff;
  --panel: #f6f8fa;
  --line: #d1d9e0;
  --link: #0969da;
  --keyword: #8250df;
  --string: #0a3069;
  --comment: #5f6872;
  --constant: #953800;
  --number: #116329;
  --target: #fff5b8;
}
@media (prefers-color-scheme: dark) {
  :root:not([data-theme="light"]) {
)css";
// Closes the two blocks left open above, then opens the rule for a page set to dark, which takes
// the same colours again. The light rule needs only color-scheme: the media query leaves such a
// page out, so the default colours still hold.
constexpr std::string_view kStylesheetMiddle = R"css(  }
}
:root[data-theme="light"] { color-scheme: light; }
:root[data-theme="dark"] {
  color-scheme: dark;
)css";
// The first brace closes the dark rule. Order matters in the print block near the end: it names
// the dark selectors again beside :root, because plain :root is less specific and would lose to
// them, and a dark page would print in its dark colours. The sidebar's checkbox is moved off the
// screen, not hidden with display, so that the keyboard can still reach it; its focus is then
// outlined on the label.
constexpr std::string_view kStylesheetTail = R"css(}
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
  gap: 0.25em 1em;
  padding: 0.5em 1.25em;
  background: var(--panel);
  border-bottom: 1px solid var(--line);
}
.site-nav .site-home { font-weight: 600; color: var(--text); overflow-wrap: anywhere; }
#site-theme {
  padding: 0.2em 0.6em;
  font: inherit;
  font-size: 0.85em;
  color: var(--text);
  background: var(--back);
  border: 1px solid var(--line);
  border-radius: 6px;
  cursor: pointer;
}
#site-theme[hidden] { display: none; }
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
.site-side-switch { position: absolute; left: -100em; }
.site-side-label { display: none; }
.site-body { display: flex; align-items: flex-start; max-width: 90rem; margin: 0 auto; }
.site-side {
  flex: 0 0 16rem;
  width: 16rem;
  position: sticky;
  top: 3.5em;
  max-height: calc(100vh - 3.5em);
  overflow-y: auto;
  padding: 1.5em 0.5em 2em 1.25em;
  font-size: 0.9em;
  line-height: 1.45;
  overflow-wrap: anywhere;
}
.site-side ul { list-style: none; margin: 0 0 0.75em; padding: 0; }
.site-side li { margin: 0.1em 0; }
.side-head { margin: 0 0 0.5em; font-weight: 600; }
.side-kind { margin: 0.75em 0 0.25em; font-weight: 600; color: var(--muted); font-size: 0.9em; }
.side-count { color: var(--muted); font-size: 0.9em; }
.site-side a.current { font-weight: 600; color: var(--text); }
main { flex: 1 1 auto; min-width: 0; max-width: 52rem; margin: 0 auto; padding: 1.5em 1.25em 4em; }
main.wide { max-width: 72rem; }
.site-foot { padding: 1em 1.25em 2em; text-align: center; font-size: 0.85em; color: var(--muted); border-top: 1px solid var(--line); }
h1 { font-size: 1.75em; line-height: 1.25; margin: 0.5em 0; overflow-wrap: anywhere; }
h2 { font-size: 1.3em; margin-top: 1.75em; border-bottom: 1px solid var(--line); padding-bottom: 0.2em; overflow-wrap: anywhere; }
h3 { font-size: 1.1em; margin-top: 1.5em; overflow-wrap: anywhere; }
p, li { overflow-wrap: anywhere; }
.facts { color: var(--muted); }
.comment-of { border-left: 3px solid var(--line); padding-left: 0.75em; margin: 1em 0; }
.comment-of .label { color: var(--muted); font-size: 0.85em; margin: 0 0 0.25em; }
.badge { display: inline-block; padding: 0 0.5em; border: 1px solid var(--line); border-radius: 1em; font-size: 0.85em; }
table { border-collapse: collapse; width: 100%; margin: 1em 0; }
th, td { text-align: left; vertical-align: top; padding: 0.35em 0.75em 0.35em 0; border-bottom: 1px solid var(--line); overflow-wrap: anywhere; word-break: break-word; }
th { overflow-wrap: normal; word-break: normal; white-space: nowrap; }
td:first-child { min-width: 8em; }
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
.source .line:target { background: var(--target); }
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
@media (max-width: 60em) {
  .site-body { display: block; }
  .site-side-label {
    display: block;
    margin: 0.75em 1.25em 0;
    font-weight: 600;
    color: var(--link);
    cursor: pointer;
  }
  .site-side-label::before { content: "\25B8  "; }
  .site-side-switch:checked ~ .site-body .site-side-label::before { content: "\25BE  "; }
  .site-side { display: none; position: static; width: auto; max-height: none; padding: 0.5em 1.25em; }
  .site-side-switch:checked ~ .site-body .site-side { display: block; border-bottom: 1px solid var(--line); }
  .site-side-switch:focus-visible ~ .site-body .site-side-label { outline: 2px solid var(--link); }
}
@media (max-width: 40em) {
  main { padding: 1em 0.75em 3em; }
  .site-nav { position: static; padding: 0.5em 0.75em; }
  .site-search { margin-left: 0; min-width: 0; flex-basis: 100%; }
  td:first-child { min-width: 0; }
  th, td { padding-right: 0.5em; }
}
@media print {
  .site-nav, .site-side, .site-side-label, .site-side-switch { display: none; }
  .site-body { display: block; max-width: none; }
  main, main.wide { max-width: none; padding: 0; }
  :root, :root[data-theme="dark"], :root:not([data-theme="light"]) {
    color-scheme: light;
    --text: #000000;
    --muted: #444c56;
    --back: #ffffff;
    --panel: #f6f8fa;
    --line: #d1d9e0;
    --link: #0969da;
    --keyword: #8250df;
    --string: #0a3069;
    --comment: #5f6872;
    --constant: #953800;
    --number: #116329;
    --target: #fff5b8;
  }
  a { color: inherit; }
  pre, .source .line { white-space: pre-wrap; overflow: visible; overflow-wrap: anywhere; }
  pre { break-inside: avoid; }
  .source code { min-width: 0; }
}
)css";

}  // namespace

// Writes from the doctype up to the end of the sidebar and stops with the html, body and site-body
// elements open, so the page's body must follow directly and SitePageTail after it. The frame
// writes no main element, which the stylesheet lays out beside the sidebar.
std::string SitePageHead(const SiteFrame& frame) {
  // Each address below is relative and starts with this prefix, so the same code serves pages at
  // the root and pages in a folder.
  const std::string root = SiteLayout::RootFrom(frame.path);
  const std::string_view nl = platform::kLineEnd;
  std::string title(frame.title);
  // The project's name is added once: title "Window" in project "P" gives the two joined by a
  // dash, title "P" stays "P", and an empty title becomes "P" without a dash. The escapes are the
  // dash's UTF-8 bytes, matching the charset the page declares.
  if (!frame.projectName.empty() && frame.title != frame.projectName) {
    title += (title.empty() ? "" : " \xE2\x80\x94 ") + std::string(frame.projectName);
  }
  std::string page;
  // Only an estimate for the fixed text and links; a longer head still fits, as the string grows.
  page.reserve(2048 + frame.sidebar.size());
  page += "<!DOCTYPE html>";
  page += nl;
  page += "<html lang=\"en\">";
  page += nl;
  page += "<head>";
  page += nl;
  // Stands before the title, so that a browser knows the encoding before it reads any text of the
  // project.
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
  page += "<title>" + EscapeHtmlText(title) + "</title>";
  page += nl;
  page += "<link rel=\"stylesheet\" href=\"" + EscapeHtmlAttribute(root + std::string(kSiteStyle)) +
          "\">";
  page += nl;
  if (!frame.helpViewer) {
    // In the head, so that a page never shows the other theme first.
    page += "<script src=\"" + EscapeHtmlAttribute(root + std::string(kSiteThemeScript)) +
            "\"></script>";
    page += nl;
  }
  page += "</head>";
  page += nl;
  page += "<body>";
  page += nl;
  page += "<nav class=\"site-nav\">";
  // Position 2 falls just after the two characters that open the link's tag, so the class becomes
  // its first attribute. This holds only while the HTML that Link returns starts with that tag.
  page +=
      Link(root + std::string(kSiteHome),
           Markup::Text(frame.projectName.empty() ? std::string_view("Home") : frame.projectName))
          .Html()
          .insert(2, " class=\"site-home\"");
  page += Link(root + std::string(kSiteTopLevel), Markup::Text("Top level")).Html();
  for (const Kind kind : frame.indexes) {
    page += Link(root + SiteLayout::IndexPath(kind), Markup::Text(SiteLayout::KindHeading(kind)))
                .Html();
  }
  page += Link(root + std::string(kSiteCoverage), Markup::Text("Coverage")).Html();
  if (frame.deprecatedPage) {
    page += Link(root + std::string(kSiteDeprecated), Markup::Text("Deprecated")).Html();
  }
  if (frame.todoPage) page += Link(root + std::string(kSiteTodo), Markup::Text("To do")).Html();
  if (!frame.helpViewer) {
    // Written hidden, and the stylesheet keeps it so while the attribute is there: where no script
    // runs, the reader sees no button that does nothing.
    page += "<button type=\"button\" id=\"site-theme\" hidden>Theme</button>";
    // Nothing may stand between the tags of the results element, not even a blank, as the
    // stylesheet hides it through :empty.
    page +=
        "<div class=\"site-search\">"
        "<input type=\"search\" id=\"site-search\" placeholder=\"Search (/)\" autocomplete=\"off\">"
        "<div id=\"site-search-results\"></div></div>";
  }
  page += "</nav>";
  page += nl;
  // The switch sits before the body so that CSS can fold the sidebar. The
  // help viewer has a contents pane of its own, and its compiler takes an id
  // that pages of one name in two folders share for a duplicate: there a
  // narrow pane shows no sidebar.
  if (!frame.helpViewer) {
    page += "<input type=\"checkbox\" id=\"site-side-switch\" class=\"site-side-switch\">";
    page += nl;
  }
  page += "<div class=\"site-body\">";
  page += nl;
  if (!frame.helpViewer) {
    // The label is inside site-body while its checkbox comes before it. The attribute ties the two
    // by id, so the ids here and in the stylesheet's class rules have to change together.
    page += "<label for=\"site-side-switch\" class=\"site-side-label\">Contents</label>";
    page += nl;
  }
  page += "<nav class=\"site-side\" aria-label=\"Contents\">";
  page += nl;
  // Goes in as it is, without escaping, so the sidebar must already be finished HTML.
  page += frame.sidebar;
  page += "</nav>";
  page += nl;
  return page;
}

// Closes what SitePageHead left open, starting with the site-body element, and adds the footer.
// Given a frame with another helpViewer value than the head had, the page would have a search box
// without its scripts, or the scripts without the box.
std::string SitePageTail(const SiteFrame& frame) {
  const std::string root = SiteLayout::RootFrom(frame.path);
  const std::string_view nl = platform::kLineEnd;
  std::string page;
  page += "</div>";
  page += nl;
  // Project "P" with version "1.2" reads "P, version 1.2" before the dot and the date; a version
  // alone reads "Version 1.2". With neither, the footer begins at "Generated", with no dot before
  // it.
  std::string footer;
  if (!frame.projectName.empty()) footer += EscapeHtmlText(frame.projectName);
  if (!frame.projectVersion.empty()) {
    footer += (footer.empty() ? "Version " : ", version ") + EscapeHtmlText(frame.projectVersion);
  }
  if (!footer.empty()) footer += " \xC2\xB7 ";
  footer += "Generated " + EscapeHtmlText(frame.date) + " by Scrivel";
  page += "<footer class=\"site-foot\">" + footer + "</footer>";
  page += nl;
  if (!frame.helpViewer) {
    // Scripts written this way run in the order they stand, so the index is loaded before the
    // script that searches it. At the end of the body, both find the search box already in the
    // page.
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

// Collects what the head and tail need, so that they read the frame and never the facts.
SiteFrame SiteFrameOf(const SiteFacts& facts, const SiteLayout& layout, std::string_view path,
                      std::string_view title, bool helpViewer) {
  // The values go in by position and must follow the order of SiteFrame's fields. The last three
  // are all flags, so a swap among them would compile and show the wrong links. The two list tests
  // match those in WriteSitePages, which writes the deprecated and to-do pages only when they have
  // entries; otherwise the navigation would link a page that does not exist.
  SiteFrame frame{path,
                  title,
                  facts.records().ProjectName(),
                  facts.records().ProjectVersion(),
                  facts.RunDate(),
                  {},
                  OverviewSidebar(facts, layout, path, helpViewer),
                  helpViewer,
                  !facts.Tags().todos.empty(),
                  !facts.Tags().deprecated.empty()};
  // Follows the order of kKinds, which so becomes the order of the links in the navigation.
  // Modules have an index count of 0 and get no link here.
  for (const KindTraits& traits : kKinds) {
    if (facts.HasIndexPage(traits.kind)) frame.indexes.push_back(traits.kind);
  }
  return frame;
}

// Holds the whole page in memory as one string, so it suits pages whose body is already complete.
std::string ComposeSitePage(const SiteFrame& frame, const Markup& body) {
  std::string page = SitePageHead(frame);
  // Makes room for the body and roughly for the tail, so that a large body does not force the
  // string to grow step by step.
  page.reserve(page.size() + body.Html().size() + 256);
  page += body.Html();
  page += SitePageTail(frame);
  return page;
}

// Joins the parts on the first call and returns the same text from then on. The string is static,
// so the view stays valid after the call, and the language makes its first construction happen
// once even when threads call together.
std::string_view SiteStylesheet() {
  static const std::string sheet = [] {
    // The system's dark choice sits one block deeper than the toggle's.
    std::string deeper;
    // Takes one line at a time with its line feed: the first is 19 characters, so end is 19 and
    // the next line starts there. The colours must end in a line feed. Without it find returns
    // npos, adding 1 gives 0, and the loop would start over forever.
    for (std::size_t at = 0; at < kDarkColours.size();) {
      const std::size_t end = kDarkColours.find('\n', at) + 1;
      deeper += "  ";
      deeper += kDarkColours.substr(at, end - at);
      at = end;
    }
    return std::string(kStylesheetHead) + deeper + std::string(kStylesheetMiddle) +
           std::string(kDarkColours) + std::string(kStylesheetTail);
  }();
  return sheet;
}

// Turns each lone line feed into the platform's line end and leaves a pair of carriage return and
// line feed as it is. Text already converted therefore comes back unchanged, and converting twice
// does not double the carriage returns.
std::string WithBuildLineEnds(std::string_view text) {
  if (platform::kLineEnd == "\n") return std::string(text);
  std::string result;
  // Room for one added character per 16 of text, enough when lines average 16 characters or more;
  // shorter lines only make the string grow.
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test for 0 comes first, as a text that begins with a line feed has no character before
    // it to look at.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      result += platform::kLineEnd;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace scrivel
