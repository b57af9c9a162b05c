#include "source/declarations.h"

#include <deque>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

// Holds LF because the lines of a continued statement are joined by LF, which counts as a blank
// between its words.
constexpr std::string_view kBlanks = " \t\n\r";

using syntax::IsNameStart;
using syntax::IsWordChar;
using syntax::Part;
using syntax::Words;

std::string_view Trim(std::string_view text) { return TrimBytes(text, kBlanks); }

// A variable's name: "*" or not, a letter, letters and digits, "$" or not.
bool IsVariableName(std::string_view name) {
  if (name.starts_with('*')) name.remove_prefix(1);
  if (name.ends_with('$')) name.remove_suffix(1);
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (const char c : name) {
    if (!IsWordChar(c)) return false;
  }
  return true;
}

bool Is(std::string_view word, std::string_view keyword) {
  return EqualsIgnoringAsciiCase(word, keyword);
}

// A comment's text as written, without its ";" and one blank after it.
std::string_view CommentText(std::string_view comment) {
  // The comment must begin with its ";", since removing a prefix from an empty view is undefined.
  // One blank goes and deeper indentation stays: ";   x" gives "  x".
  comment.remove_prefix(1);
  if (!comment.empty() && (comment[0] == ' ' || comment[0] == '\t')) comment.remove_prefix(1);
  return comment;
}

bool IsDoc(std::string_view comment) { return comment.starts_with(";@"); }

// "; =====", ";", ";----": no letter or digit.
bool IsSeparator(std::string_view comment) {
  for (const char c : comment) {
    if (IsWordChar(c)) return false;
  }
  return true;
}

// ";", "; ": a comment line with nothing on it, between the paragraphs of
// a comment.
bool IsBlankComment(std::string_view comment) {
  return comment.find_first_not_of(" \t\r", 1) == std::string_view::npos;
}

// ";- Section": the editor's section marker.
bool IsSectionMarker(std::string_view comment) { return comment.starts_with(";-"); }

// Whether code begins with a keyword that opens or closes a block. Such a
// line continues no line before it: the compiler would reject the pair, and
// read as one statement it would hide a block and read its body as top
// level.
bool OpensOrClosesBlock(std::string_view code) {
  Words words(code);
  std::string_view word = words.Word();
  if (word.size() < 5 || word.size() > 17) return false;
  if (EqualsIgnoringAsciiCase(word.substr(0, 3), "end")) word.remove_prefix(3);
  for (const std::string_view keyword :
       {"procedure", "procedurec", "proceduredll", "procedurecdll", "macro", "structure",
        "interface", "enumeration", "enumerationbinary", "import", "importc", "declaremodule",
        "module"}) {
    if (Is(word, keyword)) return true;
  }
  return false;
}

// CompilerIf, CompilerElse, CompilerEndIf and the other compiler
// directives: lines of no block's own, whatever block they stand in.
bool IsCompilerDirective(std::string_view keyword) {
  return keyword.size() > 8 && EqualsIgnoringAsciiCase(keyword.substr(0, 8), "compiler");
}

// The file name of a library path, without the folders before it.
std::string_view LibraryFileName(std::string_view library) {
  const std::size_t slash = library.find_last_of("/\\");
  return slash == std::string_view::npos ? library : library.substr(slash + 1);
}

// A buffer that grew past a megabyte is given back once used.
void ReleaseIfHuge(std::string& buffer) {
  // clear alone would keep the memory, so one huge line would go on costing it for the rest of the
  // file.
  if (buffer.capacity() > (std::size_t{1} << 20)) {
    buffer.clear();
    buffer.shrink_to_fit();
  }
}

// One parameter or member: Name up to its ".", "(", "[" or "=", Type after
// the ".", Default after the "=".
ParameterAsWritten ReadItem(std::string_view item) {
  ParameterAsWritten result;
  item = Trim(item);
  const std::size_t equals = syntax::DefaultAt(item);
  std::string_view head = item;
  if (equals != std::string_view::npos) {
    result.Default = Trim(item.substr(equals + 1));
    head = Trim(item.substr(0, equals));
  }
  const std::size_t end = head.find_first_of(".([");
  result.Name = Trim(head.substr(0, end));
  if (end != std::string_view::npos) {
    result.Type = Trim(head[end] == '.' ? head.substr(end + 1) : head.substr(end));
  }
  return result;
}

// The sizes of the scanner's lists before a file is scanned: the records
// after them are that file's.
struct ListSizes {
  std::size_t structures = 0, enumerations = 0, macros = 0, arrays = 0, linkedLists = 0,
              constants = 0, procedures = 0, includes = 0;
  static ListSizes Of(const Model& model) {
    ListSizes sizes;
    sizes.structures = model.StructureList.size();
    sizes.enumerations = model.EnumerationList.size();
    sizes.macros = model.MacroList.size();
    sizes.arrays = model.ArrayList.size();
    sizes.linkedLists = model.LinkedListList.size();
    sizes.constants = model.ConstantList.size();
    sizes.procedures = model.ProcedureList.size();
    sizes.includes = model.IncludeList.size();
    return sizes;
  }
};

// The open block has no record to fill.
constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);

// Names the one block that is open; blocks are not nested, so a single value and an index are
// enough.
enum class Open : std::uint8_t {
  kNone,
  kProcedure,
  kMacro,
  kStructure,
  kEnumeration,
  kInterface,
  kImport,
};

// Each scanner kind's records of the file, in line order, matched by the
// line the scanner read when it appended them and by their order on it.
template <typename Entry>
struct Cursor {
  RecordList<Entry>* list = nullptr;
  std::size_t next = 0;
  std::size_t first = 0;  // the file's first record
  // For a kind whose records keep no line (enumerations): the line of each.
  const std::vector<std::int64_t>* appendedOn = nullptr;

  std::size_t Known() const { return appendedOn ? first + appendedOn->size() : list->size(); }
  std::int64_t LineOf(std::size_t i) const {
    return appendedOn ? (*appendedOn)[i - first] : (*list)[i].Line;
  }
  // The next record appended on line, or nullptr. Records of earlier lines
  // that no statement took are passed over.
  Entry* At(std::int64_t line) {
    while (next < Known() && LineOf(next) < line) ++next;
    if (next < Known() && LineOf(next) == line) return &(*list)[next++];
    return nullptr;
  }
};

// The module block each line of a file stands in, as the file is read, and
// the lines where the blocks begin and end.
class ModuleScope {
 public:
  explicit ModuleScope(Model& model) : model_(model) { spans_.push_back({0, std::string(), true}); }

  // The file is read from an include line inside a module block: its
  // records stand in that block, which the file does not end.
  void StartInside(std::size_t entry, bool declareBlock) {
    Enter(entry, declareBlock, 0);
    inherited_ = true;
  }

  // A DeclareModule or Module block opens at line; one still open ends on
  // the line before.
  void Open(std::size_t entry, bool declareBlock, std::int64_t line) {
    Close(line - 1);
    Enter(entry, declareBlock, line);
  }

