// The site's addresses: the name of every declaration page and source page,
// worked out from what belongs to the page's own record or file, never from
// the order of the include walk, so that a published link keeps leading to
// its page when the project changes elsewhere.
//
// A declaration's page, in its kind's folder, is named "Module.Name", or
// "Name" at top level: a constant's name without its "#", an array's, list's
// or map's without type and size, an enumeration without a name of its own
// by its first member, an import of no library by its first function. Where pages of one folder
// would share a name (letter case of ASCII and Latin-1 letters ignored, as a case-insensitive file
// system compares names), the one whose file's path from the main file's
// folder comes first in byte order, then the one of the smaller line, keeps
// it; each other adds "~" and its file's path with "/" as "_"
// ("Window.Create~Includes_Window.pbi"), then "~L" and its line where that is
// still shared, then "~" and a count.
//
// A source page mirrors its file's path from the main file's folder below
// "source/" ("source/Includes/Window.pbi.html"): each folder above the main
// file's is "_up", the root of a path that shares no folder with it
// "_root". A folder spelled in other letter case by another file takes the
// spelling of the first file by path; where two files' pages would share a
// name, the first by path keeps it and each other adds HashMark of its path.
//
// Every part of an address is SitePart of its text.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/kinds.h"
#include "export/site/site_facts.h"

namespace scrivel {

// text as one part of an address: UTF-8 by the text policy, a blank, a
// control character, "#", "?", "%" and what a Windows file name cannot hold
// made "_", a "_" after a final "." (which Windows drops), then
// SitePageName's rule (fitted, a Windows device name followed by "_"). "_"
// for the empty text.
std::string SitePart(std::string_view text);

// The folders and file of path from the folder of the main source file
// mainPath, both as the parse read them: "." dropped, ".." taken back where
// it can be, ".." for each folder above the main file's, "" first for the
// root of a path that shares none of its folders. Windows compares folders
// without regard to ASCII case.
std::vector<std::string> PathFromMain(std::string_view path, std::string_view mainPath);

class SiteAddresses {
 public:
  // Reads the facts, which must outlive the addresses.
  explicit SiteAddresses(const SiteFacts& facts);

  // The name of the page of ref in its kind's folder, without ".html"; of
  // the page that shows it for a record without its own.
  std::string ItemName(RecordRef ref) const;
  // The source page's path below "source/" ("/" between folders), without
  // ".html"; "" for a file without one.
  const std::string& SourceName(std::int32_t fileIndex) const;
  // The folders below "source/" that hold source pages, each after the
  // folder that holds it.
  const std::vector<std::string>& SourceFolders() const { return folders_; }

 private:
  void NameDeclarations(Kind kind);
  void NameSources();

  const SiteFacts& facts_;
  // By file index, the path from the main file's folder as read ("/"
  // between its parts).
  std::unordered_map<std::int32_t, std::string> fromMain_;
  std::array<std::vector<std::string>, kKindCount> items_;
  std::unordered_map<std::int32_t, std::string> sources_;
  std::vector<std::string> folders_;
};

}  // namespace scrivel
