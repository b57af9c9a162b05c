// The documentation model: everything a run knows between reading the
// sources and writing the pages. The run owns one Model; the project file
// reader fills ExportList and ProjectSettings, the scanner fills the include
// list and the seven declaration lists, the declaration reader (declarations.h)
// adds what each declaration says as written, the modules and the kinds the
// scanner does not know; from then on it is frozen: every
// output reads it as const and keeps what it derives (orders, page names)
// beside it.
//
// Records are plain values: texts are never absent (the empty text instead),
// flags are 0 or 1, numbers are 32-bit except line numbers, which count
// past 2^31 lines. A new record is zero-filled (but for
// DeclareEntry::Procedure and ProcedureEntry::NameAt, -1).
//
// Thread safety: a Model holds no locks; several threads may read one at
// once while none changes it. NameLess only reads its arguments.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/compact_text.h"
#include "model/record_list.h"
#include "model/shared_text.h"

namespace scrivel {

struct ProjectSettings {
  std::string Filename;  // main source file, as written in the project file
  std::string Name;
  std::string Author;
  // Shown in the site's footer as written; "" when not given.
  std::string Version;
  friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// RecordsOf of an include entry that the parse has not resolved: its records
// are those of its own position.
inline constexpr std::int32_t kOwnRecords = -2;

struct IncludeEntry {
  std::string Path;  // IncludePath in force when the include line was read
  std::string File;  // the name its line gives (the strings, joined)
  // FileIndex of the records of the file this entry names, set by the parse:
  // the position of the entry that read the file (this one or an earlier
  // one naming the same file), -1 when it names the main source file.
  std::int32_t RecordsOf = kOwnRecords;
  // 1 when Path + File is named from the directory of the file that holds
  // the line (#PB_Compiler_FilePath, #PB_Compiler_File) and from nowhere else.
  std::uint8_t FromHoldingFile = 0;
  std::int64_t Line = 0;  // of the include line in its file
  // The file index of the file that holds the include line (-1 the main
  // source file), set by the parse.
  std::int32_t InFile = -1;
  friend bool operator==(const IncludeEntry&, const IncludeEntry&) = default;
};

// An include line whose name the run cannot know (a constant such as
// #PB_Compiler_Home, a call): no file is read for it.
struct UnfollowedInclude {
  std::int32_t FileIndex = 0;  // of the file that holds the line
  std::int64_t Line = 0;
  std::string Statement;  // the keyword and what follows it, as written
  friend bool operator==(const UnfollowedInclude&, const UnfollowedInclude&) = default;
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
// [PROJECT] SARIF: the diagnostics as a SARIF file.
inline constexpr std::int32_t kExportSARIF = 3;

// [PROJECT] Warnings and Strict: which diagnostics the run prints, and
// whether a printed one fails it.
struct DiagnosticSettings {
  bool print = false;         // the Warnings key is given
  std::uint32_t printed = 0;  // of the names, one bit each (export/diagnostics.h)
  bool strict = false;
  friend bool operator==(const DiagnosticSettings&, const DiagnosticSettings&) = default;
};

// Where a target writes, worked out once as the project file is read, so
// that no output splits or joins its paths again.
struct OutputPlace {
  // The directory that holds the output and must exist: the path as written
  // up to and with its last separator, "" for the current directory.
  std::string directory;
  // CHM only: what the project file's PathOutput holds after its last
  // separator, put before every name the target writes, as that text is
  // used as given ("docs/manual-" writes docs/manual-HTML/); "" when it ends
  // with a separator, as it is meant to.
  std::string prefix;
  // The output's name in directory: the CHM help file (FileOutput), the
  // JSON document's file, the site's folder (made when missing; "" when
  // directory is the site's own, as for "/").
  std::string name;