  // The open block ends at last: an End line, the next block, the end of
  // the file. A block begun in the including file ends there, not here.
  void Close(std::int64_t last) {
    if (!inside_) return;
    if (!inherited_) {
      ModuleEntry& module = model_.ModuleList[entry_];
      (declareBlock_ ? module.LastLine : module.ModuleLastLine) = last;
    }
    inherited_ = inside_ = declareBlock_ = false;
    name_.clear();
    spans_.push_back({last + 1, std::string(), true});
  }

  bool inside() const { return inside_; }
  bool declareBlock() const { return declareBlock_; }
  std::size_t entry() const { return entry_; }
  const std::string& name() const { return name_; }
  // Outside modules and in DeclareModule blocks.
  bool isPublic() const { return !inside_ || declareBlock_; }

  struct Span {
    std::int64_t line;  // the first line
    std::string module;
    bool isPublic;
  };
  // The span that holds line. Asked in ascending lines, span (0 at first)
  // keeps the place, so a pass over a list costs one pass over the spans.
  const Span& At(std::int64_t line, std::size_t& span) const {
    if (spans_[span].line > line) span = 0;
    while (span + 1 < spans_.size() && spans_[span + 1].line <= line) ++span;
    return spans_[span];
  }

 private:
  void Enter(std::size_t entry, bool declareBlock, std::int64_t line) {
    entry_ = entry;
    // Records name the module as its first block wrote it.
    name_ = model_.ModuleList[entry].Name;
    inside_ = true;
    declareBlock_ = declareBlock;
    spans_.push_back({line, name_, declareBlock});
  }

  Model& model_;
  std::string name_;
  bool inside_ = false;
  bool declareBlock_ = false;
  bool inherited_ = false;  // the block began in the including file
  std::size_t entry_ = 0;
  std::vector<Span> spans_;
};

}  // namespace

class FileRead {
 public:
  FileRead(DeclarationReader& reader, Model& model, std::int32_t fileIndex, const ListSizes& before)
      : reader_(reader), model_(model), fileIndex_(fileIndex), before_(before), modules_(model) {
    structures_ = {&model.StructureList, before.structures, before.structures};
    enumerations_ = {&model.EnumerationList, before.enumerations, before.enumerations,
                     &enumerationLines_};
    macros_ = {&model.MacroList, before.macros, before.macros};
    arrays_ = {&model.ArrayList, before.arrays, before.arrays};
    linkedLists_ = {&model.LinkedListList, before.linkedLists, before.linkedLists};
    constants_ = {&model.ConstantList, before.constants, before.constants};
    procedures_ = {&model.ProcedureList, before.procedures, before.procedures};
  }

  // The file is read from an include line inside a module block: its
  // records stand in that block, which the file does not end.
  void StartInside(std::size_t entry, bool declareBlock) {
    modules_.StartInside(entry, declareBlock);
  }

  void Physical(std::string_view line) {
    ++lineNumber_;
    // The scanner has taken this line: the enumerations it appended since
    // the last one are this line's.
    const std::size_t enumerations = model_.EnumerationList.size() - before_.enumerations;
    enumerationLines_.resize(enumerations, lineNumber_);
    // UTF-8's byte-order mark, which the line reader keeps.
    if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::size_t semicolon = syntax::CodeEnd(line);
    // Right-trimmed only: a continued line keeps its indentation.
    std::string_view code = line.substr(0, semicolon);
    while (!code.empty() &&
           std::string_view(" \t\r\f\v\0", 6).find(code.back()) != std::string_view::npos) {
      code.remove_suffix(1);
    }
    if (TrimBytes(code, " \t").empty()) code = {};
    const std::string_view comment = line.substr(semicolon);
    if (code.empty()) {
      NoCodeLine(line, comment);
      return;
    }
    if (!logical_.empty() && OpensOrClosesBlock(code)) Logical();
    CodeLine(line, code, comment);
    if (syntax::ContinuesOnNextLine(code)) return;
    Logical();
  }

  void End() {
    if (!logical_.empty()) Logical();
    const std::int64_t last = lineNumber_;
    while (open_ != Open::kNone) Close(last);
    modules_.Close(last);
    AssignModules();
  }

 private:
  // ----- physical lines without code

  void NoCodeLine(std::string_view line, std::string_view comment) {
    if (!logical_.empty()) {
      if (keepRaw_) {
        raw_ += '\n';
        raw_ += line;
      }
      return;
    }
    AppendBody(line);
    if (comment.empty()) {
      BlankLine();
    } else {
      CommentLine(comment);
    }
  }

  void AppendBody(std::string_view line) {
    if (AsWritten* w = BodyTarget()) {
      if (bodyStarted_) w->Body += '\n';
      w->Body.append(line);
      bodyStarted_ = true;
    }
  }

  void BlankLine() {
    if (headerOpen_ && headerStarted_) EndHeader();
    commentBlock_.clear();
    paragraphBreak_ = false;
    EndRun();
    if (openingComment_ && openingTaken_) openingComment_ = false;
  }

  void EndHeader() {
    headerOpen_ = false;
    fileComment_ = commentBlock_;
  }

  // Appends a comment line's text to a comment being gathered, with the
  // blank line a ";" line left before it.
  void AppendComment(std::string& to, bool continues, std::string_view comment) {
    if (continues) to += paragraphBreak_ ? "\n\n" : "\n";
    paragraphBreak_ = false;
    to.append(CommentText(comment));
  }

  void CommentLine(std::string_view comment) {
    EndRun();
    headerStarted_ = true;
    if (IsDoc(comment)) {
      if (open_ == Open::kNone) {
        if (!pendingDoc_.empty()) pendingDoc_.append(platform::kLineEnd);
        pendingDoc_.push_back('@');
        pendingDoc_.append(comment.substr(2));
      }
      return;
    }
    if (IsSectionMarker(comment) && !IsSeparator(comment)) {
      commentBlock_.clear();
      if (openingComment_) openingComment_ = false;
      return;
    }
    // Rules and box borders stay: what is documentation is the exports' to tell.
    if (IsBlankComment(comment)) {
      const bool gathering = openingComment_ ? openingTaken_ : !commentBlock_.empty();
      if (gathering) paragraphBreak_ = true;
      return;
    }
    if (openingComment_) {
      if (AsWritten* w = Target()) {
        AppendComment(w->Comment.Edit(), openingTaken_, comment);
        openingTaken_ = true;
      }
      return;
    }
    AppendComment(commentBlock_, !commentBlock_.empty(), comment);
  }

  // ----- logical lines

