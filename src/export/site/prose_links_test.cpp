#include "export/site/prose_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/site/comment_html.h"
#include "export/site/markdown.h"

namespace scrivel {
namespace {

RecordRef Procedure(std::uint32_t position) { return {Kind::kProcedure, position}; }
RecordRef Structure(std::uint32_t position) { return {Kind::kStructure, position}; }

// File 0 uses Draw and Paint, which both declare Pen_Width; file 1 uses
// Draw only. Twice is a procedure and a structure at top level.
SiteNames Names() {
  const std::vector<NamedRecord> records = {
      {"", "CountItems", Procedure(0), false},
      {"", "Point", Structure(0), true},
      {"", "#MAX_ITEMS", {Kind::kConstant, 0}, false},
      {"Geo", "Shape", Structure(1), true},
      {"Geo", "Area", Procedure(1), false},
      {"", "Area", Procedure(2), false},
      {"Draw", "Pen_Width", Procedure(3), false},
      {"Paint", "Pen_Width", Procedure(4), false},
      {"", "Twice", Procedure(5), false},
      {"", "Twice", Structure(2), true},
      {"", "#Event_Undo", {Kind::kEnumeration, 0}, false, "member-Event_Undo"},
      {"", "Render_Map", Procedure(6), false},
      {"", "v", {Kind::kVariable, 0}, false},
  };
  return SiteNames(records, {{0, {"Draw", "Paint"}}, {1, {"Draw"}}});
}

std::string Href(RecordRef ref) {
  const char* kind = ref.kind == Kind::kStructure     ? "s"
                     : ref.kind == Kind::kConstant    ? "c"
                     : ref.kind == Kind::kVariable    ? "v"
                     : ref.kind == Kind::kEnumeration ? "e"
                                                      : "p";
  return kind + std::to_string(ref.position) + ".html";
}

TEST(ProseLinks, NamesWrittenAsCodeLinkTheOneDeclarationTheyName) {
  const SiteNames names = Names();
  struct Case {
    const char* text;
    const char* module;
    std::int32_t file;
    const char* html;
  };
  const Case cases[] = {
      {"See CountItems() for the count.", "", -1,
       "See <a href=\"p0.html\">CountItems()</a> for the count."},
      {"call CountItems(list)", "", -1, "call <a href=\"p0.html\">CountItems</a>(list)"},
      // Two words joined are a name; a word of English is one only as code.
      {"CountItems counts", "", -1, "<a href=\"p0.html\">CountItems</a> counts"},
      {"the point of Point", "", -1, "the point of Point"},
      {"a `Point` here", "", -1, "a `<a href=\"s0.html\">Point</a>` here"},
      {"#MAX_ITEMS and #max_items", "", -1,
       "<a href=\"c0.html\">#MAX_ITEMS</a> and <a href=\"c0.html\">#max_items</a>"},
      {"MAX_ITEMS without its #", "", -1, "MAX_ITEMS without its #"},
      // Seen from where the text is: its module, the modules its file uses,
      // the top level.
      {"Geo::Shape", "", -1, "<a href=\"s1.html\">Geo::Shape</a>"},
      {"`Shape`", "Geo", -1, "`<a href=\"s1.html\">Shape</a>`"},
      {"`Shape`", "", -1, "`Shape`"},
      {"Area()", "Geo", -1, "<a href=\"p1.html\">Area()</a>"},
      {"Area()", "", -1, "<a href=\"p2.html\">Area()</a>"},
      {"Pen_Width()", "", 1, "<a href=\"p3.html\">Pen_Width()</a>"},
      // Names that name several things, or nothing, stay text.
      {"Pen_Width()", "", 0, "Pen_Width()"},
      {"Twice()", "", -1, "Twice()"},
      {"Nothing() and No_Such", "", -1, "Nothing() and No_Such"},
      {"Geo::Nothing", "", -1, "Geo::Nothing"},
      // An enumeration member links its row.
      {"#Event_Undo", "", -1, "<a href=\"e0.html#member-Event_Undo\">#Event_Undo</a>"},
      // Addresses, paths, file names and fields are no names.
      {"src/CountItems.pbi, x.CountItems(), https://x.org/CountItems()", "", -1,
       "src/CountItems.pbi, x.CountItems(), https://x.org/CountItems()"},
      {"MyCountItems() or CountItems2()", "", -1, "MyCountItems() or CountItems2()"},
      // A call names no variable; in backticks the name still does.
      {"V() * Factor or `v`", "", -1, "V() * Factor or `<a href=\"v0.html\">v</a>`"},
      // Every text is escaped around the links.
      {"<b>CountItems()</b> & co", "", -1,
       "&lt;b&gt;<a href=\"p0.html\">CountItems()</a>&lt;/b&gt; &amp; co"},
  };
  for (const Case& c : cases) {
    const ProseLinks links(names, c.module, c.file, Href);
    EXPECT_EQ(links.LinkedHtml(c.text), c.html) << c.text << " from " << c.module << c.file;
  }
  // A parameter's name is the parameter, whatever else is declared so.
  ProseLinks shadowed(names, "", -1, Href);
  shadowed.Shadow("*countItems");
  EXPECT_EQ(shadowed.LinkedHtml("CountItems or `CountItems` or CountItems(), and #MAX_ITEMS"),
            "CountItems or `CountItems` or CountItems(), and <a href=\"c0.html\">#MAX_ITEMS</a>");
  // A page does not link itself.
  const ProseLinks self(names, "", -1, Href, Procedure(6));
  EXPECT_EQ(self.LinkedHtml("Render_Map() uses CountItems()"),
            "Render_Map() uses <a href=\"p0.html\">CountItems()</a>");
}

TEST(ProseLinks, CommentsAndDocTextsLinkTheirNamesAndNothingElse) {
  const SiteNames names = Names();
  const ProseLinks links(names, "", 1, Href);
  // A plain comment's backticks stay as written.
  EXPECT_EQ(RenderPlainCommentUtf8(
                "Counts with CountItems().\n\n- `Point` and Pen_Width()\n- #MAX_ITEMS", &links),
            "<p>Counts with <a href=\"p0.html\">CountItems()</a>.</p>\n"
            "<ul>\n<li>`<a href=\"s0.html\">Point</a>` and <a href=\"p3.html\">Pen_Width()</a>"
            "</li>\n<li><a href=\"c0.html\">#MAX_ITEMS</a></li>\n</ul>\n");
  struct Case {
    const char* text;
    const char* html;
  };
  const Case cases[] = {
      {"See *CountItems()* and `#MAX_ITEMS`.",
       "<p>See <em><a href=\"p0.html\">CountItems()</a></em> and "
       "<a href=\"c0.html\"><code>#MAX_ITEMS</code></a>.</p>\n"},
      // "_" left as text by emphasis still belongs to the name.
      {"Pen_Width() and _Render_Map",
       "<p><a href=\"p3.html\">Pen_Width()</a> and _Render_Map</p>\n"},
      {"`Point()` but not `Point.x` nor `CountItems() + 1`",
       "<p><a href=\"s0.html\"><code>Point()</code></a> but not <code>Point.x</code> nor "
       "<code>CountItems() + 1</code></p>\n"},
      // A link keeps its own target; code blocks are code.
      {"[CountItems()](https://example.org)",
       "<p><a href=\"https://example.org\">CountItems()</a></p>\n"},
      {"```\nCountItems()\n```", "<pre><code>CountItems()\n</code></pre>\n"},
      // Raw HTML stays text, the name in it linked as text is.
      {"<i>CountItems()</i>", "<p>&lt;i&gt;<a href=\"p0.html\">CountItems()</a>&lt;/i&gt;</p>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderCommentUtf8(c.text, &links), c.html) << c.text;
}

}  // namespace
}  // namespace scrivel
