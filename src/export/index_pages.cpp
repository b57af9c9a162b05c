/*
 * Builds the HTML index pages and supplies the frame and naming rules that the item pages share
 * with them. A page goes through a fixed sequence: OpenPage returns a handle, content is added
 * under that handle, and FinishPage or WritePage writes it out. The category indexes wrap this in
 * OpenIndexPage, AddEntry and FinishIndexPage, which share one open paragraph. Links and page
 * files must be named by the same helpers (BaseName, ConstantFacts::PageName, IncludePageName), or
 * an index entry would point to a file that no item page writes.
 */
#include "export/index_pages.h"

#include "platform/platform.h"

namespace scrivel {

namespace {

constexpr const char* kGenerator = "HM_Scrivel from Harrowmere - Talvenoak";

// Opens a category index page up to its entry paragraph.
std::int64_t OpenIndexPage(const PageContext& context, const std::string& fileName,
                           const std::string& title, const std::string& heading) {
  // The paragraph stays open on return. Entries go into it one after the other, and
  // FinishIndexPage has to close it before the footer opens its own.
  const std::int64_t page = OpenPage(context, fileName, title);
  context.html.HTML_AddHeading(page, 1, title);
  context.html.HTML_AddHeading(page, 2, heading);
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  return page;
}

// The break follows the entry, so a list ends with a line break as well.
void AddEntry(const PageContext& context, std::int64_t page, const std::string& entry) {
  context.html.HTML_AddText(page, entry, nullptr);
  context.html.HTML_AddLineBreak(page);
}

void FinishIndexPage(const PageContext& context, std::int64_t page) {
  context.html.HTML_CloseParagraph(page);
  FinishPage(context, page, "<a href=\"index.html\">Index</a>");
}

std::string Link(const std::string& target, const std::string& shown) {
  std::string link;
  // The fixed pieces take 15 characters: 9 for the opening up to the quote, 2 for the quote and
  // bracket, 4 for the closing tag. One allocation therefore holds the whole link.
  link.reserve(target.size() + shown.size() + 15);
  link += "<a href=\"";
  link += target;
  link += "\">";
  link += shown;
  link += "</a>";
  return link;
}

}  // namespace

// The rules for body and for "p, div" are generated from the style fields, so changing a field
// changes the stylesheet with it. The rules for h1, h2 and a are literal text and have to be
// edited by hand. The footer and name styles are not part of the stylesheet; pages pass them along
// with the element that uses them.
PageStyles MakePageStyles() {
  PageStyles styles;
  styles.body.FontFamily = "Arial";
  styles.body.BackgroundColor = "#FFFFDF";
  styles.paragraphFont.FontFamily = "Arial";
  styles.paragraphFont.FontSize = "12px";
  styles.paragraphBlock.HasMargin = 1;
  styles.paragraphBlock.Margin.Left = "20px";
  styles.footer.Align = 3;
  styles.footer.HasMargin = 1;
  styles.footer.Margin.Top = "15px";
  styles.name.Color = "#006666";
  styles.name.Bold = 1;

  const std::string_view end = platform::kLineEnd;
  std::string& css = styles.stylesheet;
  css += "body {" + HTML_FontStyleCss(&styles.body) + "}";
  css += end;
  css += "h1 {font-family:arial; text-align:center; font-size: 1.1em; font-weight: bold;}";
  css += end;
  css += "h2 {font-family:arial; font-weight: bold; font-size: 0.8em;} ";
  css += end;
  css += "a {font-family:Arial; color:#009999;}";
  css += end;
  css += "p, div {" + HTML_FontStyleCss(&styles.paragraphFont) +
         HTML_BlockStyleCss(&styles.paragraphBlock) + "}";
  css += end;
  return styles;
}

std::int64_t OpenPage(const PageContext& context, const std::string& relativePath,
                      const std::string& title) {
  const std::int64_t page =
      context.html.HTML_CreateDocument(-1, context.htmlDirectory + relativePath);
  context.html.HTML_SetGenerator(page, kGenerator);
  context.html.HTML_SetTitle(page, title);
  context.html.HTML_AddHeadCode(page, 2, context.styles.stylesheet);
  return page;
}

void AddSection(const PageContext& context, std::int64_t page, const std::string& heading) {
  context.html.HTML_AddHeading(page, 2, heading);
}

// Writing is part of finishing, so all content must have been added before this call.
void FinishPage(const PageContext& context, std::int64_t page, const std::string& links) {
  context.html.HTML_OpenParagraph(page, &context.styles.footer, nullptr);
  context.html.HTML_AddText(page, links, nullptr);
  context.html.HTML_CloseParagraph(page);
  WritePage(context, page);
}

void WritePage(const PageContext& context, std::int64_t page) {
  // The path is fetched before the write, so the report does not depend on what the write leaves
  // of the document. A failed write without a path is not logged.
  const std::string path = context.html.HTML_GetOutputPath(page);
  if (context.html.HTML_WriteDocument(page) == 0 && !path.empty()) context.log.CouldNotWrite(path);
}

// Separators next to each other yield empty parts: "a||b" gives "a", "" and "b". The parts are
// views, so text must outlive them.
std::vector<std::string_view> SplitParts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// For "Grid.Point(10)" with '.' and n = 2, the loop moves start to 5; no further '.' follows, so
// the part runs to the end, "Point(10)". With n = 1 the loop is skipped and the part is "Grid".
std::string_view FieldPart(std::string_view text, char separator, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  const std::size_t at = text.find(separator, start);
  return text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
}

// A name without a "." comes back whole.
std::string BaseName(const std::string& name) { return std::string(FieldPart(name, '.', 1)); }

std::string ShortName(const std::string& name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name) {
    if (c != '#') result += c;
  }
  return result;
}