  // A physical line with code joins the logical line, or begins one.
  void CodeLine(std::string_view line, std::string_view code, std::string_view comment) {
    if (logical_.empty()) {
      logicalLine_ = lineNumber_;
      // The lines as written are kept only for a body they belong to.
      keepRaw_ = bodyOpen_;
      if (keepRaw_) raw_.assign(line);
      lineComments_.clear();
      lineDocs_.clear();
    } else {
      logical_ += '\n';
      if (keepRaw_) {
        raw_ += '\n';
        raw_ += line;
      }
    }
    // The indentation of the first line is not part of the statement.
    logical_ += logical_.empty() ? TrimBytes(code, " \t") : code;
    lineComments_.emplace_back(comment.empty() || IsDoc(comment) ? std::string_view()
                                                                 : CommentText(comment));
    lineDocs_.emplace_back(IsDoc(comment) ? comment.substr(2) : std::string_view());
  }

  void Logical() {
    if (headerOpen_) EndHeader();
    openingComment_ = false;
    paragraphBreak_ = false;
    const bool inBlock = open_ != Open::kNone;
    lineRecords_.clear();
    blockOpened_ = false;
    shares_.Begin(lineComments_.size());
    // Procedures and macros are records of the scanner's lists, which the
    // reader never appends to: the pointer stays good.
    AsWritten* body = BodyTarget();
    syntax::SplitStatements(logical_, statements_);
    std::size_t newlines = 0;
    std::size_t counted = 0;
    bool closedFirst = false;
    bool first = true;
    for (const Part& part : statements_) {
      const std::size_t lead = part.text.find_first_not_of(kBlanks);
      if (lead == std::string_view::npos) continue;
      for (; counted < part.offset + lead; ++counted) {
        if (logical_[counted] == '\n') ++newlines;
      }
      firstOfLine_ = newlines;
      const Open was = open_;
      Statement(Trim(part.text), logicalLine_ + static_cast<std::int64_t>(newlines));
      if (first && was != Open::kNone && open_ == Open::kNone) closedFirst = true;
      first = false;
    }
    if (body != nullptr && !closedFirst) {
      if (bodyStarted_) body->Body += '\n';
      body->Body += raw_;
      bodyStarted_ = true;
    }
    Run(inBlock || blockOpened_);
    logical_.clear();
    raw_.clear();
    commentBlock_.clear();
    pendingDoc_.clear();
    shares_.Begin(0);
    ReleaseIfHuge(logical_);
    ReleaseIfHuge(raw_);
    ReleaseIfHuge(commentBlock_);
  }

  // The one-line declarations of consecutive code lines share the comment
  // block above the first: a heading over a list of constants, say. It is
  // their group's comment once the run holds more than one record.
  void Run(bool blocks) {
    if (lineRecords_.empty() || blocks) {
      EndRun();
      return;
    }
    if (!shares_.block.empty()) {
      run_.block = shares_.block;
      run_.first = lineRecords_;
      run_.grouped = false;
      if (lineRecords_.size() > 1) MarkGroup();
      return;
    }
    if (run_.block.empty()) return;
    for (AsWritten* w : lineRecords_) w->GroupComment = run_.block;
    if (!run_.grouped) MarkGroup();
  }

  void MarkGroup() {
    for (AsWritten* w : run_.first) w->GroupComment = run_.block;
    run_.first.clear();
    run_.grouped = true;
  }

  void EndRun() {
    run_.block = SharedText();
    run_.first.clear();
  }

  std::string_view CommentOf(std::size_t physical) const {
    return physical < lineComments_.size() ? lineComments_[physical] : std::string_view();
  }

  std::int64_t LastLineOf(std::string_view text, std::int64_t line) const {
    std::int64_t last = line;
    for (const char c : text) {
      if (c == '\n') ++last;
    }
    return last;
  }

  void Statement(std::string_view text, std::int64_t line) {
    Words words(text);
    const std::string_view keyword = words.Word();
    if (IsCompilerDirective(keyword)) {
      if (Is(keyword, "compilerif") || Is(keyword, "compilerselect")) ++compilerDepth_;
      if ((Is(keyword, "compilerendif") || Is(keyword, "compilerendselect")) && compilerDepth_ > 0)
        --compilerDepth_;
    }
    if (open_ != Open::kNone) {
      InBlock(keyword, words, text, line);
      return;
    }
    if (keyword.empty()) {
      if (text.starts_with('#')) Constant(text, line);
      return;
    }
    Outside(keyword, words, text, line);
  }

  // A statement by its first word.
  struct KeywordStatement {
    std::string_view keyword;
    Words& words;  // after the keyword
    std::string_view text;
    std::int64_t line;
  };

  // A statement of the open block: its closing keyword, or what it holds.
  void InBlock(std::string_view keyword, Words& words, std::string_view text, std::int64_t line) {
    if (IsCompilerDirective(keyword)) return;
    // A block a procedure's body opened, never closed before the body ends:
    // it ends on the line before, and what this line said before the
    // EndProcedure is the body's, not the block's.
    if (outer_.active && Is(keyword, "endprocedure")) {
      if (AsWritten* w = Target()) {
        std::erase_if(w->Members, [line](const MemberAsWritten& m) { return m.Line >= line; });
      }
      Close(std::max(line - 1, nestedLine_));
    }
    switch (open_) {
      case Open::kProcedure:
        if (Is(keyword, "endprocedure")) {
          Close(line);
        } else {
          BodyStatement(keyword, words, text, line);
        }
        return;
      case Open::kMacro:
        if (Is(keyword, "endmacro")) Close(line);
        return;
      case Open::kStructure:
        if (Is(keyword, "endstructure")) {
          Close(line);
        } else if (!Is(keyword, "structureunion") && !Is(keyword, "endstructureunion")) {
          Member(text, line, false);
        }
        return;
      case Open::kEnumeration:
        if (Is(keyword, "endenumeration")) {
          Close(line);
        } else {
          Member(text, line, true);
        }
        return;
      case Open::kInterface:
        if (Is(keyword, "endinterface")) {
          Close(line);
        } else if (!keyword.empty()) {
          model_.InterfaceList[openIndex_].Methods.push_back(Method(text, line));
        }
        return;
      case Open::kImport:
        if (Is(keyword, "endimport")) {
          Close(line);
        } else if (Is(keyword, "import") || Is(keyword, "importc")) {
          OpenImport(KeywordStatement{keyword, words, text, line});
        } else if (!keyword.empty() && text.find('(') != std::string_view::npos &&
                   !Is(keyword, "global")) {
          const MethodAsWritten function = Method(text, line);
          for (const std::size_t import : importGroup_) {
            model_.ImportList[import].Functions.push_back(function);
          }
        }
        return;
      case Open::kNone:
        return;
    }
  }

  // A statement of a procedure's body. What PureBasic makes global there
  // is recorded, with the procedure; locals (Protected, Static, Shared,
  // Define, Dim) are not declarations to list.
  void BodyStatement(std::string_view keyword, Words& words, std::string_view text,
                     std::int64_t line) {
    inProcedure_ = procedureName_;
    const KeywordStatement s{keyword, words, text, line};
    if (keyword.empty()) {
      if (text.starts_with('#')) BodyConstant(text, line);
    } else if (Is(keyword, "usemodule") || Is(keyword, "unusemodule")) {
      UseModule(s);
    } else if (Is(keyword, "global")) {
      Variables(s);
    } else if (Is(keyword, "structure")) {
      OpenBodyStructure(s);
    } else if (Is(keyword, "enumeration") || Is(keyword, "enumerationbinary")) {
      OpenBodyEnumeration(s);
    }
    inProcedure_ = {};
  }

