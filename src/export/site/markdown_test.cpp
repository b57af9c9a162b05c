/*
 * Compares the HTML of RenderMarkdownUtf8 and RenderCommentUtf8 with exact expected strings,
 * mostly from tables of cases. The first tables use the default MarkdownLinks, so only what the
 * text itself writes as a link can be one; the home text test sets the bare address and image
 * options. Names linked through ProseLinks are not covered here. The last test checks only that
 * very large inputs come back with some output.
 */
#include "export/site/markdown.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivel {
namespace {

// The note is printed when a case fails. text is a std::string rather than a pointer because the
// NUL case has a zero byte in the middle, where a C string would end.
struct Case {
  const char* note;
  std::string text;
  std::string html;
};

TEST(Markdown, RendersCommonMark) {
  // "Nothing" has only blanks and line ends, which make no block at all, so the result is empty
  // rather than an empty paragraph.
  const Case cases[] = {
      {"paragraphs", "one\ntwo\n\nthree", "<p>one\ntwo</p>\n<p>three</p>\n"},
      {"emphasis and code", "*a* **b** `c<d`",
       "<p><em>a</em> <strong>b</strong> <code>c&lt;d</code></p>\n"},
      {"list", "- a\n- b", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"},
      {"fence", "```\nIf a < b\n```", "<pre><code>If a &lt; b\n</code></pre>\n"},
      {"safe link", "[x](https://example.org/a?b=1&c=2)",
       "<p><a href=\"https://example.org/a?b=1&amp;c=2\">x</a></p>\n"},
      {"relative link", "[x](other.html#L3)", "<p><a href=\"other.html#L3\">x</a></p>\n"},
      {"mail", "<mailto:a@b.org>", "<p><a href=\"mailto:a@b.org\">mailto:a@b.org</a></p>\n"},
      {"entities and quotes", "\"a\" & b", "<p>&quot;a&quot; &amp; b</p>\n"},
      {"CR LF line ends", "a\r\nb\r\n", "<p>a\nb</p>\n"},
      {"nothing", " \n\t\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderMarkdownUtf8(c.text), c.html) << c.note;
}

// A comment in somebody's source must not put markup, a script or an
// address that runs code into a published page.
TEST(Markdown, HostileTextsRenderAsText) {
  // The expected texts show three outcomes: raw HTML comes out escaped, a link with a refused
  // scheme leaves its text with its emphasis, and an image becomes a link or just its description.
  // The NUL case splits its expected string before "b", since "b" is a hex digit and would be read
  // as part of the "\xBD" escape.
  const Case cases[] = {
      {"script block", "<script>alert(1)</script>",
       "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>\n"},
      {"inline script", "a <script>alert(1)</script> b",
       "<p>a &lt;script&gt;alert(1)&lt;/script&gt; b</p>\n"},
      {"event handler", "<img src=x onerror=alert(1)>",
       "<p>&lt;img src=x onerror=alert(1)&gt;</p>\n"},
      {"block keeps its lines", "<div>\n<b>x</b>\n</div>",
       "<p>&lt;div&gt;\n&lt;b&gt;x&lt;/b&gt;\n&lt;/div&gt;</p>\n"},
      {"a name in brackets stays", "Loads <file> now", "<p>Loads &lt;file&gt; now</p>\n"},
      {"html comment", "<!-- x -->", "<p>&lt;!-- x --&gt;</p>\n"},
      {"javascript link", "[x](javascript:alert(1))", "<p>x</p>\n"},
      {"scheme in capitals", "[x](JavaScript:alert(1))", "<p>x</p>\n"},
      {"scheme as entity", "[x](java&#115;cript:alert(1))", "<p>x</p>\n"},
      {"scheme after blanks", "[x](<  javascript:alert(1)>)", "<p>x</p>\n"},
      {"reference link", "[x]: vbscript:y\n\n[z][x]", "<p>z</p>\n"},
      {"autolink", "<javascript:alert(1)>", "<p>javascript:alert(1)</p>\n"},
      {"data link", "[x](data:text/html,<b>)", "<p>x</p>\n"},
      {"file link", "[x](file:///etc/passwd)", "<p>x</p>\n"},
      {"emphasis kept in a dropped link", "[*x*](javascript:y)", "<p><em>x</em></p>\n"},
      {"image becomes a link", "![logo](https://example.org/l.png \"t\")",
       "<p><a href=\"https://example.org/l.png\" title=\"t\">logo</a></p>\n"},
      {"unsafe image", "![x](javascript:alert(1))", "<p>x</p>\n"},
      {"image in a link", "[![i](a.png)](b.html)", "<p><a href=\"b.html\">i</a></p>\n"},
      // Found by fuzzing: a link in an image's description gave nested links.
      {"link in an image", "![[x](b)](c)", "<p><a href=\"c\">x</a></p>\n"},
      {"percent is no scheme", "[x](jav%61script:y)", "<p><a href=\"jav%61script:y\">x</a></p>\n"},
      {"unclosed emphasis", "**a *b `c", "<p>**a *b `c</p>\n"},
      {"unclosed link", "[x](y", "<p>[x](y</p>\n"},
      {"unclosed fence", "```\n<b>", "<pre><code>&lt;b&gt;\n</code></pre>\n"},
      {"NUL", std::string("a\0b", 3),
       "<p>a\xEF\xBF\xBD"
       "b</p>\n"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each case that fails.
  for (const Case& c : cases) EXPECT_EQ(RenderMarkdownUtf8(c.text), c.html) << c.note;
}

// The home text: bare web addresses are links, an image the site holds a
// copy of is shown, any other stays a link, and raw HTML is still text.
TEST(Markdown, HomeTextLinksBareAddressesAndShowsCopiedImages) {
  MarkdownLinks links;
  links.bareAddresses = true;
  // Stands in for the site's table of copied images: one address has a copy. It must match as the
  // text writes it, with the "%20" kept; for the rest nullopt makes the renderer fall back to a
  // link.
  links.image = [](std::string_view address) -> std::optional<std::string> {
    if (address == "docs/shot%20one.png") return "images/docs/shot%20one.png";
    return std::nullopt;
  };
  // Links come only from http and https at the start of a word, and the full stop, the comma and
  // the unmatched ")" stay outside them. prose is null here, so the code span with an address in
  // it is left alone.
  const Case cases[] = {
      {"bare address", "See https://example.org/a_b?x=1&y=2.",
       "<p>See <a "
       "href=\"https://example.org/a_b?x=1&amp;y=2\">https://example.org/a_b?x=1&amp;y=2</a>."
       "</p>\n"},
      {"in parentheses", "(http://example.org/wiki/A_(b))",
       "<p>(<a href=\"http://example.org/wiki/A_(b)\">http://example.org/wiki/A_(b)</a>)</p>\n"},
      {"capitals, then a comma", "HTTPS://Example.org, more",
       "<p><a href=\"HTTPS://Example.org\">HTTPS://Example.org</a>, more</p>\n"},
      {"no address after the scheme", "https:// and xhttp://a.org",
       "<p>https:// and xhttp://a.org</p>\n"},
      {"not in code or a link", "`http://a.org` [x](http://b.org)",
       "<p><code>http://a.org</code> <a href=\"http://b.org\">x</a></p>\n"},
      {"only web schemes", "ftp://a.org javascript:alert(1)",
       "<p>ftp://a.org javascript:alert(1)</p>\n"},
      {"copied image shown", "![the shot](docs/shot%20one.png)",
       "<p><img src=\"images/docs/shot%20one.png\" alt=\"the shot\" /></p>\n"},
      {"other image a link", "![x](../secret.png)", "<p><a href=\"../secret.png\">x</a></p>\n"},
      {"raw html text", "<img src=\"docs/shot one.png\">",
       "<p>&lt;img src=&quot;docs/shot one.png&quot;&gt;</p>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderMarkdownUtf8(c.text, links), c.html) << c.note;
  // The link to y.png is not listed, only the two images. Angle brackets let an address hold a
  // blank, and it comes back as a blank, not as "%20".
  EXPECT_EQ(MarkdownImages("![a](x.png) [b](y.png) ![c](<z z.gif>)"),
            (std::vector<std::string>{"x.png", "z z.gif"}));
}

TEST(Markdown, Utf8TextsStayAsTheyAre) {
  // The two bytes of the accented letter pass through as they are, with no entity made of them.
  EXPECT_EQ(RenderMarkdownUtf8("caf\xC3\xA9"), "<p>caf\xC3\xA9</p>\n");
  // The byte FF can't occur in UTF-8, so it becomes U+FFFD, whose three bytes are EF BF BD.
  EXPECT_EQ(RenderMarkdownUtf8("a\xFF"), "<p>a\xEF\xBF\xBD</p>\n");
}

TEST(Markdown, CommentsLoseTheirSeparatorLines) {
  // A line is dropped only when it holds nothing but marks and blanks, so "- Loading" stays and
  // becomes a list. In the "~~~" case the line "~~~ x" can't close the fence because of its word:
  // the "===" below it is still code, while the one after the real closing fence is dropped.
  const Case cases[] = {
      {"rules around", "=====\nText\n-----", "<p>Text</p>\n"},
      {"section marker", "-\nText", "<p>Text</p>\n"},
      {"mixed marks and blanks", "Title\n- - -\n*=*=*\n;;;;\n# # #\n~~ ++ __\nBody",
       "<p>Title\nBody</p>\n"},
      {"a setext underline is a separator too", "Title\n=====", "<p>Title</p>\n"},
      {"a named section stays", "- Loading\nText", "<ul>\n<li>Loading\nText</li>\n</ul>\n"},
      {"kept in a fence", "```\n-----\n```\n-----", "<pre><code>-----\n</code></pre>\n"},
      {"a fence with a word does not close",
       "~~~\n~~~ x\n===\n~~~\n===", "<pre><code>~~~ x\n===\n</code></pre>\n"},
      {"only separators", "====\n----", ""},
      {"hostile text still safe", "----\n<script>alert(1)</script>",
       "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>\n"},
  };
  // Uses RenderCommentUtf8, so the script case also shows that the text left after the separators
  // are dropped is still escaped.
  for (const Case& c : cases) EXPECT_EQ(RenderCommentUtf8(c.text), c.html) << c.note;
}

// cmark's deep-nesting guards: a hostile megabyte renders in one pass.
TEST(Markdown, LargeHostileInputsFinish) {
  // 1 << 20 is 1,048,576 characters, each of which could open a link that is never closed.
  const std::string brackets(1 << 20, '[');
  EXPECT_FALSE(RenderMarkdownUtf8(brackets).empty());
  std::string emphasis;
  // Makes 500,000 characters of "*" and "**" runs that the parser has to try to pair up.
  for (int i = 0; i < 100000; ++i) emphasis += "*a **";
  EXPECT_FALSE(RenderMarkdownUtf8(emphasis).empty());
  // Each ">" may open another block quote inside the one before it, so this input aims at depth
  // instead of length.
  const std::string quotes(1 << 20, '>');
  EXPECT_FALSE(RenderMarkdownUtf8(quotes).empty());
}

}  // namespace
}  // namespace scrivel
