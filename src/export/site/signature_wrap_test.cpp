#include "export/site/signature_wrap.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(WrapSignature, LongListsGoOneParameterPerLineUnderTheFirst) {
  struct Case {
    const char* signature;
    std::size_t measure;
    const char* shown;
  };
  const Case cases[] = {
      // Fits: as written.
      {"Procedure A(x.i, y.i)", 80, "Procedure A(x.i, y.i)"},
      {"Procedure.i Create(Title.s, X.i = 0, Flags.i = #A | #B)", 40,
       "Procedure.i Create(Title.s,\n"
       "                   X.i = 0,\n"
       "                   Flags.i = #A | #B)"},
      // A list that opens late goes four columns in.
      {"Procedure.i AVeryLongProcedureNameIndeed(a.i, b.i)", 20,
       "Procedure.i AVeryLongProcedureNameIndeed(a.i,\n    b.i)"},
      // Nested calls, arrays, strings and a comment keep their commas.
      {"Procedure P(a.s = \"x, y\", b.i = Max(1, 2), Array c.i(2), d.s = 'q,')  ; a, b", 30,
       "Procedure P(a.s = \"x, y\",\n"
       "            b.i = Max(1, 2),\n"
       "            Array c.i(2),\n"
       "            d.s = 'q,')  ; a, b"},
      // The indent counts characters, not bytes.
      {"Procedure \xC3\xA9t\xC3\xA9(aaaaaaaaaa, bbbbbbbbbb)", 30,
       "Procedure \xC3\xA9t\xC3\xA9(aaaaaaaaaa,\n              bbbbbbbbbb)"},
      // Nothing to split: one parameter, none, no list, an unclosed list.
      {"Procedure LongNameWithOneParameter(OnlyOne.i = 12345)", 10,
       "Procedure LongNameWithOneParameter(OnlyOne.i = 12345)"},
      {"Structure LongStructureName Extends Base", 10, "Structure LongStructureName Extends Base"},
      {"Procedure Broken(a, b", 10, "Procedure Broken(a, b"},
      {"Procedure Commented() ; (a, b)", 10, "Procedure Commented() ; (a, b)"},
  };
  // Lines end as the page's do.
  EXPECT_EQ(WrapSignature("Procedure A(b, c)", "\r\n", 10), "Procedure A(b,\r\n    c)");
  for (const Case& c : cases) {
    EXPECT_EQ(WrapSignature(c.signature, "\n", c.measure), c.shown) << c.signature;
  }
}

}  // namespace
}  // namespace scrivel