  // "#Name = value" or "#Name$ = value", the value whole over its lines.
  void BodyConstant(std::string_view text, std::int64_t line) {
    std::size_t end = 1;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    if (end < text.size() && text[end] == '$') ++end;
    if (end == 1) return;
    const std::size_t equals = text.find_first_not_of(" \t", end);
    if (equals == std::string_view::npos || text[equals] != '=') return;
    if (ConstantEntry* scanned = constants_.At(line)) {
      FillInBody(scanned->Written.Edit(), text, line);
      return;
    }
    ConstantEntry& entry = reader_.Unscanned().constants.emplace_back();
    entry.Name = std::string(text.substr(0, end));
    entry.Value = std::string(Trim(text.substr(equals + 1)));
    NewUnscanned(entry, text, line);
  }

  void OpenBodyStructure(const KeywordStatement& s) {
    const std::string_view name = s.words.Name();
    if (name.empty()) return;
    if (StructureEntry* scanned = structures_.At(s.line)) {
      FillInBody(scanned->Written.Edit(), s.text, s.line);
      OpenNested(Open::kStructure, structures_.next - 1, false, s.line);
      return;
    }
    auto& structures = reader_.Unscanned().structures;
    StructureEntry& entry = structures.emplace_back();
    entry.Name = std::string(name);
    NewUnscanned(entry, s.text, s.line);
    OpenNested(Open::kStructure, structures.size() - 1, true, s.line);
  }

  void OpenBodyEnumeration(const KeywordStatement& s) {
    if (EnumerationEntry* scanned = enumerations_.At(s.line)) {
      scanned->Line = s.line;
      scanned->Name = std::string(EnumerationName(s.words));
      FillInBody(scanned->Written.Edit(), s.text, s.line);
      OpenNested(Open::kEnumeration, enumerations_.next - 1, false, s.line);
      return;
    }
    auto& enumerations = reader_.Unscanned().enumerations;
    EnumerationEntry& entry = enumerations.emplace_back();
    entry.Name = std::string(EnumerationName(s.words));
    NewUnscanned(entry, s.text, s.line);
    OpenNested(Open::kEnumeration, enumerations.size() - 1, true, s.line);
  }

  // A record the scanner made of a line the reader reads in a body (where
  // the scanner saw no procedure open): it is the body's, not a second one.
  void FillInBody(AsWritten& w, std::string_view text, std::int64_t line) {
    Fill(w, text, line);
    w.InProcedure = std::string(inProcedure_);
  }

  // An enumeration's own name: a word after the keyword that is no
  // constant, no expression and no Step.
  static std::string_view EnumerationName(Words words) {
    if (words.Next('#')) return {};
    const std::string_view name = words.Word();
    if (name.empty() || !IsNameStart(name[0]) || words.Next('(') || Is(name, "step")) return {};
    return name;
  }

  // A block inside a procedure's body: the body goes on around it.
  void OpenNested(Open kind, std::size_t index, bool unscanned, std::int64_t line) {
    outer_ = {open_, openIndex_, true};
    nestedLine_ = line;
    open_ = kind;
    openIndex_ = index;
    nestedUnscanned_ = unscanned;
    openingComment_ = false;
  }

  // A statement outside blocks, by its first word.
  using Handler = void (FileRead::*)(const KeywordStatement&);
  struct KeywordHandler {
    std::string_view keyword;  // small letters
    Handler handler;
  };

  void Outside(std::string_view keyword, Words& words, std::string_view text, std::int64_t line) {
    static constexpr KeywordHandler kOutside[] = {
        {"declaremodule", &FileRead::ModuleBlock},
        {"module", &FileRead::ModuleBlock},
        {"enddeclaremodule", &FileRead::EndModuleBlock},
        {"endmodule", &FileRead::EndModuleBlock},
        {"includefile", &FileRead::IncludeLine},
        {"xincludefile", &FileRead::IncludeLine},
        {"usemodule", &FileRead::UseModule},
        {"unusemodule", &FileRead::UseModule},
        {"procedure", &FileRead::OpenProcedure},
        {"procedurec", &FileRead::OpenProcedure},
        {"proceduredll", &FileRead::OpenProcedure},
        {"procedurecdll", &FileRead::OpenProcedure},
        {"macro", &FileRead::OpenMacro},
        {"structure", &FileRead::OpenStructure},
        {"enumeration", &FileRead::OpenEnumeration},
        {"enumerationbinary", &FileRead::OpenEnumeration},
        {"interface", &FileRead::OpenInterface},
        {"import", &FileRead::OpenImport},
        {"importc", &FileRead::OpenImport},
        {"prototype", &FileRead::Prototype},
        {"prototypec", &FileRead::Prototype},
        {"declare", &FileRead::DeclareLine},
        {"declarec", &FileRead::DeclareLine},
        {"declaredll", &FileRead::DeclareLine},
        {"declarecdll", &FileRead::DeclareLine},
        {"global", &FileRead::Variables},
        {"define", &FileRead::Variables},
        {"threaded", &FileRead::Variables},
        {"newmap", &FileRead::NewMapLine},
        {"dim", &FileRead::Dim},
        {"newlist", &FileRead::NewList},
    };
    for (const KeywordHandler& entry : kOutside) {
      if (!Is(keyword, entry.keyword)) continue;
      (this->*entry.handler)(KeywordStatement{keyword, words, text, line});
      return;
    }
  }

  void ModuleBlock(const KeywordStatement& s) {
    const bool declare = Is(s.keyword, "declaremodule");
    const std::string_view name = s.words.Name();
    if (name.empty()) return;
    const std::size_t index = reader_.ModuleNamed(std::string(name));
    modules_.Open(index, declare, s.line);
    ModuleEntry& entry = model_.ModuleList[index];
    if (declare) {
      entry.FileIndex = fileIndex_;
      entry.Line = s.line;
      entry.LastLine = s.line;
      if (entry.Comment.empty()) entry.Comment = commentBlock_;
      entry.FileComment = fileComment_;
      if (entry.Doc.empty()) entry.Doc = DocFor(0);
    } else {
      if (entry.Line == 0) {
        entry.FileIndex = fileIndex_;
        if (entry.Comment.empty()) entry.Comment = commentBlock_;
        entry.FileComment = fileComment_;
        if (entry.Doc.empty()) entry.Doc = DocFor(0);
      }
      entry.ModuleFileIndex = fileIndex_;
      entry.ModuleLine = s.line;
      entry.ModuleLastLine = s.line;
    }
  }

  void EndModuleBlock(const KeywordStatement& s) { modules_.Close(s.line); }

