// The site's layout: the one spelling of every file's path in the site and
// of the relative links between its pages. Declaration pages live in a
// folder per kind ("procedures/Window.Create.html"), source pages below
// "source/" in the folders of their files ("source/Includes/Window.pbi.html"),
// both named by the site's addresses (site_addresses.h); module pages in
// "modules/"; the home page, the category indexes ("procedures.html"), the
// top-level page, the coverage, deprecated and to-do pages, the stylesheet
// and the scripts sit at the root. Every link is relative, so the site works
// from file:// and from any sub-path.
//
// Paths are spelled with "/" (links); FilePath gives the build's separator
// for the page writer. Every part of a path is made in one place, so a link
// and its file agree in both builds.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/kinds.h"
#include "export/site/site_addresses.h"
#include "export/site/site_facts.h"

namespace scrivel {

inline constexpr std::string_view kSiteHome = "index.html";
inline constexpr std::string_view kSiteCoverage = "coverage.html";
inline constexpr std::string_view kSiteTopLevel = "top-level.html";
inline constexpr std::string_view kSiteDeprecated = "deprecated.html";
inline constexpr std::string_view kSiteTodo = "todo.html";
inline constexpr std::string_view kSiteStyle = "style.css";
inline constexpr std::string_view kSiteSearchIndex = "search-index.js";
inline constexpr std::string_view kSiteSearchScript = "search.js";
inline constexpr std::string_view kSiteSearchPage = "search.html";
inline constexpr std::string_view kSiteThemeScript = "theme.js";
inline constexpr std::string_view kSiteSourceFolder = "source";
inline constexpr std::string_view kSiteModuleFolder = "modules";

class SiteLayout {
 public:
  // How page names are spelled: as the addresses give them, or for the help
  // file, whose lists the help compiler reads in the ANSI code page, made
  // ASCII (AsciiPageName of each folder and file) so that every list and
  // link names the page that was written, whatever the code page.
  enum class Names : std::uint8_t { kUtf8, kAscii };

  // Reads the facts, which must outlive the layout.
  explicit SiteLayout(const SiteFacts& facts, Names names = Names::kUtf8);

  // The kind's folder: its name in the plural, blanks as "-" ("linked-lists").
  static std::string KindFolder(Kind kind);
  // The kind's heading: its name in the plural, first letter capital.
  static std::string KindHeading(Kind kind);
  static std::string IndexPath(Kind kind) { return KindFolder(kind) + ".html"; }
  // The id of a kind's heading on a module page: the kind's folder, after
  // "public-" or "private-" on a module's page, alone on the top-level page.
  static std::string KindSection(Kind kind, std::string_view visibility) {
    return visibility.empty() ? KindFolder(kind) : std::string(visibility) + "-" + KindFolder(kind);
  }

  std::string ItemPath(RecordRef ref) const;
  // The source page of a file read (-1 the main source file), "" for none.
  std::string SourcePath(std::int32_t fileIndex) const;
  // The folders below the root that hold source pages ("source" first),
  // each after the folder that holds it.
  std::vector<std::string> SourceFolders() const;
  // A module's page; the top-level page for "".
  std::string ModulePath(std::string_view module) const;

  // name in UTF-8 by the text policy (the pages' href escapes that), fitted,
  // and with a Windows device name ("CON", "nul.pbi", "Com1") as its part
  // before the first "." followed by "_": so is a part that is such a name
  // and "_"s already, so that no two names meet.
  static std::string SitePageName(std::string_view name);

  // The link from the page at from to the path to (both from the root).
  static std::string Relative(std::string_view from, std::string_view to);
  // "" for a page at the root, "../" for one a folder down.
  static std::string RootFrom(std::string_view from);
  // path with the build's separator, for the page writer.
  static std::string FilePath(std::string_view path);

 private:
  // path ("/" between its parts) spelled as names_ asks.
  std::string Spelled(std::string_view path) const;

  SiteAddresses addresses_;
  Names names_;
};

}  // namespace scrivel
