// The page frame shared by every page of the HTML stage (styles, stylesheet,
// head, footer), the derived names of records and pages, and the nine index
// pages: one per category and the main "index.html".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html/html_document.h"
#include "log/logger.h"
#include "source/model.h"

namespace scrivel {

// The five styles of the stage and the five-line stylesheet made of them
// (each line ended by the build's line end).
struct PageStyles {
  HtmlFontStyle body;
  HtmlFontStyle paragraphFont;
  HtmlBlockStyle paragraphBlock;
  HtmlBlockStyle footer;
  HtmlFontStyle name;
  std::string stylesheet;
};

PageStyles MakePageStyles();

// Where and with what the pages of one stage are written. htmlDirectory ends
// with the path separator.
struct PageContext {
  HtmlWriter& html;
  const PageStyles& styles;
  std::string htmlDirectory;
  MainLog log;  // where a page that cannot be written is reported
};

// Creates the document for htmlDirectory + relativePath with the generator,
// the title and the stylesheet. Returns its handle, 0 when none was made.
std::int64_t OpenPage(const PageContext& context, const std::string& relativePath,
                      const std::string& title);
// Adds "<h2>" + heading + "</h2>".
void AddSection(const PageContext& context, std::int64_t page, const std::string& heading);
// Adds the centred footer paragraph holding links and writes the page.
void FinishPage(const PageContext& context, std::int64_t page, const std::string& links);
// Writes the page; one that cannot be written whole is reported to the log.
void WritePage(const PageContext& context, std::int64_t page);

// Parts of a text split at every separator; the empty text has one part, "".
std::vector<std::string_view> SplitParts(std::string_view text, char separator);
// Part n (from 1) of text by separator; "" beyond the last part.
std::string_view FieldPart(std::string_view text, char separator, std::size_t n);

// Array or linked-list name up to its first ".".
std::string BaseName(const std::string& name);
// Constant name with every "#" removed.
std::string ShortName(const std::string& name);
// File, or Path + "_" + File when Path is not empty.
std::string IncludePageName(const IncludeEntry& entry);
// The file-name part of a path (after its last separator).
std::string FileNamePart(const std::string& path);

// What the constant pages and links need to know about the whole constant
// list, gathered once per stage after the list is sorted.
class ConstantFacts {
 public:
  explicit ConstantFacts(const std::vector<ConstantEntry>& constants);
  // The name occurs at least twice (exact comparison, every constant counted).
  bool IsDuplicate(const std::string& name) const;
  // Constants whose short name begins with "PB_" get no entry and no page.
  static bool IsHidden(const ConstantEntry& constant);
  // Short name, plus "_" + FileIndex for a duplicate.
  std::string PageName(const ConstantEntry& constant) const;
  // The first constant of that exact name in the list's order, or nullptr.
  const ConstantEntry* FirstNamed(const std::string& name) const;

 private:
  const std::vector<ConstantEntry>& constants_;
  std::unordered_map<std::string, int> counts_;
  std::unordered_map<std::string, std::size_t> first_;
};

void WriteFunctionsIndex(const PageContext& context, const std::vector<ProcedureEntry>& list);
// The include list must still be in scan order: duplicates name the include
// file at their FileIndex. mainFile names the main source file.
void WriteConstantsIndex(const PageContext& context, const std::vector<ConstantEntry>& list,
                         const ConstantFacts& facts, const std::vector<IncludeEntry>& includes,
                         const std::string& mainFile);
void WriteLinkedListsIndex(const PageContext& context, const std::vector<LinkedListEntry>& list);
void WriteArraysIndex(const PageContext& context, const std::vector<ArrayEntry>& list);
void WriteMacrosIndex(const PageContext& context, const std::vector<MacroEntry>& list);
void WriteEnumerationsIndex(const PageContext& context, const std::vector<EnumerationEntry>& list);
void WriteStructuresIndex(const PageContext& context, const std::vector<StructureEntry>& list);
void WriteIncludeFilesIndex(const PageContext& context, const std::vector<IncludeEntry>& list);
void WriteMainIndex(const PageContext& context);

}  // namespace scrivel