  void IncludeLine(const KeywordStatement& s) {
    // The scanner's entries of this file, in line order: the ones of this
    // line come next. A line whose name the run cannot know has none.
    const std::vector<IncludeEntry>& entries = model_.IncludeList;
    std::size_t& next = nextInclude_;
    if (next < before_.includes) next = before_.includes;
    while (next < entries.size() && entries[next].Line < s.line) ++next;
    if (next >= entries.size() || entries[next].Line != s.line) return;
    const std::size_t entry = next++;
    if (modules_.inside())
      reader_.SetIncludedIn(entry, {modules_.entry(), modules_.declareBlock()});
  }

  void UseModule(const KeywordStatement& s) {
    UseModuleEntry entry;
    entry.Name = std::string(s.words.Name());
    entry.IsUnuse = Is(s.keyword, "unusemodule") ? 1 : 0;
    entry.Module = modules_.name();
    entry.InProcedure = std::string(inProcedure_);
    entry.FileIndex = fileIndex_;
    entry.Line = s.line;
    model_.UseModuleList.push_back(std::move(entry));
  }

  // The blocks are the reader's own: with no record on the line, a body is
  // still no top level.
  void OpenProcedure(const KeywordStatement& s) {
    // Named from the statement: the scanner may have made no record of it.
    Words name = s.words;
    name.Suffix();
    procedureName_ = std::string(name.Name());
    ProcedureEntry* entry = procedures_.At(s.line);
    if (entry != nullptr) {
      Fill(entry->Written.Edit(), s.text, s.line);
      Parameters(s.text, entry->Written.Edit().Parameters);
    }
    OpenBlock(Open::kProcedure, entry != nullptr ? procedures_.next - 1 : kNoRecord, true);
  }

  void OpenMacro(const KeywordStatement& s) {
    MacroEntry* entry = macros_.At(s.line);
    if (entry != nullptr) {
      Fill(entry->Written.Edit(), s.text, s.line);
      Parameters(s.text, entry->Written.Edit().Parameters);
    }
    OpenBlock(Open::kMacro, entry != nullptr ? macros_.next - 1 : kNoRecord, true);
  }

  void OpenStructure(const KeywordStatement& s) {
    StructureEntry* entry = structures_.At(s.line);
    if (entry != nullptr) Fill(entry->Written.Edit(), s.text, s.line);
    OpenBlock(Open::kStructure, entry != nullptr ? structures_.next - 1 : kNoRecord, false);
  }

  void OpenEnumeration(const KeywordStatement& s) {
    EnumerationEntry* entry = enumerations_.At(s.line);
    if (entry != nullptr) {
      entry->Line = s.line;
      entry->Name = std::string(EnumerationName(s.words));
      Fill(entry->Written.Edit(), s.text, s.line);
    }
    OpenBlock(Open::kEnumeration, entry != nullptr ? enumerations_.next - 1 : kNoRecord, false);
  }

  void OpenInterface(const KeywordStatement& s) {
    InterfaceEntry& entry = model_.InterfaceList.emplace_back();
    entry.Name = std::string(s.words.Name());
    if (Is(s.words.Word(), "extends")) entry.Extends = std::string(s.words.QualifiedName());
    New(entry, s.text, s.line);
    OpenBlock(Open::kInterface, model_.InterfaceList.size() - 1, false);
  }

  // An Import line inside an open Import block stands in another
  // CompilerIf branch: while the block holds no function yet the two share
  // the functions and the end that follow; else the earlier block ends here.
  void OpenImport(const KeywordStatement& s) {
    if (open_ == Open::kImport) {
      if (!model_.ImportList[openIndex_].Functions.empty()) {
        Close(s.line - 1);
        importGroup_.clear();
      }
    } else {
      importGroup_.clear();
    }
    ImportEntry& entry = model_.ImportList.emplace_back();
    entry.IsC = Is(s.keyword, "importc") ? 1 : 0;
    std::string_view library = s.words.Rest();
    if (library.starts_with('"')) {
      library.remove_prefix(1);
      library = library.substr(0, library.find('"'));
    }
    entry.Library = std::string(library);
    entry.Name = std::string(LibraryFileName(library));
    New(entry, s.text, s.line);
    importGroup_.push_back(model_.ImportList.size() - 1);
    OpenBlock(Open::kImport, model_.ImportList.size() - 1, false);
  }

  void Prototype(const KeywordStatement& s) {
    PrototypeEntry& entry = model_.PrototypeList.emplace_back();
    entry.IsC = Is(s.keyword, "prototypec") ? 1 : 0;
    entry.ReturnType = std::string(s.words.Suffix());
    entry.Name = std::string(s.words.Name());
    New(entry, s.text, s.line);
    Parameters(s.text, entry.Written.Edit().Parameters);
  }

  void DeclareLine(const KeywordStatement& s) {
    DeclareEntry& entry = model_.DeclareList.emplace_back();
    entry.IsC = Is(s.keyword, "declarec") || Is(s.keyword, "declarecdll") ? 1 : 0;
    entry.IsDLL = Is(s.keyword, "declaredll") || Is(s.keyword, "declarecdll") ? 1 : 0;
    entry.ReturnType = std::string(s.words.Suffix());
    entry.Name = std::string(s.words.Name());
    New(entry, s.text, s.line);
    Parameters(s.text, entry.Written.Edit().Parameters);
  }

  void NewMapLine(const KeywordStatement& s) { NewMap(s.words.Rest(), s.text, s.line, false); }

  void Dim(const KeywordStatement& s) {
    if (ArrayEntry* entry = arrays_.At(s.line)) Fill(entry->Written.Edit(), s.text, s.line);
  }

  void NewList(const KeywordStatement& s) {
    if (LinkedListEntry* entry = linkedLists_.At(s.line)) {
      Fill(entry->Written.Edit(), s.text, s.line);
    }
  }

  void Constant(std::string_view text, std::int64_t line) {
    if (ConstantEntry* entry = constants_.At(line)) Fill(entry->Written.Edit(), text, line);
  }

  void Variables(const KeywordStatement& s) {
    const std::string_view defaultType = s.words.Suffix();
    const std::size_t itemsAt = s.words.at();
    // Nothing a variable's item makes splits a list again.
    syntax::SplitList(s.text.substr(itemsAt), items_);
    // Lines are counted once over the statement, item by item.
    std::int64_t at = s.line;
    std::size_t counted = 0;
    const std::size_t statementFirst = firstOfLine_;
    // Each variable made: its position and its physical line in logical_.
    std::vector<std::pair<std::size_t, std::size_t>> made;
    for (const Part& part : items_) {
      const std::size_t lead = part.text.find_first_not_of(kBlanks);
      if (lead == std::string_view::npos) continue;
      for (; counted < itemsAt + part.offset + lead; ++counted) {
        if (s.text[counted] == '\n') ++at;
      }
      firstOfLine_ = statementFirst + static_cast<std::size_t>(at - s.line);
      if (Variable(s, defaultType, Trim(part.text), at)) {
        made.emplace_back(model_.VariableList.size() - 1, firstOfLine_);
      }
    }
    firstOfLine_ = statementFirst;
    // In a continued statement a line's comment belongs to the last variable
    // that begins on it; on one line, to every one.
    if (s.text.find('\n') == std::string_view::npos) return;
    for (std::size_t i = 0; i < made.size(); ++i) {
      const bool last = i + 1 == made.size() || made[i + 1].second != made[i].second;
      AsWritten& w = model_.VariableList[made[i].first].Written.Edit();
      if (last) {
        w.LineComment = SharedLine(made[i].second, w);
      } else {
        w.LineComment = SharedText();
        w.RepeatsLineComment = 0;
      }
    }
  }

