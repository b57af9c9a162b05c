// The contents and keyword index files of a help file that holds the HTML
// site's pages (their paths are the site layout's, under "HTML\").
//
// Contents: "Home", a book per module (sorted by name), the "Top level"
// book, each holding a book per kind with the public declarations sorted by
// name, then a "Private" book with the private ones the same way; the
// "Source files" book; the "Categories" book with the category indexes and
// the coverage page.
// Index: every declaration under its name and, in a module, under
// "Module::Name"; a name several entries share is a keyword of its own that
// opens a page listing them ("keywords/Name.html"), with a sub-entry for
// each, labelled by module; the module, top-level, category and coverage
// pages. Labels that an entry's list shares get the entry's
// kind, file, line and at last its page's name added (help_labels.h).
//
// Names are written as the sources spell them, with '"', '<', '>' and '&'
// as character references; an entry whose name or path holds a control
// character is left out. Lines end with the build's line end.
//
// Thread safety: pure functions of the site; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "export/site/site_pages.h"
#include "log/logger.h"

namespace scrivel {

// The contents file's name beside the project file: stem + "_TOC.hhc", as
// the described one; the index's: stem + "_Index.hhk".
std::string HelpContentsName(const std::string& stem);
std::string HelpIndexName(const std::string& stem);

struct HelpFileText {
  std::string text;
  std::size_t entries = 0;  // entries written (keywords and sub-entries)
  std::size_t shared = 0;   // contents: labels shared within a module's book
};

// The whole contents file. site.sourceLines tells the source pages written.
HelpFileText ComposeHelpContents(const SiteContext& site);
// The folder of the pages of keywords that several entries share.
inline constexpr std::string_view kHelpKeywordFolder = "keywords";

// A page of the help file that the site has not: its site path, its text.
struct HelpPage {
  std::string path;
  std::string text;
};

struct HelpIndex {
  HelpFileText file;
  // The page of each keyword that several entries share, which it opens.
  std::vector<HelpPage> pages;
};

// The whole keyword index file and the pages of its shared keywords.
HelpIndex ComposeHelpIndex(const SiteContext& site);

// Writes text to path anew through a temporary file renamed over the old
// one once whole. False, logged with log.CouldNotWrite and the old file
// left, when it cannot be.
[[nodiscard]] bool WriteHelpFile(const MainLog& log, const std::string& path,
                                 const std::string& text);

}  // namespace scrivel
