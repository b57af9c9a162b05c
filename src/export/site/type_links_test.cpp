#include "export/site/type_links.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

RecordRef Structure(std::uint32_t position) { return {Kind::kStructure, position}; }

// Point at top level and in Geo, Shape in Geo, Pen in Draw (used by file 0),
// and a procedure also named Shape at top level (no type).
SiteNames Names() {
  const std::vector<NamedRecord> records = {
      {"", "Point", Structure(0), true},
      {"Geo", "Point", Structure(1), true},
      {"Geo", "Shape", Structure(2), true},
      {"Draw", "Pen", Structure(3), true},
      {"", "Shape", {Kind::kProcedure, 0}, false},
      // Users' structures that share the letter of a native type.
      {"", "L", Structure(4), true},
      {"", "S", Structure(5), true},
      {"", "P", Structure(6), true},
      {"Geo", "S", Structure(7), true},
  };
  return SiteNames(records, {{0, {"Draw"}}});
}

std::string Href(RecordRef ref) {
  return (ref.kind == Kind::kStructure ? "s" : "p") + std::to_string(ref.position) + ".html";
}

TEST(TypeLinks, TypeNamesResolveWithinTheirModuleThenUsedModulesThenTopLevel) {
  const SiteNames names = Names();
  struct Case {
    const char* text;
    const char* module;
    std::int32_t file;
    const char* html;
  };
  const Case cases[] = {
      {"*p.Point", "", -1, "*p.<a href=\"s0.html\">Point</a>"},
      {"*p.Point", "Geo", -1, "*p.<a href=\"s1.html\">Point</a>"},
      {"*p.Geo::Shape", "", -1, "*p.<a href=\"s2.html\">Geo::Shape</a>"},
      {"*p.geo::SHAPE", "Draw", 0, "*p.<a href=\"s2.html\">geo::SHAPE</a>"},
      // A bare name of a module neither its own nor used stays text, and so
      // does a procedure of the name: only types are linked.
      {"*p.Shape", "", -1, "*p.Shape"},
      {"*p.Pen", "", 0, "*p.<a href=\"s3.html\">Pen</a>"},
      {"*p.Pen", "", -1, "*p.Pen"},
      {"*p.Nope::Point", "", -1, "*p.Nope::Point"},
      {"*p.POINT", "", -1, "*p.<a href=\"s0.html\">POINT</a>"},
      {"a.l, b.s, c.i()", "", -1, "a.l, b.s, c.i()"},
      {"Structure Circle Extends Point", "", -1,
       "Structure Circle Extends <a href=\"s0.html\">Point</a>"},
      {"Structure Circle extends  Geo::Point", "", -1,
       "Structure Circle extends  <a href=\"s1.html\">Geo::Point</a>"},
      {"MyExtends Point", "", -1, "MyExtends Point"},
      {"List all.Point()", "", -1, "List all.<a href=\"s0.html\">Point</a>()"},
      // Strings and comments are never searched; everything is escaped.
      {"x$ = \"p.Point\", y.Point", "", -1, "x$ = \"p.Point\", y.<a href=\"s0.html\">Point</a>"},
      {"x.i ; or .Point", "", -1, "x.i ; or .Point"},
      {"<b>.Point & c", "", -1, "&lt;b&gt;.<a href=\"s0.html\">Point</a> &amp; c"},
      {"Procedure.Point Make()", "", -1, "Procedure.<a href=\"s0.html\">Point</a> Make()"},
      // Native types never link, whatever their case, a fixed string's
      // length or a pseudo-type's name; a module's own structure does.
      {"a.l, b.S, c.s{8}, d.L()", "", -1, "a.l, b.S, c.s{8}, d.L()"},
      {"x.p-ascii, y.P-UTF8, z.p-bstr", "", -1, "x.p-ascii, y.P-UTF8, z.p-bstr"},
      {"Procedure.s Name(v.p-variant)", "Geo", -1, "Procedure.s Name(v.p-variant)"},
      {"x.Geo::S, y.p", "", -1, "x.<a href=\"s7.html\">Geo::S</a>, y.<a href=\"s6.html\">p</a>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkTypes(c.text, names, {c.module, c.file}, Href).Html(), c.html) << c.text;
  }
}

TEST(TypeLinks, NativeTypesResolveToNoStructure) {
  const SiteNames names = Names();
  for (const char* type : {"a", "b", "c", "d", "f", "i", "l", "q", "s", "u", "w", "L", " S ",
                           "p-ascii", "p-utf8", "p-bstr", "p-unicode", "p-variant"}) {
    EXPECT_TRUE(IsNativeType(type)) << type;
    EXPECT_FALSE(names.ResolveType(type, {}).has_value()) << type;
  }
  for (const char* type : {"Point", "p", "e", "ll", "p-"}) EXPECT_FALSE(IsNativeType(type)) << type;
  EXPECT_EQ(names.ResolveType("Geo::S", {}), Structure(7));
}

TEST(TypeLinks, SeeAlsoNamesFindAnyDeclarationTypesFirst) {
  const SiteNames names = Names();
  EXPECT_EQ(names.ResolveName("Shape", {"Geo", -1}), Structure(2));
  EXPECT_EQ(names.ResolveName("Shape", {"", -1}), (RecordRef{Kind::kProcedure, 0}));
  EXPECT_EQ(names.ResolveName("Draw::Pen", {"", -1}), Structure(3));
  EXPECT_FALSE(names.ResolveName("Missing", {"", -1}).has_value());
  EXPECT_FALSE(names.ResolveType("Shape", {"", -1}).has_value());
}

}  // namespace
}  // namespace scrivel