  // One item of a Global, Define or Threaded statement, on line at; true
  // when it made a variable.
  bool Variable(const KeywordStatement& s, std::string_view defaultType, std::string_view item,
                std::int64_t at) {
    Words inner(item);
    const std::string_view word = inner.Word();
    // The scanner makes an array or list only of a line that holds one
    // Dim or NewList, and none in a body: the reader makes the others.
    if (Is(word, "dim")) {
      if (ArrayEntry* entry = arrays_.At(s.line)) {
        FillInBody(entry->Written.Edit(), item, at);
      } else {
        Collection(reader_.Unscanned().arrays, inner.Rest(), item, at, Is(s.keyword, "global"));
      }
      return false;
    }
    if (Is(word, "newlist")) {
      if (LinkedListEntry* entry = linkedLists_.At(s.line)) {
        FillInBody(entry->Written.Edit(), item, at);
      } else {
        Collection(reader_.Unscanned().linkedLists, inner.Rest(), item, at,
                   Is(s.keyword, "global"));
      }
      return false;
    }
    if (Is(word, "newmap")) {
      NewMap(inner.Rest(), item, at, Is(s.keyword, "global"));
      return false;
    }
    const ParameterAsWritten read = ReadItem(item);
    if (!IsVariableName(read.Name)) return false;
    VariableEntry& entry = model_.VariableList.emplace_back();
    entry.Name = read.Name;
    entry.Type = read.Type.empty() ? std::string(defaultType) : read.Type;
    entry.Value = read.Default;
    entry.Keyword = std::string(s.keyword);
    New(entry, item, at);
    entry.Doc = SharedDoc(firstOfLine_, entry.Written.Edit());
    return true;
  }

  // An array or list the scanner did not make, named as its records are:
  // what follows Dim or NewList.
  void Collection(std::deque<ArrayEntry>& list, std::string_view declared, std::string_view text,
                  std::int64_t line, bool global) {
    declared = Trim(declared);
    if (declared.empty() || !IsNameStart(declared[0])) return;
    ArrayEntry& entry = list.emplace_back();
    entry.Name = std::string(declared);
    entry.IsGlobal = global ? 1 : 0;
    NewUnscanned(entry, text, line);
  }

  // Name as linked lists have it: "Names.s()" (a name, its type, "()").
  void NewMap(std::string_view declared, std::string_view text, std::int64_t line, bool global) {
    Words words(declared);
    const std::string_view name = words.Name();
    if (name.empty() || !IsNameStart(name[0])) return;
    const std::string_view type = words.Suffix();
    MapEntry& entry = model_.MapList.emplace_back();
    entry.Name = std::string(name);
    if (!type.empty()) {
      entry.Name += '.';
      entry.Name += type;
    }
    entry.Name += "()";
    entry.IsGlobal = global ? 1 : 0;
    New(entry, text, line);
  }

  void Member(std::string_view text, std::int64_t line, bool enumeration) {
    AsWritten* w = Target();
    if (w == nullptr) return;
    MemberAsWritten& member = w->Members.emplace_back();
    const ParameterAsWritten read = ReadItem(text);
    member.Name = read.Name;
    if (enumeration) {
      member.Value = read.Default;
      member.Type = read.Type;
    } else {
      member.Type = read.Type;
    }
    member.Text = std::string(text);
    member.Comment = std::string(CommentOf(firstOfLine_));
    member.Line = line;
    if (!nestedUnscanned_) return;
    // The scanner's "|"-joined lists, for a record it did not make.
    std::string& joined = enumeration ? reader_.Unscanned().enumerations[openIndex_].Members
                                      : reader_.Unscanned().structures[openIndex_].Fields;
    if (!joined.empty()) joined += '|';
    joined.append(text);
  }

  MethodAsWritten Method(std::string_view text, std::int64_t line) {
    MethodAsWritten method;
    Words words(text);
    method.Name = std::string(words.Name());
    method.ReturnType = std::string(words.Suffix());
    method.Text = std::string(text);
    method.Comment = std::string(CommentOf(firstOfLine_ + (LastLineOf(text, line) - line)));
    method.Line = line;
    Parameters(text, method.Parameters);
    return method;
  }

