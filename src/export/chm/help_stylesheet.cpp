/*
 * Keeps the sheet as one raw string literal built into the program and hands out a view of it. The
 * cascade inside decides what may be moved. The print block stands last because its selectors
 * weigh the same as the earlier ones for .source, pre and .source .line, so it wins by order
 * alone. The class rules that hide .site-search or .site-side outweigh the later element rule that
 * shows nav and aside as blocks, so those stay hidden. The test searches the whole text, CSS
 * comments included, for plain substrings such as "rem" or "grid", so even a word in a comment can
 * fail it.
 */
#include "export/chm/help_stylesheet.h"

namespace scrivel {

namespace {

// Colours as the site's light scheme has them, spelled out.
constexpr std::string_view kStylesheet = R"css(body {
  margin: 0;
  padding: 0;
  color: #1f2328;
  background: #ffffff;
  font-family: "Segoe UI", Tahoma, Verdana, Arial, sans-serif;
  font-size: 100%;
  line-height: 1.5;
}
a { color: #0969da; text-decoration: none; }
a:hover { text-decoration: underline; }
code, pre, kbd { font-family: Consolas, "Lucida Console", "Courier New", monospace; font-size: 0.9em; }
pre {
  margin: 1em 0;
  padding: 0.75em 1em;
  background: #f6f8fa;
  border: 1px solid #d1d9e0;
  overflow: auto;
  word-wrap: normal;
}
.site-nav {
  margin: 0;
  padding: 0.4em 1em;
  background: #f6f8fa;
  border-bottom: 1px solid #d1d9e0;
}
.site-nav a { margin-right: 1.25em; }
.site-nav .site-home { font-weight: bold; color: #1f2328; }
/* The viewer has its own contents, search and no address to copy. */
.site-search, .site-side, .site-side-label, .anchor, button, input, select, textarea { display: none; }
.site-foot { margin: 0; padding: 0.75em 1.25em; color: #59636e; border-top: 1px solid #d1d9e0; font-size: 0.85em; }
main { display: block; margin: 0; padding: 1em 1.25em 3em; max-width: 52em; }
main.wide { max-width: none; }
nav, header, footer, aside, section, article { display: block; }
h1 { font-size: 1.6em; line-height: 1.25; margin: 0.4em 0; word-wrap: break-word; }
h2 { font-size: 1.3em; margin: 1.5em 0 0.5em; padding-bottom: 0.2em; border-bottom: 1px solid #d1d9e0; }
h3 { font-size: 1.1em; margin: 1.25em 0 0.5em; }
p { margin: 0.6em 0; }
.facts { color: #59636e; }
.badge { padding: 0 0.4em; border: 1px solid #d1d9e0; font-size: 0.85em; white-space: nowrap; }
.signature { word-wrap: break-word; }
table { border-collapse: collapse; width: 100%; margin: 1em 0; }
th, td { text-align: left; vertical-align: top; padding: 0.3em 0.75em 0.3em 0; border-bottom: 1px solid #d1d9e0; }
td { word-wrap: break-word; }
.az { margin: 1em 0; font-weight: bold; }
.az a, .az span { margin-right: 0.6em; }
.az span { color: #59636e; font-weight: normal; }
ul.entries { padding-left: 1.25em; }
.notice { margin: 1em 0; padding: 0.5em 1em; border-left: 4px solid #d1d9e0; background: #f6f8fa; }
.notice .label { font-weight: bold; margin-top: 0; }
.notice.deprecated { border-left-color: #953800; }
.notice.todo { border-left-color: #8250df; }
.notice.note { border-left-color: #0969da; }
.source { margin: 1em 0; padding: 0.5em 0; background: #f6f8fa; border: 1px solid #d1d9e0; overflow: auto; }
.source code { display: block; }
.source .line { display: block; padding: 0 1em 0 0; white-space: pre; }
.source .n {
  display: inline-block;
  width: 4em;
  margin-right: 1em;
  padding-right: 0.75em;
  text-align: right;
  color: #59636e;
  border-right: 1px solid #d1d9e0;
}
.kw { color: #8250df; font-weight: bold; }
.str { color: #0a3069; }
.com { color: #6e7781; font-style: italic; }
.con { color: #953800; }
.num { color: #116329; }
@media print {
  .site-nav { display: none; }
  .source, pre { overflow: visible; }
  .source .line, pre { white-space: pre-wrap; }
}
)css";

}  // namespace

// The view points at a literal with static storage, so it stays valid for the whole run and no
// caller frees or copies it. Its text starts at "body" with no blank line before it, ends in a
// newline, and has "\n" between lines.
std::string_view HelpStylesheet() { return kStylesheet; }

}  // namespace scrivel
