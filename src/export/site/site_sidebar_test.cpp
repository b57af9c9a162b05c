/*
 * Checks the sidebars against a small model built in memory. The fixture fills the model, Site()
 * derives the facts, layout, names and context from it, and each test searches the composed HTML
 * for links, their order and their counts. The module sizes are chosen so that one module falls on
 * each side of the sidebar's bound. Two module pages are composed as well, to compare the links
 * with the sections they lead to.
 */
#include "export/site/site_sidebar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "export/export_test_support.h"
#include "export/site/type_links.h"

namespace scrivel {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Modules in the order of the sources: "Small" (two procedures, a constant),
// "Big" (one item past the sidebar's bound, one of them private) and
// "Alpha" (nothing); no structure anywhere.
struct Sidebar : ::testing::Test {
  Sidebar() : exporter(dir) {
    Model& model = exporter.model;
    model.Settings.Filename = "main.pb";
    for (const char* name : {"Small", "Big", "Alpha"}) {
      ModuleEntry& module = model.ModuleList.emplace_back();
      module.Name = name;
    }
    // Adds one procedure. Its line is the list's size after the insertion, so lines run from 1
    // (Open) and 2 (Close) to 203 for the last item, and no two procedures share one.
    const auto procedure = [&](const std::string& name, const char* module, bool isPublic) {
      ProcedureEntry& entry = model.ProcedureList.emplace_back();
      entry.Name = name;
      entry.Declaration = "Procedure " + name + "()";
      entry.FileIndex = -1;
      entry.Line = static_cast<std::int64_t>(model.ProcedureList.size());
      entry.Written.Edit().Module = module;
      entry.Written.Edit().IsPublic = isPublic ? 1 : 0;
    };
    procedure("Open", "Small", true);
    procedure("Close", "Small", false);
    // The bound is included, which gives 201 items, Item0 to Item200; Item0 is the private one.
    for (std::size_t i = 0; i <= kSidebarLinks; ++i)
      procedure("Item" + std::to_string(i), "Big", i > 0);
    ConstantEntry& constant = model.ConstantList.emplace_back();
    constant.Name = "#Limit";
    constant.FileIndex = -1;
    // Past the last procedure's line, 203, and still within the 1000 lines Site() gives the file.
    constant.Line = 900;
    constant.Written.Edit().Module = "Small";
    constant.Written.Edit().IsPublic = 1;
  }
  // Call it once the model is complete. The order matters: each object is built from those before
  // it, and the context keeps references to the first three.
  const SiteContext& Site() {
    facts.emplace(exporter.Context().facts);
    layout.emplace(*facts);
    names.emplace(*facts);
    site.emplace(*facts, *layout, *names, "", SourceLines{{-1, 1000}}, false);
    return *site;
  }
  // Positions follow the order of insertion in the constructor: 0 is Open, 1 is Close, 2 is Item0.
  RecordRef Procedure(std::uint32_t position) { return {Kind::kProcedure, position}; }

  // Members are built in this order and destroyed in reverse: the exporter needs the directory,
  // and the context must go before the objects it refers to.
  testutil::TempDir dir;
  testutil::Exporter exporter;
  std::optional<SiteFacts> facts;
  std::optional<SiteLayout> layout;
  std::optional<SiteNames> names;
  std::optional<SiteContext> site;
};

TEST_F(Sidebar, ADeclarationsPageListsItsModuleByKindWithItselfMarked) {
  const SiteContext& context = Site();
  const std::string path = context.layout.ItemPath(Procedure(0));
  const std::string side = ModuleSidebar(context, Procedure(0), path);
  EXPECT_NE(side.find("Module Small"), std::string::npos) << side;
  // Both procedures, public and private, then the constant.
  const std::size_t close = side.find(">Close</a>");
  const std::size_t open = side.find(">Open</a>");
  const std::size_t limit = side.find(">#Limit</a>");
  // The comparisons below form a chain that ends at limit. A text that is missing gives npos, the
  // largest value, and breaks the chain, so this one check makes them prove presence as well as
  // order.
  ASSERT_NE(limit, std::string::npos) << side;
  EXPECT_LT(side.find(">Procedures<"), close);
  // Open was added first, so this shows that the list is not in the order of insertion.
  EXPECT_LT(close, open);
  EXPECT_LT(open, side.find(">Constants<"));
  EXPECT_LT(side.find(">Constants<"), limit);
  EXPECT_EQ(Count(side, "aria-current"), 1u);
  EXPECT_NE(side.find("aria-current=\"page\" href=\"../procedures/Small.Open.html\">Open</a>"),
            std::string::npos)
      << side;
  // The items belong to Big and must not appear in the sidebar of Small.
  EXPECT_EQ(side.find("Item"), std::string::npos);
}

TEST_F(Sidebar, AModulePastTheBoundListsItsKindsWithCountsLinkingItsSections) {
  const SiteContext& context = Site();
  // Position 5 is Item3, a public procedure of Big.
  const RecordRef item = Procedure(5);
  const std::string side = ModuleSidebar(context, item, context.layout.ItemPath(item));
  // The bracket ends the name, so the search is for Item1 itself and not for Item10 or Item100.
  EXPECT_EQ(side.find("Item1<"), std::string::npos) << side;
  // 201, the private Item0 included, although the link leads to the public section.
  const std::string count = std::to_string(kSidebarLinks + 1);
  EXPECT_NE(side.find("href=\"../modules/Big.html#public-procedures\">Procedures</a> "
                      "<span class=\"side-count\">" +
                      count + "</span>"),
            std::string::npos)
      << side;
  // The section it links is there, and no heading stands over nothing.
  const std::string page = ModulePage(context, &context.records.Modules()[1]);
  // Both sections exist because Item0 is private and the other items are public.
  EXPECT_NE(page.find("id=\"public-procedures\""), std::string::npos);
  EXPECT_NE(page.find("id=\"private-procedures\""), std::string::npos);
  const std::string alpha = ModulePage(context, &context.records.Modules()[2]);
  EXPECT_EQ(alpha.find("<h2>Public</h2>"), std::string::npos);
  EXPECT_EQ(alpha.find("<h2>Private</h2>"), std::string::npos);
}

TEST_F(Sidebar, OtherPagesListTheModulesByNameAndTheIndexesTheProjectHas) {
  const SiteContext& context = Site();
  // The page lies in a folder, so the links expected below climb out of it with "../".
  const std::string side = OverviewSidebar(context.facts, context.layout, "source/main.pb.html");
  const std::size_t alpha = side.find(">Alpha</a>");
  const std::size_t big = side.find(">Big</a>");
  const std::size_t small = side.find(">Small</a>");
  ASSERT_NE(alpha, std::string::npos) << side;
  EXPECT_LT(alpha, big);
  EXPECT_LT(big, small);
  EXPECT_LT(small, side.find(">Top level</a>"));
  // 203 in all: the 201 items of Big, and Open and Close of Small.
  EXPECT_NE(side.find("href=\"../procedures.html\">Procedures</a> <span class=\"side-count\">" +
                      std::to_string(kSidebarLinks + 3) + "</span>"),
            std::string::npos)
      << side;
  EXPECT_NE(side.find("href=\"../constants.html\""), std::string::npos);
  EXPECT_EQ(side.find("structures.html"), std::string::npos);
  EXPECT_FALSE(context.facts.HasIndexPage(Kind::kStructure));
  // The project has modules, yet their kind gets no index page; the sidebar lists them under a
  // heading of their own.
  EXPECT_FALSE(context.facts.HasIndexPage(Kind::kModule));
}

}  // namespace
}  // namespace scrivel