  // The list that the first "(" opens, to its matching ")".
  void Parameters(std::string_view text, std::vector<ParameterAsWritten>& out) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return;
    const std::size_t close = syntax::ListEnd(text, open);
    const std::string_view list = text.substr(open + 1, close - open - 1);
    syntax::SplitList(list, items_);
    const bool spans = text.find('\n') != std::string_view::npos;
    std::size_t physical = firstOfLine_;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < open + 1; ++i) {
      if (text[i] == '\n') ++physical;
    }
    // A line's comment belongs to the last parameter that begins on it.
    const std::size_t first = out.size();
    std::vector<std::size_t> lines;
    for (const Part& part : items_) {
      const std::size_t lead = part.text.find_first_not_of(kBlanks);
      if (lead == std::string_view::npos) continue;
      for (; counted < part.offset + lead; ++counted) {
        if (list[counted] == '\n') ++physical;
      }
      out.push_back(ReadItem(part.text));
      lines.push_back(physical);
    }
    if (!spans) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 < lines.size() && lines[i + 1] == lines[i]) continue;
      out[first + i].Comment = std::string(CommentOf(lines[i]));
    }
  }

  std::string DocFor(std::size_t physical) {
    // Lines above come first, then the documentation at the end of the declaration's own line.
    std::string doc = pendingDoc_;
    if (physical < lineDocs_.size() && !lineDocs_[physical].empty()) {
      if (!doc.empty()) doc.append(platform::kLineEnd);
      doc.append(lineDocs_[physical]);
    }
    return doc;
  }

  // What every record's AsWritten gets from its statement.
  void Fill(AsWritten& w, std::string_view text, std::int64_t line) {
    w.Text = std::string(text);
    w.InCompilerBlock = compilerDepth_ > 0 ? 1 : 0;
    w.LastLine = LastLineOf(text, line);
    w.Comment = SharedBlock(w);
    w.LineComment =
        text.find('\n') == std::string_view::npos ? SharedLine(firstOfLine_, w) : SharedText();
    lineRecords_.push_back(&w);
  }

  // The texts the records of one logical line share, each made once, and
  // the record that took each last (the one the JSON gives it to).
  struct Shares {
    SharedText block;
    AsWritten* blockHolder = nullptr;
    std::vector<SharedText> lines;  // by physical line of logical_
    std::vector<AsWritten*> lineHolders;
    SharedText doc;
    std::size_t docKey = kNoDoc;
    AsWritten* docHolder = nullptr;

    static constexpr std::size_t kNoDoc = static_cast<std::size_t>(-1);
    static constexpr std::size_t kPendingDoc = static_cast<std::size_t>(-2);

    void Begin(std::size_t physicalLines) {
      block = SharedText();
      blockHolder = nullptr;
      lines.assign(physicalLines, SharedText());
      lineHolders.assign(physicalLines, nullptr);
      doc = SharedText();
      docKey = kNoDoc;
      docHolder = nullptr;
    }
  };

  // Marks the text's earlier holder as repeating it and makes w the holder.
  static void Hold(AsWritten*& holder, AsWritten& w, std::uint8_t AsWritten::*repeats) {
    if (holder != nullptr && holder != &w) holder->*repeats = 1;
    holder = &w;
    w.*repeats = 0;
  }

  SharedText SharedBlock(AsWritten& w) {
    if (commentBlock_.empty()) return SharedText();
    if (shares_.block.empty()) shares_.block = SharedText(commentBlock_);
    Hold(shares_.blockHolder, w, &AsWritten::RepeatsComment);
    return shares_.block;
  }

  SharedText SharedLine(std::size_t physical, AsWritten& w) {
    const std::string_view comment = CommentOf(physical);
    if (comment.empty() || physical >= shares_.lines.size()) return SharedText(comment);
    if (shares_.lines[physical].empty()) shares_.lines[physical] = SharedText(comment);
    Hold(shares_.lineHolders[physical], w, &AsWritten::RepeatsLineComment);
    return shares_.lines[physical];
  }

  // A variable's doc: the ";@" lines above the statement, shared by all its
  // variables, with the one at the end of its line when there is one.
  SharedText SharedDoc(std::size_t physical, AsWritten& w) {
    const bool own = physical < lineDocs_.size() && !lineDocs_[physical].empty();
    if (!own && pendingDoc_.empty()) return SharedText();
    const std::size_t key = own ? physical : Shares::kPendingDoc;
    if (shares_.docKey != key) {
      shares_.doc = SharedText(DocFor(physical));
      shares_.docKey = key;
      shares_.docHolder = nullptr;
    }
    Hold(shares_.docHolder, w, &AsWritten::RepeatsDoc);
    return shares_.doc;
  }

  template <typename Entry>
  void New(Entry& entry, std::string_view text, std::int64_t line) {
    entry.FileIndex = fileIndex_;
    entry.Line = line;
    if constexpr (!std::is_same_v<Entry, VariableEntry>) entry.Doc = DocFor(firstOfLine_);
    AsWritten& w = entry.Written.Edit();
    Fill(w, text, line);
    w.Module = modules_.name();
    w.IsPublic = modules_.isPublic() ? 1 : 0;
    w.InProcedure = std::string(inProcedure_);
  }

  // A record of a scanner's kind that the reader made.
  template <typename Entry>
  void NewUnscanned(Entry& entry, std::string_view text, std::int64_t line) {
    New(entry, text, line);
    entry.Written.Edit().NotScanned = 1;
  }

  void OpenBlock(Open kind, std::size_t index, bool body) {
    open_ = kind;
    openIndex_ = index;
    bodyOpen_ = body;
    bodyKind_ = kind;
    bodyIndex_ = index;
    bodyStarted_ = false;
    blockOpened_ = true;
    AsWritten* w = Target();
    openingComment_ = w != nullptr && w->Comment.empty();
    openingTaken_ = false;
  }

  void Close(std::int64_t line) {
    if (open_ == Open::kImport) {
      for (const std::size_t import : importGroup_) {
        model_.ImportList[import].Written.Edit().LastLine = line;
      }
    }
    if (AsWritten* w = Target()) w->LastLine = line;
    CloseOpen();
  }

  void CloseOpen() {
    openingComment_ = false;
    if (outer_.active) {
      open_ = outer_.kind;
      openIndex_ = outer_.index;
      outer_.active = false;
      nestedUnscanned_ = false;
      return;
    }
    open_ = Open::kNone;
    bodyOpen_ = false;
  }

  AsWritten* WrittenOf(Open kind, std::size_t i) {
    if (nestedUnscanned_ && kind == open_) {
      DeclarationReader::UnscannedRecords& records = reader_.Unscanned();
      if (kind == Open::kStructure) return &records.structures[i].Written.Edit();
      if (kind == Open::kEnumeration) return &records.enumerations[i].Written.Edit();
    }
    switch (kind) {
      case Open::kProcedure:
        return i < model_.ProcedureList.size() ? &model_.ProcedureList[i].Written.Edit() : nullptr;
      case Open::kMacro:
        return i < model_.MacroList.size() ? &model_.MacroList[i].Written.Edit() : nullptr;
      case Open::kStructure:
        return i < model_.StructureList.size() ? &model_.StructureList[i].Written.Edit() : nullptr;
      case Open::kEnumeration:
        return i < model_.EnumerationList.size() ? &model_.EnumerationList[i].Written.Edit()
                                                 : nullptr;
      case Open::kInterface:
        return i < model_.InterfaceList.size() ? &model_.InterfaceList[i].Written.Edit() : nullptr;
      case Open::kImport:
        return i < model_.ImportList.size() ? &model_.ImportList[i].Written.Edit() : nullptr;
      case Open::kNone:
        break;
    }
    return nullptr;
  }
  AsWritten* Target() { return WrittenOf(open_, openIndex_); }
  // The procedure or macro whose body the lines are.
  AsWritten* BodyTarget() {
    if (!bodyOpen_) return nullptr;
    switch (bodyKind_) {
      case Open::kProcedure:
        return bodyIndex_ < model_.ProcedureList.size()
                   ? &model_.ProcedureList[bodyIndex_].Written.Edit()
                   : nullptr;
      case Open::kMacro:
        return bodyIndex_ < model_.MacroList.size() ? &model_.MacroList[bodyIndex_].Written.Edit()
                                                    : nullptr;
      default:
        return nullptr;
    }
  }

  // Every record of the file the scanner appended gets the module its line
  // stands in.
  template <typename Entry>
  void AssignTo(RecordList<Entry>& list, std::size_t from) {
    std::size_t span = 0;
    for (std::size_t i = from; i < list.size(); ++i) {
      const std::int64_t line = list[i].Line;
      // Records come in line order, but an enumeration the reader did not
      // meet has none: the span starts again for it.
      const ModuleScope::Span& in = modules_.At(line, span);
      list[i].Written.Edit().Module = in.module;
      list[i].Written.Edit().IsPublic = in.isPublic ? 1 : 0;
      // A record the reader did not meet ends where it begins.
      if (list[i].Written.Edit().LastLine < line) list[i].Written.Edit().LastLine = line;
    }
  }

  // Covers the scanner's lists from their sizes before this file; the kinds made here had their
  // module set in New.
  void AssignModules() {
    AssignTo(model_.StructureList, before_.structures);
    AssignTo(model_.EnumerationList, before_.enumerations);
    AssignTo(model_.MacroList, before_.macros);
    AssignTo(model_.ArrayList, before_.arrays);
    AssignTo(model_.LinkedListList, before_.linkedLists);
    AssignTo(model_.ConstantList, before_.constants);
    AssignTo(model_.ProcedureList, before_.procedures);
  }

  DeclarationReader& reader_;
  Model& model_;
  const std::int32_t fileIndex_;
  const ListSizes before_;

  std::vector<std::int64_t> enumerationLines_;  // the line the scanner appended each on
  Cursor<StructureEntry> structures_;
  Cursor<EnumerationEntry> enumerations_;
  Cursor<MacroEntry> macros_;
  Cursor<ArrayEntry> arrays_;
  Cursor<LinkedListEntry> linkedLists_;
  Cursor<ConstantEntry> constants_;
  Cursor<ProcedureEntry> procedures_;

  std::int64_t lineNumber_ = 0;
  std::int64_t logicalLine_ = 0;  // the first line of logical_
  std::string logical_;           // code parts of a continued line, joined by LF
  std::string raw_;               // its physical lines as written, when keepRaw_
  bool keepRaw_ = false;
  std::vector<std::string> lineComments_;  // per physical line of logical_
  std::vector<std::string> lineDocs_;
  std::size_t firstOfLine_ = 0;  // the statement's first physical line within logical_
  std::vector<Part> statements_;
  std::vector<Part> items_;

  std::string commentBlock_;     // the comment lines directly above
  bool paragraphBreak_ = false;  // a blank ";" line since the last comment text
  // The comment block that opens the file, taken at its first blank line or
  // statement.
  bool headerOpen_ = true;
  bool headerStarted_ = false;  // a comment line met: the next blank line ends the header
  std::string fileComment_;
  // The records the current logical line made, and whether it opened a block.
  std::vector<AsWritten*> lineRecords_;
  bool blockOpened_ = false;
  struct RunOfDeclarations {
    SharedText block;               // the block above its first line
    std::vector<AsWritten*> first;  // that line's records, until a second one joins
    bool grouped = false;
  } run_;
  std::string pendingDoc_;  // the ";@" lines since the last code line
  Shares shares_;

  Open open_ = Open::kNone;
  std::size_t openIndex_ = 0;
  // The block a procedure's body opened a nested one in.
  struct Outer {
    Open kind = Open::kNone;
    std::size_t index = 0;
    bool active = false;
  } outer_;
  bool nestedUnscanned_ = false;          // the open block is a record the scanner did not make
  std::int64_t nestedLine_ = 0;           // the line that opened it
  std::string procedureName_;             // the open procedure's, as its statement writes it
  std::string_view inProcedure_;          // the procedure of the body statement read
  std::vector<std::size_t> importGroup_;  // the Import blocks that share the open one's end
  Open bodyKind_ = Open::kNone;
  std::size_t bodyIndex_ = 0;
  bool bodyOpen_ = false;
  bool bodyStarted_ = false;
  // Comment lines still go to the open record, until a code line, a section marker or a blank line
  // after them.
  bool openingComment_ = false;
  bool openingTaken_ = false;

  ModuleScope modules_;
  std::size_t nextInclude_ = 0;  // the first include entry not yet met
  int compilerDepth_ = 0;        // CompilerIf and CompilerSelect blocks open
};

