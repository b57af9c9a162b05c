#include "export/chm/help_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "export/export_test_support.h"
#include "export/site/site_facts.h"
#include "export/site/site_layout.h"
#include "export/site/type_links.h"
#include "platform/text.h"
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
    layout.emplace(*facts);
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

TEST_F(HelpFiles, ASharedNameIsOneKeywordThatOpensThePageListingItsEntries) {
  const HelpIndex index = ComposeHelpIndex(Site());
  const std::string& text = index.file.text;
  const auto name = [](const std::string& label) {
    return "<param name=\"Name\" value=\"" + label + "\">";
  };
  const std::size_t keyword = text.find(name("Create"));
  ASSERT_NE(keyword, std::string::npos);
  EXPECT_EQ(text.find(name("Create"), keyword + 1), std::string::npos);
  // The keyword opens its page; its entries follow, in order.
  const std::size_t open = text.find("<ul>", keyword);
  EXPECT_LT(text.find("value=\"HTML\\keywords\\Create.html\"", keyword), open);
  std::size_t at = open;
  for (const char* label :
       {"Top level (enumeration, a&amp;b.pbi, line 5)",
        "Top level (enumeration, a&amp;b.pbi, line 9)", "Top level (enumeration, main.pb)",
        "Top level (macro)", "Top level (procedure)"}) {
    at = text.find(name(label), at);
    ASSERT_NE(at, std::string::npos) << label;
  }
  for (const char* page : {"Procedures", "Macros", "Top level", "Coverage"}) {
    EXPECT_TRUE(Has(text, name(page))) << page;
  }
  EXPECT_FALSE(Has(text, "Bad"));
  EXPECT_FALSE(Has(text, "line 14"));
  EXPECT_FALSE(Has(text, "HTML\\declares\\"));
  // "Create" and its five, a category for each kind with an index page, the
  // top-level and coverage pages.
  std::size_t categories = 0;
  for (const KindTraits& traits : kKinds) categories += facts->HasIndexPage(traits.kind);
  EXPECT_EQ(index.file.entries, 6 + categories + 2);
  // Every keyword opens a page: no entry without one.
  std::size_t objects = 0;
  for (std::size_t from = text.find("<object type=\"text/sitemap\">"); from != std::string::npos;
       from = text.find("<object type=\"text/sitemap\">", from + 1)) {
    ++objects;
    EXPECT_LT(text.find("name=\"Local\"", from), text.find("</object>", from)) << from;
  }
  EXPECT_EQ(objects, index.file.entries);

  // The keyword's page lists the five, each linked to its own page, in the
  // order of the index.
  ASSERT_EQ(index.pages.size(), 1u);
  EXPECT_EQ(index.pages[0].path, "keywords/Create.html");
  const std::string& page = index.pages[0].text;
  EXPECT_TRUE(Has(page, "<title>Create</title>"));
  EXPECT_TRUE(Has(page, "5 entries of the index share this keyword."));
  at = 0;
  for (const char* row :
       {"<td>enumeration</td><td>a&amp;b.pbi, line 5</td>",
        "<td>enumeration</td><td>a&amp;b.pbi, line 9</td>",
        "<td>enumeration</td><td>main.pb, line 7</td>", "<td>macro</td><td>main.pb, line 20</td>",
        "<td>procedure</td><td>main.pb, line 3</td>"}) {
    at = page.find(row, at);
    ASSERT_NE(at, std::string::npos) << row;
  }
  EXPECT_TRUE(Has(page, "<tr><td><a href=\"../procedures/"));
  EXPECT_TRUE(Has(page, "<tr><td><a href=\"../macros/"));
}

// Keywords that differ in letter case alone are apart in the index and get
// pages whose names differ with letter case ignored, as a file system takes
// them.
TEST_F(HelpFiles, KeywordPagesOfNamesDifferingInCaseAreApart) {
  Model& model = exporter.model;
  model.ModuleList.emplace_back().Name = "CREATE";
  model.StructureList.emplace_back().Name = "CREATE";
  model.StructureList.back().FileIndex = -1;
  model.StructureList.back().Line = 26;
  const HelpIndex index = ComposeHelpIndex(Site());
  ASSERT_EQ(index.pages.size(), 2u);
  EXPECT_NE(FoldedAscii(index.pages[0].path), FoldedAscii(index.pages[1].path));
  for (const HelpPage& page : index.pages) {
    EXPECT_TRUE(Has(index.file.text,
                    "value=\"HTML\\keywords\\" + page.path.substr(page.path.find('/') + 1) + "\""))
        << page.path;
  }
}

// Modules by name, whatever the order they were read in; in each, the
// public declarations first, by name, then the private ones in a book of
// their own.
TEST_F(HelpFiles, ContentsHoldModulesByNameAndPublicBeforePrivate) {
  Model& model = exporter.model;
  for (const char* module : {"Zeta", "alpha", "Beta"})
    model.ModuleList.emplace_back().Name = module;
  struct Declared {
    const char* name;
    const char* module;
    bool isPublic;
  };
  for (const Declared& d : {Declared{"Walk", "Beta", false}, Declared{"run", "Beta", true},
                            Declared{"Jump", "Beta", true}, Declared{"Aside", "Beta", false},
                            Declared{"Go", "Zeta", true}, Declared{"Go", "alpha", true}}) {
    ProcedureEntry& entry = model.ProcedureList.emplace_back();
    entry.Name = d.name;
    entry.Declaration = std::string("Procedure ") + d.name + "()";
    entry.FileIndex = -1;
    entry.Line = 50 + static_cast<std::int64_t>(model.ProcedureList.size());
    entry.Written.Edit().Module = d.module;
    entry.Written.Edit().IsPublic = d.isPublic ? 1 : 0;
  }
  const std::string contents = ComposeHelpContents(Site()).text;
  std::size_t at = 0;
  for (const char* label : {"alpha", "Beta", "Procedures", "Jump", "run", "Private", "Procedures",
                            "Aside", "Walk", "Zeta", "Top level"}) {
    at = contents.find("<param name=\"Name\" value=\"" + std::string(label) + "\">", at);
    ASSERT_NE(at, std::string::npos) << label;
  }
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
    const SiteLayout tagLayout(tagFacts);
    const SiteNames tagNames(tagFacts);
    const SiteContext tagSite(tagFacts, tagLayout, tagNames, "", SourceLines{{-1, 40}, {0, 12}},
                              true);
    const std::string contents = ComposeHelpContents(tagSite).text;
    const std::string index = ComposeHelpIndex(tagSite).file.text;
    for (const auto& [label, page] :
         {std::pair{"Deprecated", "deprecated.html"}, std::pair{"To do", "todo.html"}}) {
      EXPECT_EQ(entry(contents, label, page), tagged) << label;
      EXPECT_EQ(entry(index, label, page), tagged) << label;
    }
  }
}

}  // namespace
}  // namespace scrivel