  // What every name the target writes is appended to: the CHM target's
  // output directory.
  std::string Base() const { return directory + prefix; }
  // The output's whole path, as the run's "> Export" line shows it.
  std::string Path() const { return directory + prefix + name; }
  friend bool operator==(const OutputPlace&, const OutputPlace&) = default;
};

struct ExportTarget {
  std::int32_t Type = kExportCHM;
  // From PathOutput and FileOutput (CHM), FileOutput (JSON), PathOutput
  // (the site).
  OutputPlace Output;
  CHMSettings CHM;
  // kExportHTML: the Markdown file shown on the home page ("" for none).
  std::string Home;
  // kExportHTML: [EXPORT_HTML] SourceURL, an http or https address with
  // "{path}" and "{line}" in it, linked beside every "Defined in" ("" for none).
  std::string SourceURL;
  // kExportJSON: [EXPORT_JSON] Indent, the blanks a level (0 to 8); -1, the
  // default, for no whitespace at all.
  std::int32_t JsonIndent = -1;
  friend bool operator==(const ExportTarget&, const ExportTarget&) = default;
};

// What the declaration reader adds to the records of every kind. Comments are
// kept as written without their ";" and one blank after it; texts written
// over several lines keep their line ends as LF.
struct ParameterAsWritten {
  std::string Name;  // with "*", "$" and a "List "/"Array "/"Map " before it, as written
  // After the ".", brackets kept ("Point()"); "()" for a List, Array or Map
  // parameter of no type.
  std::string Type;
  std::string Default;  // after the "=", as written; "" for none
  std::string Comment;  // the end-of-line comment of its line, when the list spans lines
  friend bool operator==(const ParameterAsWritten&, const ParameterAsWritten&) = default;
};

// A member of a structure ("x.l", Type "l") or an enumeration ("#A", Value "5").
struct MemberAsWritten {
  std::string Name;
  std::string Type;
  std::string Value;    // an enumeration member's value after "=", as written
  std::string Text;     // the member's statement as written
  std::string Comment;  // the end-of-line comment of its line
  std::int64_t Line = 0;
  friend bool operator==(const MemberAsWritten&, const MemberAsWritten&) = default;
};

// An interface method or a function of an Import block.
struct MethodAsWritten {
  std::string Name;
  std::string ReturnType;
  std::string Text;
  std::string Comment;  // the end-of-line comment of its (last) line
  std::vector<ParameterAsWritten> Parameters;
  std::int64_t Line = 0;
  friend bool operator==(const MethodAsWritten&, const MethodAsWritten&) = default;
};

struct AsWritten {
  std::string Module;         // the DeclareModule or Module block it stands in; "" at top level
  std::uint8_t IsPublic = 0;  // top level, a DeclareModule block, or a procedure its Declare names
  std::int64_t LastLine = 0;  // the line that ends it (its closing line for blocks)
  std::string Text;           // the declaration statement as written, over continued lines
  // Procedures and macros: the lines after the declaration line up to the
  // closing one, indentation and comments intact, joined by LF.
  std::string Body;
  // The comment lines above it, else those opening its body, and the
  // end-of-line comment of a one-line declaration: held once for all the
  // records of one statement or line.
  SharedText Comment;
  SharedText LineComment;
  // The comment block above a run of one-line declarations (consecutive
  // lines, or the items of one statement) when it stands over more than
  // one: the group's comment, held by every record of the run.
  SharedText GroupComment;
  // 1 when a record made later from the same statement (Comment, the doc of
  // a variable) or line (LineComment) holds the same text: the JSON
  // document gives it to that last record only.
  std::uint8_t RepeatsComment = 0;
  std::uint8_t RepeatsLineComment = 0;
  std::uint8_t RepeatsDoc = 0;
  std::vector<ParameterAsWritten> Parameters;  // procedures, macros, prototypes, declares
  std::vector<MemberAsWritten> Members;        // structures and enumerations
  // The procedure whose body declares it ("" elsewhere): PureBasic makes a
  // constant, structure, enumeration or Global there as global as any.
  std::string InProcedure;
  // 1 inside a CompilerIf or CompilerSelect block: a name declared again in
  // another branch is PureBasic's way of choosing, no repeat.
  std::uint8_t InCompilerBlock = 0;
  // 1 for a record of a scanner's kind that the reader made and the scanner
  // does not (a declaration in a procedure body, the second Dim of one
  // statement): only the new outputs show it. Such records follow every
  // record of the scanner in their list, so the described positions stay.
  std::uint8_t NotScanned = 0;
  friend bool operator==(const AsWritten&, const AsWritten&) = default;
};

// What the declaration reader kept of a record, held apart from it: a run
// whose outputs read none of it (the reader does not run then) pays one
// pointer a record. Reads of an empty box give an empty AsWritten; copies
// are deep, and two boxes are equal when what they hold is.
class WrittenBox {
 public:
  WrittenBox() = default;
  WrittenBox(const WrittenBox& other)
      : held_(other.held_ ? std::make_unique<AsWritten>(*other.held_) : nullptr) {}
  WrittenBox& operator=(const WrittenBox& other) {
    if (this != &other) held_ = other.held_ ? std::make_unique<AsWritten>(*other.held_) : nullptr;
    return *this;
  }
  WrittenBox(WrittenBox&&) noexcept = default;
  WrittenBox& operator=(WrittenBox&&) noexcept = default;