DeclarationReader::DeclarationReader(Model& model) : model_(model) {}

DeclarationReader::~DeclarationReader() = default;

std::size_t DeclarationReader::ModuleNamed(const std::string& name) {
  // Stores the index the new entry is about to get, so the entry must be appended straight after.
  // Names that differ in ASCII case share an entry, which keeps the first spelling.
  const auto [found, isNew] = modules_.try_emplace(FoldedAscii(name), model_.ModuleList.size());
  if (isNew) model_.ModuleList.emplace_back().Name = name;
  return found->second;
}

void DeclarationReader::BeginFile(std::int32_t fileIndex) {
  file_ = std::make_unique<FileRead>(*this, model_, fileIndex, ListSizes::Of(model_));
  if (fileIndex < 0) return;
  const auto found = includedIn_.find(static_cast<std::size_t>(fileIndex));
  if (found != includedIn_.end()) {
    file_->StartInside(found->second.module, found->second.declareBlock);
  }
}

void DeclarationReader::Line(std::string_view line) { file_->Physical(line); }

void DeclarationReader::EndFile() {
  file_->End();
  file_.reset();
}

void DeclarationReader::Finish() {
  // Per folded module + NUL + folded name: the first procedure and the
  // last; each links to the next of its name. Each is what the Declare
  // announces (two definitions in CompilerIf branches, say).
  std::unordered_map<std::string, std::pair<std::int32_t, std::int32_t>> procedures;
  std::vector<std::int32_t> next(model_.ProcedureList.size(), -1);
  constexpr std::int32_t kMadePublic = -2;
  for (std::size_t i = 0; i < model_.ProcedureList.size(); ++i) {
    const ProcedureEntry& entry = model_.ProcedureList[i];
    std::string key = entry.Written->Module + '\0';
    key += entry.Name;
    const auto position = static_cast<std::int32_t>(i);
    const auto [found, isNew] =
        procedures.try_emplace(FoldedAscii(std::move(key)), position, position);
    if (isNew) continue;
    next[static_cast<std::size_t>(found->second.second)] = position;
    found->second.second = position;
  }
  for (DeclareEntry& declare : model_.DeclareList) {
    const auto found = procedures.find(FoldedAscii(declare.Written->Module + '\0' + declare.Name));
    if (found == procedures.end()) continue;
    declare.Procedure = found->second.first;
    // Each name's procedures are made public once, however many Declares
    // name it.
    if (declare.Written->IsPublic == 0 || found->second.second == kMadePublic) continue;
    for (std::int32_t p = found->second.first; p >= 0; p = next[static_cast<std::size_t>(p)]) {
      model_.ProcedureList[static_cast<std::size_t>(p)].Written.Edit().IsPublic = 1;
    }
    found->second.second = kMadePublic;
  }
  // After every record of the scanner, so that the positions the described
  // pages know stay.
  const auto append = [](auto& list, auto& records) {
    for (auto& record : records) list.push_back(std::move(record));
    records.clear();
  };
  append(model_.ConstantList, unscanned_.constants);
  append(model_.StructureList, unscanned_.structures);
  append(model_.EnumerationList, unscanned_.enumerations);
  append(model_.ArrayList, unscanned_.arrays);
  append(model_.LinkedListList, unscanned_.linkedLists);
}

}  // namespace scrivel
