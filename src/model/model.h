// The documentation model: everything a run knows between reading the
// sources and writing the pages. The run owns one Model; the project file
// reader fills ExportList and ProjectSettings, the scanner fills the include
// list and the seven declaration lists, the export only reads them, sorts
// them and fills each record's Sections.
//
// Records are plain values: texts are never absent (the empty text instead),
// flags are 0 or 1, numbers are 32-bit except line numbers, which count
// past 2^31 lines. A new record is zero-filled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

// Filled from a declaration's Doc text just before its page is written.
struct DocSections {
  std::string Reserved1;
  std::string Reserved2;
  std::string Author;
  std::string Desc;
  std::string Return;
  std::string Link;
  std::string Sample;
};

struct ProjectSettings {
  std::string Filename;  // main source file, as written in the project file
  std::string Name;
  std::string Author;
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
};

struct CHMSettings {
  std::string CHMCompiler;
};

struct ExportTarget {
  std::int32_t Type = 0;  // 0: the CHM export, the only kind
  std::string PathOutput;
  std::string FileOutput;
  CHMSettings CHM;
};

struct StructureEntry {
  std::string Name;
  std::string Doc;
  std::string Fields;     // "|"-joined code parts of member lines
  std::string FieldDocs;  // "|"-joined docs of member lines
  DocSections Sections;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
};

struct EnumerationEntry {
  std::string Doc;
  std::string Members;
  std::string MemberDocs;
  DocSections Sections;
  std::int32_t FileIndex = 0;
};

struct MacroEntry {
  std::string Name;
  std::string Doc;
  std::string Code;  // declaration's code part, then CR LF + each later code part
  DocSections Sections;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
};

struct ArrayEntry {
  std::string Name;  // e.g. "a.l(10)"
  std::string Doc;
  std::uint8_t IsGlobal = 0;
  DocSections Sections;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
};

using LinkedListEntry = ArrayEntry;

struct ConstantEntry {
  std::string Name;  // with its leading "#"
  std::string Value;
  std::string Doc;
  DocSections Sections;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number in its file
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
  DocSections Sections;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
};

// The lists of the model (the message list lives with the loggers). The
// scanner appends; only the export reorders, through SortByName.
struct Model {
  ProjectSettings Settings;
  std::vector<IncludeEntry> IncludeList;
  std::vector<ExportTarget> ExportList;
  std::vector<StructureEntry> StructureList;
  std::vector<EnumerationEntry> EnumerationList;
  std::vector<MacroEntry> MacroList;
  std::vector<ArrayEntry> ArrayList;
  std::vector<LinkedListEntry> LinkedListList;
  std::vector<ConstantEntry> ConstantList;
  std::vector<ProcedureEntry> ProcedureList;
};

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