  const AsWritten& operator*() const { return held_ ? *held_ : Empty(); }
  const AsWritten* operator->() const { return &**this; }
  operator const AsWritten&() const { return **this; }  // NOLINT: reads as the record it holds
  // The record to fill, made on first use.
  AsWritten& Edit() {
    if (!held_) held_ = std::make_unique<AsWritten>();
    return *held_;
  }
  void Reset() { held_.reset(); }
  friend bool operator==(const WrittenBox& a, const WrittenBox& b) { return *a == *b; }

 private:
  static const AsWritten& Empty() {
    static const AsWritten empty;
    return empty;
  }
  std::unique_ptr<AsWritten> held_;
};

struct StructureEntry {
  std::string Name;
  std::string Doc;
  std::string Fields;     // "|"-joined code parts of member lines
  std::string FieldDocs;  // "|"-joined docs of member lines
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
  WrittenBox Written;
  friend bool operator==(const StructureEntry&, const StructureEntry&) = default;
};

struct EnumerationEntry {
  std::string Doc;
  std::string Members;
  std::string MemberDocs;
  std::int32_t FileIndex = 0;
  std::string Name;       // "Enumeration Name": the name it is given, or ""
  std::int64_t Line = 0;  // set by the declaration reader
  WrittenBox Written;
  friend bool operator==(const EnumerationEntry&, const EnumerationEntry&) = default;
};

struct MacroEntry {
  std::string Name;
  std::string Doc;
  std::string Code;  // declaration's code part, then CR LF + each later code part
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
  WrittenBox Written;
  friend bool operator==(const MacroEntry&, const MacroEntry&) = default;
};

struct ArrayEntry {
  std::string Name;  // e.g. "a.l(10)"
  std::string Doc;
  std::uint8_t IsGlobal = 0;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
  WrittenBox Written;
  friend bool operator==(const ArrayEntry&, const ArrayEntry&) = default;
};

using LinkedListEntry = ArrayEntry;

struct ConstantEntry {
  std::string Name;  // with its leading "#"
  std::string Value;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;  // 1-based line number in its file
  WrittenBox Written;
  friend bool operator==(const ConstantEntry&, const ConstantEntry&) = default;
};

// The most numerous record: its texts are CompactTexts (8 bytes each, short
// ones held in place), so a record of a two-line procedure takes 88 bytes
// and, at most, one small block.
struct ProcedureEntry {
  // The declaration's text after its keyword (".l Twice(a.l)"); read it
  // with DeclarationOf. When NameAt is 0 or more, Name is cut out of it and
  // stands at NameAt, so a long name is held once; -1: it is whole.
  CompactText Declaration;
  std::int64_t NameAt = -1;
  CompactText Name;
  CompactText ReturnType;
  CompactText ParameterNames;  // "|"-joined
  CompactText ParameterTypes;  // "|"-joined; " " for a parameter without type
  CompactText Doc;
  CompactText Body;  // CR LF + each code part after the declaration line
  std::int32_t FileIndex = 0;
  std::uint8_t IsC = 0;
  std::uint8_t IsDLL = 0;
  std::int64_t Line = 0;  // 1-based line number of the declaration in its file
  WrittenBox Written;
  friend bool operator==(const ProcedureEntry&, const ProcedureEntry&) = default;
};

// The kinds the described scanner does not know, read by the declaration
// reader. Line is the 1-based line of the declaration in its file.
struct PrototypeEntry {  // Prototype, PrototypeC
  std::string Name;
  std::uint8_t IsC = 0;
  std::string ReturnType;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  WrittenBox Written;  // Parameters hold its parameters
  friend bool operator==(const PrototypeEntry&, const PrototypeEntry&) = default;
};

struct InterfaceEntry {
  std::string Name;
  std::string Extends;  // "" for none
  std::vector<MethodAsWritten> Methods;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  WrittenBox Written;
  friend bool operator==(const InterfaceEntry&, const InterfaceEntry&) = default;
};

// One variable of a Global, Define or Threaded statement outside procedures.
struct VariableEntry {
  std::string Name;     // with "*" or "$" as written
  std::string Type;     // "" when none is given (Define.l's type counts)
  std::string Value;    // after "=", as written
  std::string Keyword;  // "Global", "Define" or "Threaded" as written
  SharedText Doc;       // held once for the variables of one statement
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  WrittenBox Written;
  friend bool operator==(const VariableEntry&, const VariableEntry&) = default;
};

// NewMap, as linked lists are: Name as declared ("m.s()"), IsGlobal.
using MapEntry = ArrayEntry;

// An Import or ImportC block.
struct ImportEntry {
  std::string Name;     // the library's file name, without the folders before it
  std::string Library;  // the library as written between its quotes
  std::uint8_t IsC = 0;
  std::vector<MethodAsWritten> Functions;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  WrittenBox Written;
  friend bool operator==(const ImportEntry&, const ImportEntry&) = default;
};

// Declare, DeclareC, DeclareDLL, DeclareCDLL.
struct DeclareEntry {
  std::string Name;
  std::uint8_t IsC = 0;
  std::uint8_t IsDLL = 0;
  std::string ReturnType;
  // The position in ProcedureList of the procedure it declares (same module,
  // name with ASCII case ignored, the first such), -1 when there is none.
  std::int32_t Procedure = -1;
  std::string Doc;
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  WrittenBox Written;  // Parameters hold its parameters
  friend bool operator==(const DeclareEntry&, const DeclareEntry&) = default;
};

// One per module name (ASCII case ignored): its DeclareModule and its Module
// block. Lines are 0 for a block not met; LastLine is the file's last line
// for a block that is never closed.
struct ModuleEntry {
  std::string Name;
  std::string Doc;
  std::string Comment;
  // The comment block that opens the file declaring it, before its first
  // statement; "" for none.
  std::string FileComment;
  std::int32_t FileIndex = 0;  // of the DeclareModule block, else the Module block
  std::int64_t Line = 0;       // DeclareModule
  std::int64_t LastLine = 0;   // EndDeclareModule
  std::int32_t ModuleFileIndex = 0;
  std::int64_t ModuleLine = 0;      // Module
  std::int64_t ModuleLastLine = 0;  // EndModule
  friend bool operator==(const ModuleEntry&, const ModuleEntry&) = default;
};

// A UseModule or UnuseModule statement.
struct UseModuleEntry {
  std::string Name;  // the module it names
  std::uint8_t IsUnuse = 0;
  std::string Module;  // the module block it stands in
  std::int32_t FileIndex = 0;
  std::int64_t Line = 0;
  std::string InProcedure;  // the procedure whose body holds it, "" elsewhere
  friend bool operator==(const UseModuleEntry&, const UseModuleEntry&) = default;
};

// The lists of the model (the message list lives with the loggers), in the
// order the scanner appended them. Records are kept in RecordLists, include
// entries (one an include line) in a vector.
struct Model {
  ProjectSettings Settings;
  std::vector<IncludeEntry> IncludeList;
  // The path the parse resolved each include entry's File to, by position
  // (set by the parse), so an output may read the file again.
  std::vector<std::string> IncludePaths;
  // By position as IncludePaths: 1 where the parse read the file of an
  // entry that names it first, 0 where it could not open it (or the entry
  // names a file read before).
  std::vector<std::uint8_t> IncludeRead;
  std::vector<UnfollowedInclude> UnfollowedIncludes;  // in the order met
  std::vector<ExportTarget> ExportList;
  DiagnosticSettings Diagnostics;
  RecordList<StructureEntry> StructureList;
  RecordList<EnumerationEntry> EnumerationList;
  RecordList<MacroEntry> MacroList;
  RecordList<ArrayEntry> ArrayList;
  RecordList<LinkedListEntry> LinkedListList;
  RecordList<ConstantEntry> ConstantList;
  RecordList<ProcedureEntry> ProcedureList;
  // The declaration reader's lists.
  RecordList<ModuleEntry> ModuleList;
  RecordList<UseModuleEntry> UseModuleList;
  RecordList<PrototypeEntry> PrototypeList;
  RecordList<InterfaceEntry> InterfaceList;
  RecordList<VariableEntry> VariableList;
  RecordList<MapEntry> MapList;
  RecordList<ImportEntry> ImportList;
  RecordList<DeclareEntry> DeclareList;
  friend bool operator==(const Model&, const Model&) = default;
};

// Gives back the lists' unused capacity (the last chunk of each record list,
// up to half of the include list) and the room of the procedures' texts.
// Called once the parse is done, before the model is frozen.
void ReleaseSlack(Model& model);

// The whole declaration text of a procedure, its name put back in.
inline std::string DeclarationOf(const ProcedureEntry& entry) {
  if (entry.NameAt < 0) return entry.Declaration.str();
  const std::string_view around = entry.Declaration;
  const auto at = std::min(static_cast<std::size_t>(entry.NameAt), around.size());
  std::string whole;
  whole.reserve(around.size() + entry.Name.size());
  whole += around.substr(0, at);
  whole += entry.Name;
  whole += around.substr(at);
  return whole;
}

// Name order: bytes compared unsigned with ASCII capitals taken as small
// letters; a prefix sorts first. Returns true when a sorts before b.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace scrivel
