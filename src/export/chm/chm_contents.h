// The CHM contents file: the table of contents of the compiled help file,
// derived from the page list of the HTML directory.
//
// Thread safety: one call at a time per output file; it reads only its
// arguments and the HTML directory.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/chm/layout.h"
#include "export/chm/page_list.h"
#include "log/logger.h"

namespace scrivel {

// False for the empty text. Otherwise spaces (not tabs) are trimmed from
// both ends and one leading "-" is dropped; true when only digits 0-9 remain
// (or nothing).
bool Scrivel_IsNumeric(std::string_view text);

// The name a page path shows in the contents: ".html" removed, the directory
// part dropped, the first letter in upper case, a numeric "_" suffix cut off
// ("Enumerations\Enum_3.html" gives "Enum", "2024.html" the empty text).
std::string ContentsDisplayName(std::string_view page);
// The same name as head (its first character, or nothing) and rest (a view
// of page), when page holds ".html" nowhere but at its end; false (head and
// rest unchanged) otherwise. A long page name is then not copied.
bool ContentsDisplayParts(std::string_view page, std::string& head, std::string_view& rest);

// The whole contents file for a sorted page list: head with the Home entry,
// one book per page followed by pages in a subdirectory, one item per other
// page ("index.html" skipped), tail. A renamed page shows the name of its
// plain page. Names and paths are written with '"', '<', '>' and '&' as
// character references. Every line ends with the build's line end.
std::string ComposeContentsFile(const PageList& pages, const RenamedPages& renamed = {});

// Writes outputDirectory + stem + "_TOC.hhc" anew from pages (the HTML
// directory's page list), in writes of about a megabyte, to a temporary file
// renamed over the old one once whole. A file that cannot be written whole,
// or whose stem is empty (it would be a hidden "_TOC.hhc"), leaves the old
// one in place, is reported with log.CouldNotWrite and gives false.
[[nodiscard]] bool Scrivel_CHM_GenerateHHC(const MainLog& log, const std::string& outputDirectory,
                                           const std::string& fileOutput, const PageList& pages,
                                           const RenamedPages& renamed = {});

}  // namespace scrivel
