#include "export/chm/help_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "export/export_test_support.h"
#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "export/site/type_links.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::Exporter;
using testutil::TempDir;

// Five declarations named "Create" in two files (one named with "&"), three
// of them blocks of one named enumeration, which never fold; a second
// procedure and a Declare of that name, shown on the first procedure's page;
// and one whose name holds a control character.
struct HelpFiles : ::testing::Test {
  HelpFiles() : exporter(dir) {
    Model& model = exporter.model;
    model.Settings.Filename = "main.pb";
    model.IncludeList.push_back({"", "a&b.pbi", 0});
    for (const auto& [file, line] : {std::pair{-1, 3}, std::pair{0, 14}}) {
      ProcedureEntry& entry = model.ProcedureList.emplace_back();
      entry.Name = "Create";
      entry.Declaration = "Procedure Create()";
      entry.FileIndex = file;
      entry.Line = line;
    }
    for (const auto& [file, line] : {std::pair{-1, 7}, std::pair{0, 5}, std::pair{0, 9}}) {
      EnumerationEntry& entry = model.EnumerationList.emplace_back();
      entry.Name = "Create";
      entry.FileIndex = file;
      entry.Line = line;
    }
    DeclareEntry& declare = model.DeclareList.emplace_back();
    declare.Name = "Create";
    declare.FileIndex = -1;
    declare.Line = 1;
    declare.Procedure = 0;
    model.MacroList.push_back({"Create", "", "Macro Create()", -1, 20, {}});
    model.MacroList.push_back({"Bad\x01", "", "Macro Bad()", -1, 30, {}});
  }
  const SiteContext& Site() {
    facts.emplace(exporter.Context().facts);
    layout.emplace(exporter.Context().pages, *facts);
    names.emplace(*facts);
    site.emplace(*facts, *layout, *names, "", SourceLines{{-1, 40}, {0, 12}}, true);
    return *site;
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  TempDir dir;
  Exporter exporter;
  std::optional<SiteFacts> facts;
  std::optional<SiteLayout> layout;
  std::optional<SiteNames> names;
  std::optional<SiteContext> site;
};

TEST_F(HelpFiles, ContentsTellSharedNamesApartByFileThenLine) {
  const HelpFileText contents = ComposeHelpContents(Site());
  for (const char* label :
       {"Create (main.pb, line 3)", "Create (main.pb, line 7)", "Create (a&amp;b.pbi, line 5)",
        "Create (a&amp;b.pbi, line 9)", "Create (main.pb, line 20)", "Top level", "Procedures",
        "Macros", "Source files", "a&amp;b.pbi", "Categories", "Coverage"}) {
    EXPECT_TRUE(Has(contents.text, "<param name=\"Name\" value=\"" + std::string(label) + "\">"))
        << label;
  }
  EXPECT_FALSE(Has(contents.text, "Bad"));
  EXPECT_FALSE(Has(contents.text, "line 14")) << "the repeated procedure";
  EXPECT_FALSE(Has(contents.text, "HTML\\declares\\")) << "the Declare of a procedure";
  EXPECT_EQ(contents.shared, 0u);
  EXPECT_TRUE(Has(contents.text, "value=\"HTML\\procedures\\"));
}

TEST_F(HelpFiles, IndexGroupsASharedNameUnderOneKeyword) {
  const HelpFileText index = ComposeHelpIndex(Site());
  const auto name = [](const std::string& label) {
    return "<param name=\"Name\" value=\"" + label + "\">";
  };
  const std::size_t keyword = index.text.find(name("Create"));
  ASSERT_NE(keyword, std::string::npos);
  EXPECT_EQ(index.text.find(name("Create"), keyword + 1), std::string::npos);
  // The keyword has no page of its own; its entries follow, in order.
  const std::size_t open = index.text.find("<ul>", keyword);
  EXPECT_LT(open, index.text.find("name=\"Local\"", keyword));
  std::size_t at = open;
  for (const char* label :
       {"Top level (enumeration, a&amp;b.pbi, line 5)",
        "Top level (enumeration, a&amp;b.pbi, line 9)", "Top level (enumeration, main.pb)",
        "Top level (macro)", "Top level (procedure)"}) {
    at = index.text.find(name(label), at);
    ASSERT_NE(at, std::string::npos) << label;
  }
  for (const char* page : {"Procedures", "Macros", "Top level", "Coverage"}) {
    EXPECT_TRUE(Has(index.text, name(page))) << page;
  }
  EXPECT_FALSE(Has(index.text, "Bad"));
  EXPECT_FALSE(Has(index.text, "line 14"));
  EXPECT_FALSE(Has(index.text, "HTML\\declares\\"));
  // "Create" and its five, a category for each kind with an index page, the
  // top-level and coverage pages.
  std::size_t categories = 0;
  for (const KindTraits& traits : kKinds) categories += facts->HasIndexPage(traits.kind);
  EXPECT_EQ(index.entries, 6 + categories + 2);
}

// The deprecated and to-do pages are in the contents and the index only
// when the site writes them.
TEST_F(HelpFiles, DeprecatedAndToDoPagesOnlyWhereTheProjectHasAny) {
  // The entry's name, then the page it opens.
  const auto entry = [](const std::string& text, const std::string& label,
                        const std::string& page) {
    const std::size_t at = text.find("<param name=\"Name\" value=\"" + label + "\">");
    return at != std::string::npos &&
           text.find("value=\"HTML\\" + page + "\"", at) < text.find("</object>", at);
  };
  for (const bool tagged : {false, true}) {
    SCOPED_TRACE(tagged ? "tagged" : "untagged");
    TempDir other;
    Exporter tags(other);
    tags.model = exporter.model;
    if (tagged) {
      tags.model.ProcedureList[0].Doc = "@deprecated use Make";
      tags.model.MacroList[0].Doc = "@todo parenthesise";
    }
    const SiteFacts tagFacts(tags.Context().facts);
    const SiteLayout tagLayout(tags.Context().pages, tagFacts);
    const SiteNames tagNames(tagFacts);
    const SiteContext tagSite(tagFacts, tagLayout, tagNames, "", SourceLines{{-1, 40}, {0, 12}},
                              true);
    const std::string contents = ComposeHelpContents(tagSite).text;
    const std::string index = ComposeHelpIndex(tagSite).text;
    for (const auto& [label, page] :
         {std::pair{"Deprecated", "deprecated.html"}, std::pair{"To do", "todo.html"}}) {
      EXPECT_EQ(entry(contents, label, page), tagged) << label;
      EXPECT_EQ(entry(index, label, page), tagged) << label;
    }
  }
}

}  // namespace
}  // namespace scrivel
