// The doc-comment markup and the include page names on arbitrary text. No
// section keeps a raw line end, and every include page name lies directly
// inside the include files' directory.
#include <string>
#include <string_view>

#include "export/catalog.h"
#include "export/chm/doc_markup.h"
#include "export/page_identities.h"
#include "export/text_escape.h"
#include "fuzz_support.h"

namespace {

using scrivel::fuzz::Check;

void CheckSection(const std::string& field, std::string_view tag) {
  Check(field.find('\n') == std::string::npos, "a line end is left in a section", tag);
}

// Whether "IncludeFiles/" + name + ".html" stays at or below that directory,
// resolved as a path on either system: "/" and "\" separate, "." stays,
// ".." goes up, and the system reads the path only up to a NUL.
bool StaysInIncludeDirectory(const std::string& name) {
  const std::string whole = name + ".html";
  const std::string path = whole.substr(0, whole.find('\0'));
  if (path.starts_with('/') || path.starts_with('\\') || path.find(':') != std::string::npos) {
    return false;
  }
  long depth = 0;  // below "IncludeFiles"
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  const std::string text(fuzz::AsText(data, size));

  DocSections sections;
  Scrivel_ParseDocComment(text, sections);
  CheckSection(sections.Author, "author");
  CheckSection(sections.Desc, "desc");
  CheckSection(sections.Return, "return");
  CheckSection(sections.Link, "link");
  CheckSection(sections.Sample, "sample");

  // The text split at its first NUL gives an include entry's path and file.
  const std::size_t split = text.find('\0');
  IncludeEntry entry;
  entry.Path = text.substr(0, split);
  if (split != std::string::npos) entry.File = text.substr(split + 1);
  Model model;
  model.IncludeList = {entry};
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  const std::string pageName(pages.Name({Kind::kIncludeFile, 0}));
  Check(pageName.find_first_of("/\\:") == std::string::npos,
        "an include page name holds a separator", pageName);
  Check(StaysInIncludeDirectory(pageName), "an include page name leaves its directory", pageName);
  EscapeCode(text);
  return 0;
}
