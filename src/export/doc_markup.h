// Doc-comment markup: splits a declaration's Doc text at its "@" characters
// into tagged sections and stores the known ones in its DocSections.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace scrivel {

// The known tags of a declaration's Doc text, parsed. (Two reserved texts
// that nothing ever filled are not kept: the catalog holds one of these for
// every record.)
struct DocSections {
  std::string Author;
  std::string Desc;
  std::string Return;
  std::string Link;
  std::string Sample;
};

// Reads doc (never changed) and sets the fields of sections named by the
// known tags "author", "desc", "return", "link" and "sample" (exact case);
// a tag met twice keeps its later value, fields no tag names keep theirs.
// "@+" continues the previous tag's text; text before the first "@" and
// unknown tags are ignored. Line ends inside a value become "<br />".
void Scrivel_ParseDocComment(std::string_view doc, DocSections& sections);

// A "@param name text" piece of a doc text, for the outputs beyond the
// described pages (which never read it).
struct DocParam {
  std::string Name;
  std::string Text;  // trimmed of blanks and line ends, inner line ends kept
  friend bool operator==(const DocParam&, const DocParam&) = default;
};

// Every "@param" piece of doc, in order; pieces are cut at each "@" as for
// the known tags ("@+" continues the text). A piece without a name is left
// out.
std::vector<DocParam> Scrivel_DocParams(std::string_view doc);

}  // namespace scrivel
