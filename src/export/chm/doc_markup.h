// Doc-comment markup of the described pages: splits a declaration's Doc
// text at its "@" characters into tagged sections and stores the known ones
// in its DocSections. The new outputs read doc tags by export/doc_tags.h.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "export/kinds.h"
#include "model/model.h"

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

// The record's doc sections, parsed from its Doc at each call (empty for
// include entries and positions past the list). Not kept: kept, they cost
// 160 bytes a record before their texts, records without a doc included.
DocSections DescribedSections(const Model& model, RecordRef ref);

}  // namespace scrivel
