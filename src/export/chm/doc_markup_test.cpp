/*
 * Checks how doc text ends up in the section fields, first with a table of inputs, then with two
 * tests on what fields hold afterwards. The table starts each case from empty sections, so it
 * cannot tell a cleared field from an untouched one; the later tests fill fields beforehand to
 * show that difference.
 */
#include "export/chm/doc_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

struct MarkupCase {
  const char* label;
  std::string doc;
  DocSections expected;
};

// The other fields stay empty, so a case built with it also checks that nothing else was stored.
DocSections Desc(const std::string& text) {
  DocSections sections;
  sections.Desc = text;
  return sections;
}

TEST(DocMarkup, SetsKnownTagsFromDocText) {
  // In the worked examples two blanks follow the break: one replaces "@+", the other was typed
  // after it. The break before "@return" belongs to the desc value, since a piece runs up to the
  // next "@".
  const std::vector<MarkupCase> cases = {
      {"worked example, CR LF",
       "@desc Doubles a number\r\n@+ given in a\r\n@return the result",
       {"", "Doubles a number<br />  given in a<br />", "the result", "", ""}},
      {"worked example, LF",
       "@desc Doubles a number\n@+ given in a\n@return the result",
       {"", "Doubles a number<br />  given in a<br />", "the result", "", ""}},
      {"all five tags",
       "@author Me\n@desc D\n@return R\n@link L\n@sample S",
       {"Me<br />", "D<br />", "R<br />", "L<br />", "S"}},
      {"colon after blank", "@desc : Fast", Desc("Fast")},
      {"colon at the end", "@desc Fast:", Desc("Fast")},
      {"colon on both sides", "@desc :  Fast : ", Desc("Fast")},
      {"colon glued to the tag", "@desc: Fast", {}},
      {"tags are case-sensitive", "@DESC Fast", {}},
      {"tab after the tag", "@desc\tFast", {}},
      {"at sign ends the text", "@desc Cost 5@2", Desc("Cost 5")},
      {"text before the first at sign", "a note @desc Fast", Desc("Fast")},
      {"no at sign at all", "just a note", {}},
      {"blanks around the whole text", "   @desc Fast   ", Desc("Fast")},
      {"later tag wins", "@desc One\n@desc Two", Desc("Two")},
      {"unknown tag", "@param x\n@desc D", Desc("D")},
      {"continuation line", "@desc A\n@+B", Desc("A<br /> B")},
      {"continuation, CR LF", "@desc A\r\n@+ B\r\n@+ C", Desc("A<br />  B<br />  C")},
      {"tab stays in the value", "@desc a\tb", Desc("a\tb")},
      {"lone CR stays", "@desc a\rb", Desc("a\rb")},
  };
  for (const MarkupCase& c : cases) {
    DocSections sections;
    Scrivel_ParseDocComment(c.doc, sections);
    // EXPECT rather than ASSERT lets the remaining fields and cases still run after a mismatch.
    EXPECT_EQ(sections.Author, c.expected.Author) << c.label;
    EXPECT_EQ(sections.Desc, c.expected.Desc) << c.label;
    EXPECT_EQ(sections.Return, c.expected.Return) << c.label;
    EXPECT_EQ(sections.Link, c.expected.Link) << c.label;
    EXPECT_EQ(sections.Sample, c.expected.Sample) << c.label;
  }
}

TEST(DocMarkup, TagAloneOnItsLineKeepsTheLineEndsDifference) {
  DocSections crlf;
  Scrivel_ParseDocComment("@desc\r\n@return x", crlf);
  EXPECT_EQ(crlf.Desc, "<br />");  // the LF of CR LF is left over
  EXPECT_EQ(crlf.Return, "x");

  DocSections lf;
  // With LF alone the value length is 5 - 4 - 1 = 0, so an empty value replaces this text.
  lf.Desc = "old";
  Scrivel_ParseDocComment("@desc\n@return x", lf);
  EXPECT_EQ(lf.Desc, "");
}

TEST(DocMarkup, KnownTagWithoutTextClearsItsFieldAndOthersKeepTheirs) {
  DocSections sections;
  sections.Desc = "old";
  sections.Author = "kept";
  Scrivel_ParseDocComment("@return r\n@desc", sections);
  EXPECT_EQ(sections.Desc, "");
  EXPECT_EQ(sections.Author, "kept");
  EXPECT_EQ(sections.Return, "r<br />");

  // Without an "@" the parsing loop never runs, so not even an empty value is stored.
  DocSections untouched;
  untouched.Desc = "old";
  Scrivel_ParseDocComment("", untouched);
  EXPECT_EQ(untouched.Desc, "old");
}

}  // namespace
}  // namespace scrivel