// Path "lib" and File "a.pb" give "lib_a.pb". Separators inside Path itself are kept, so the
// result can still contain directories.
std::string IncludePageName(const IncludeEntry& entry) {
  if (entry.Path.empty()) return entry.File;
  return entry.Path + "_" + entry.File;
}

// A path that ends with a separator gives the empty string.
std::string FileNamePart(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Holds a reference to the list and positions in it, so the list must outlive this object and must
// not be sorted or resized afterwards. emplace leaves an existing key alone, which is what makes
// first_ keep the earliest position while counts_ goes on counting.
ConstantFacts::ConstantFacts(const std::vector<ConstantEntry>& constants) : constants_(constants) {
  counts_.reserve(constants.size());
  first_.reserve(constants.size());
  for (std::size_t i = 0; i < constants.size(); ++i) {
    ++counts_[constants[i].Name];
    first_.emplace(constants[i].Name, i);
  }
}

bool ConstantFacts::IsDuplicate(const std::string& name) const {
  const auto found = counts_.find(name);
  return found != counts_.end() && found->second >= 2;
}

// The test runs on the short name, so "#PB_Any" is hidden just like "PB_Any". Case matters.
bool ConstantFacts::IsHidden(const ConstantEntry& constant) {
  return ShortName(constant.Name).starts_with("PB_");
}

// If "#Max" is declared in include files 0 and 3, the pages are "Max_0" and "Max_3"; a declaration
// in the main file, with index -1, gives "Max_-1". Two declarations in the same file still share
// one page name.
std::string ConstantFacts::PageName(const ConstantEntry& constant) const {
  std::string name = ShortName(constant.Name);
  if (IsDuplicate(constant.Name)) {
    // Two appends: g++ 12 at -O3 reports a false -Wrestrict for "_" + to_string.
    name += '_';
    name += std::to_string(constant.FileIndex);
  }
  return name;
}

// The pointer leads into the list given to the constructor and is valid as long as that list is
// unchanged.
const ConstantEntry* ConstantFacts::FirstNamed(const std::string& name) const {
  const auto found = first_.find(name);
  return found == first_.end() ? nullptr : &constants_[found->second];
}

void WriteFunctionsIndex(const PageContext& context, const std::vector<ProcedureEntry>& list) {
  const std::int64_t page = OpenIndexPage(context, "functions.html", "Functions", "Command Index");
  for (const ProcedureEntry& entry : list) {
    AddEntry(context, page, Link("Functions/" + entry.Name + ".html", entry.Name));
  }
  FinishIndexPage(context, page);
}

void WriteConstantsIndex(const PageContext& context, const std::vector<ConstantEntry>& list,
                         const ConstantFacts& facts, const std::vector<IncludeEntry>& includes,
                         const std::string& mainFile) {
  const std::int64_t page =
      OpenIndexPage(context, "constants.html", "Constants", "Constants Index");
  for (const ConstantEntry& entry : list) {
    // WriteConstantPage leaves out the same constants, so an entry here would link to a page that
    // does not exist.
    if (ConstantFacts::IsHidden(entry)) continue;
    std::string text = Link("Constants/" + facts.PageName(entry) + ".html", entry.Name);
    if (facts.IsDuplicate(entry.Name)) {
      // The last bracket closes the one opened before the file name, giving for example "#Max
      // (util.pb (l.12))".
      const std::string line = " (l." + std::to_string(entry.Line) + "))";
      // The sign is tested before the cast, since a negative index would turn into a huge unsigned
      // one. An index that is neither -1 nor within the list adds no location.
      if (entry.FileIndex >= 0 && static_cast<std::size_t>(entry.FileIndex) < includes.size()) {
        const IncludeEntry& include = includes[static_cast<std::size_t>(entry.FileIndex)];
        text += " (" + Link("IncludeFiles/" + IncludePageName(include) + ".html", include.File);
        text += line;
      } else if (entry.FileIndex == -1) {
        // The main source file has no page of its own: its name stands unlinked.
        text += " (" + mainFile + line;
      }
    }
    AddEntry(context, page, text);
  }
  FinishIndexPage(context, page);
}

void WriteLinkedListsIndex(const PageContext& context, const std::vector<LinkedListEntry>& list) {
  const std::int64_t page =
      OpenIndexPage(context, "linkedlists.html", "LinkedLists", "LinkedLists Index");
  for (const LinkedListEntry& entry : list) {
    // The link uses the base name because the page file does, while the entry shows the full
    // declaration. Lists that share a base name lead to the same page.
    AddEntry(context, page, Link("LinkedLists/" + BaseName(entry.Name) + ".html", entry.Name));
  }
  FinishIndexPage(context, page);
}

void WriteArraysIndex(const PageContext& context, const std::vector<ArrayEntry>& list) {
  const std::int64_t page = OpenIndexPage(context, "arrays.html", "Arrays", "Arrays Index");
  for (const ArrayEntry& entry : list) {
    AddEntry(context, page, Link("Arrays/" + BaseName(entry.Name) + ".html", entry.Name));
  }
  FinishIndexPage(context, page);
}

void WriteMacrosIndex(const PageContext& context, const std::vector<MacroEntry>& list) {
  const std::int64_t page = OpenIndexPage(context, "macros.html", "Macros", "Macros Index");
  for (const MacroEntry& entry : list) {
    AddEntry(context, page, Link("Macros/" + entry.Name + ".html", entry.Name));
  }
  FinishIndexPage(context, page);
}

void WriteEnumerationsIndex(const PageContext& context, const std::vector<EnumerationEntry>& list) {
  const std::int64_t page =
      OpenIndexPage(context, "enumerations.html", "Enumerations", "Enumerations Index");
  // An enumeration is identified by its position alone. This list and the one the pages are
  // written from must have the same order, or "Enum_2.html" would describe a different
  // enumeration.
  for (std::size_t i = 0; i < list.size(); ++i) {
    AddEntry(context, page,
             Link("Enumerations/Enum_" + std::to_string(i) + ".html", "Enumeration"));
  }
  FinishIndexPage(context, page);
}

void WriteStructuresIndex(const PageContext& context, const std::vector<StructureEntry>& list) {
  const std::int64_t page =
      OpenIndexPage(context, "structures.html", "Structures", "Structures Index");
  for (const StructureEntry& entry : list) {
    AddEntry(context, page, Link("Structures/" + entry.Name + ".html", entry.Name));
  }
  FinishIndexPage(context, page);
}

void WriteIncludeFilesIndex(const PageContext& context, const std::vector<IncludeEntry>& list) {
  const std::int64_t page =
      OpenIndexPage(context, "includefiles.html", "IncludeFiles", "IncludeFiles Index");
  for (const IncludeEntry& entry : list) {
    // Readers see a real path, "lib/a.pb", while the link target uses the joined page name,
    // "lib_a.pb".
    const std::string shown = entry.Path.empty() ? entry.File : entry.Path + "/" + entry.File;
    AddEntry(context, page, Link("IncludeFiles/" + IncludePageName(entry) + ".html", shown));
  }
  FinishIndexPage(context, page);
}

// This page is where the index footers lead, so it has no footer itself and calls WritePage
// directly.
void WriteMainIndex(const PageContext& context) {
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(context, "index.html", "Project");
  html.HTML_AddHeading(page, 1, "Project");
  html.HTML_AddHeading(page, 2, "Description");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  html.HTML_AddText(page, "Description of the project", nullptr);
  html.HTML_CloseParagraph(page);
  html.HTML_AddHeading(page, 2, "Tables of Contents");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  static constexpr const char* kLinks[][2] = {
      {"arrays.html", "Arrays"},
      {"constants.html", "Constants"},
      {"enumerations.html", "Enumerations"},
      {"includefiles.html", "Include Files"},
      {"linkedlists.html", "LinkedLists"},
      {"macros.html", "Macros"},
      {"functions.html", "Procedures"},
      {"structures.html", "Structures"},
  };
  bool first = true;
  for (const auto& link : kLinks) {
    // Breaks go between the links, so none follows the last one.
    if (!first) html.HTML_AddLineBreak(page);
    first = false;
    html.HTML_AddText(page, Link(link[0], link[1]), nullptr);
  }
  html.HTML_CloseParagraph(page);
  WritePage(context, page);
}

}  // namespace scrivel
