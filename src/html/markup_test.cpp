#include "html/markup.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivel {
namespace {

TEST(Markup, TextEscapesAndRawPassesThrough) {
  EXPECT_EQ(Markup::Text("a<b && c>d \"q\"").Html(), "a&lt;b &amp;&amp; c&gt;d \"q\"");
  EXPECT_EQ(Markup::Raw("<br />").Html(), "<br />");
  EXPECT_EQ((Markup::Text("1<2") + Markup::Raw("<b>x</b>")).Html(), "1&lt;2<b>x</b>");
  EXPECT_EQ(EscapeHtmlAttribute("say \"hi\" & go"), "say &quot;hi&quot; &amp; go");
}

TEST(Markup, ControlCharactersBecomeTheReplacementCharacter) {
  const std::string nul("a\0b", 3);
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {nul,
       "a\xEF\xBF\xBD"
       "b"},
      {"x\x01y\x1Fz\x7F", "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
      // C1 as UTF-8 writes it; the characters around it stay.
      {"\xC2\x85\xC2\x9F\xC2\xA0\xC3\xA9", "\xEF\xBF\xBD\xEF\xBF\xBD\xC2\xA0\xC3\xA9"},
      // The blanks a page may hold stay.
      {"a\tb\nc\rd\fe", "a\tb\nc\rd\fe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeHtmlText(c.text), c.expected);
    EXPECT_EQ(EscapeHtmlAttribute(c.text), c.expected);
    EXPECT_EQ(WithoutControlCharacters(c.text), c.expected);
  }
  EXPECT_EQ(EscapeHtmlText("<\x01>"), "&lt;\xEF\xBF\xBD&gt;");
  // A text in a code page keeps its bytes.
  EXPECT_EQ(EscapeHtmlAttributeKeepingBytes("\xC2\x85\"&"), "\xC2\x85&quot;&amp;");
}

TEST(Markup, LinksEscapeWhatWouldBreakTheirTarget) {
  struct Case {
    const char* href;
    const char* expected;  // the whole link, shown text "x"
  };
  const Case cases[] = {
      // Names that reach disk as they are stay as they are.
      {"Functions/Area.html", "<a href=\"Functions/Area.html\">x</a>"},
      {"../procedures/Window.Create~Includes_Window.pbi.html",
       "<a href=\"../procedures/Window.Create~Includes_Window.pbi.html\">x</a>"},
      // What a URL's path may not hold as it stands.
      {"../IncludeFiles/lib__geo metry.pbi.html",
       "<a href=\"../IncludeFiles/lib__geo%20metry.pbi.html\">x</a>"},
      {"[x]{y}|z^`\\.html", "<a href=\"%5Bx%5D%7By%7D%7Cz%5E%60%5C.html\">x</a>"},
      // A UTF-8 name as the bytes of its text.
      {"source/caf\xC3\xA9.pbi.html", "<a href=\"source/caf%C3%A9.pbi.html\">x</a>"},
      // A fragment, a query or an escape where the file name has the character.
      {"Arrays/Grid(#MAX).html", "<a href=\"Arrays/Grid(%23MAX).html\">x</a>"},
      {"IncludeFiles/q?x.pbi.html", "<a href=\"IncludeFiles/q%3Fx.pbi.html\">x</a>"},
      {"IncludeFiles/100%.pbi.html", "<a href=\"IncludeFiles/100%25.pbi.html\">x</a>"},
      // Nothing can leave the attribute.
      {"a\"><script>.html", "<a href=\"a%22%3E%3Cscript%3E.html\">x</a>"},
      {"a&b.html", "<a href=\"a&amp;b.html\">x</a>"},
      {"line\r\nbreak.html", "<a href=\"line%0D%0Abreak.html\">x</a>"},
      {"del\x7F.html", "<a href=\"del%7F.html\">x</a>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Link(c.href, Markup::Text("x")).Html(), c.expected) << c.href;
  }
}

}  // namespace
}  // namespace scrivel
