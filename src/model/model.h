// The documentation model: everything a run knows between reading the
// sources and writing the pages. The run owns one Model; the project file
// reader fills ExportList and ProjectSettings, the scanner fills the include
// list and the seven declaration lists; from then on it is frozen: every
// output reads it as const and keeps what it derives (orders, doc sections,
// page names) beside it.
//
// Thread safety: plain data; a frozen model may be read by any number of
// threads.
//
// Records are plain values: texts are never absent (the empty text instead),
// flags are 0 or 1, numbers are 32-bit. A new record is zero-filled.
//
// Thread safety: a Model holds no locks; several threads may read one at
// once while none changes it. NameLess only reads its arguments; SortByName
// changes the list it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

struct ProjectSettings {
  std::string Filename;  // main source file, as written in the project file
  std::string Name;
  std::string Author;
  friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// RecordsOf of an include entry that the parse has not resolved: its records
// are those of its own position.
inline constexpr std::int32_t kOwnRecords = -2;

struct IncludeEntry {
  std::string Path;  // IncludePath in force when the include line was read
  std::string File;  // the name between the quotes
  // FileIndex of the records of the file this entry names, set by the parse:
  // the position of the entry that read the file (this one or an earlier
  // one naming the same file), -1 when it names the main source file.
  std::int32_t RecordsOf = kOwnRecords;
  friend bool operator==(const IncludeEntry&, const IncludeEntry&) = default;
};

struct CHMSettings {
  std::string CHMCompiler;
  // "Pages = Site": the help file holds the HTML site's pages, a keyword
  // index and a window of its own; otherwise the described pages.
  bool SitePages = false;
  // With SitePages: the Windows language id as written ("" for the default).
  std::string Language;
  friend bool operator==(const CHMSettings&, const CHMSettings&) = default;
};

// ExportTarget::Type of each output.
inline constexpr std::int32_t kExportCHM = 0;
inline constexpr std::int32_t kExportJSON = 1;
inline constexpr std::int32_t kExportHTML = 2;

struct ExportTarget {
  std::int32_t Type = kExportCHM;
  std::string PathOutput;
  std::string FileOutput;
  CHMSettings CHM;
  // kExportHTML: the Markdown file shown on the home page ("" for none).
  std::string Home;
  friend bool operator==(const ExportTarget&, const ExportTarget&) = default;
};

struct StructureEntry {
  std::string Name;
  std::string Doc;
  std::string Fields;     // "|"-joined code parts of member lines
  std::string FieldDocs;  // "|"-joined docs of member lines
  std::int32_t FileIndex = 0;
  std::int32_t Line = 0;  // 1-based line number of the declaration in its file
  friend bool operator==(const StructureEntry&, const StructureEntry&) = default;
};

struct EnumerationEntry {
  std::string Doc;
  std::string Members;
  std::string MemberDocs;
  std::int32_t FileIndex = 0;
  friend bool operator==(const EnumerationEntry&, const EnumerationEntry&) = default;
};

struct MacroEntry {
  std::string Name;
  std::string Doc;
  std::string Code;  // declaration's code part, then CR LF + each later code part
  std::int32_t FileIndex = 0;
  std::int32_t Line = 0;  // 1-based line number of the declaration in its file
  friend bool operator==(const MacroEntry&, const MacroEntry&) = default;
};

struct ArrayEntry {
  std::string Name;  // e.g. "a.l(10)"
  std::string Doc;
  std::uint8_t IsGlobal = 0;
  std::int32_t FileIndex = 0;
  std::int32_t Line = 0;  // 1-based line number of the declaration in its file
  friend bool operator==(const ArrayEntry&, const ArrayEntry&) = default;
};

using LinkedListEntry = ArrayEntry;

struct ConstantEntry {
  std::string Name;  // with its leading "#"
  std::string Value;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int32_t Line = 0;  // 1-based line number in its file
  friend bool operator==(const ConstantEntry&, const ConstantEntry&) = default;
};

struct ProcedureEntry {
  std::uint8_t IsC = 0;
  std::uint8_t IsDLL = 0;
  std::string Declaration;
  std::string Name;
  std::string ReturnType;
  std::string ParameterNames;  // "|"-joined
  std::string ParameterTypes;  // "|"-joined; " " for a parameter without type
  std::string Doc;
  std::string Body;  // CR LF + each code part after the declaration line
  std::int32_t FileIndex = 0;
  std::int32_t Line = 0;  // 1-based line number of the declaration in its file
  friend bool operator==(const ProcedureEntry&, const ProcedureEntry&) = default;
};

// The lists of the model (the message list lives with the loggers), in the
// order the scanner appended them.
struct Model {
  ProjectSettings Settings;
  std::vector<IncludeEntry> IncludeList;
  // The path the parse resolved each include entry's File to, by position
  // (set by the parse), so an output may read the file again.
  std::vector<std::string> IncludePaths;
  std::vector<ExportTarget> ExportList;
  std::vector<StructureEntry> StructureList;
  std::vector<EnumerationEntry> EnumerationList;
  std::vector<MacroEntry> MacroList;
  std::vector<ArrayEntry> ArrayList;
  std::vector<LinkedListEntry> LinkedListList;
  std::vector<ConstantEntry> ConstantList;
  std::vector<ProcedureEntry> ProcedureList;
  friend bool operator==(const Model&, const Model&) = default;
};

// Gives back the lists' unused capacity (the parse leaves up to half of each
// unused), the largest list last, when the others' slack is already free for
// its copy. Called once the parse is done, before the model is frozen.
void ReleaseSlack(Model& model);

// Name order: bytes compared unsigned with ASCII capitals taken as small
// letters; a prefix sorts first. Returns true when a sorts before b.
bool NameLess(std::string_view a, std::string_view b);

// Stable ascending sort of records by one text field in name order.
template <typename Record, typename Key>
void SortByName(std::vector<Record>& records, Key key);

}  // namespace scrivel

#include <algorithm>

namespace scrivel {
template <typename Record, typename Key>
void SortByName(std::vector<Record>& records, Key key) {
  std::stable_sort(records.begin(), records.end(),
                   [&key](const Record& a, const Record& b) { return NameLess(key(a), key(b)); });
}
}  // namespace scrivel
