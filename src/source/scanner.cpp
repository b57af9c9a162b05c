#include "source/scanner.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "source/include_line.h"
#include "source/statements.h"

namespace scrivel {

namespace {

// Code and body lines are joined with CR LF in every build.
constexpr std::string_view kCodeLineEnd = "\r\n";
// UTF-8's byte-order mark; the line reader keeps it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A line buffer that grew past this is given back after the line.
constexpr std::size_t kKeepCapacity = 1 << 20;
// What the parameter patterns take in a parameter.
constexpr const char* kParameterCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*_$.";

template <typename Text>
void AppendJoined(Text& target, std::string_view separator, std::string_view part) {
  if (!target.empty()) target.append(separator);
  target.append(part);
}

// Only ASCII letters are folded: the patterns run without UTF or locale
// tables, so "(?i)" folds nothing else either.
void LowerAscii(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = FoldAscii(text[i]);
}

// Whether text holds keyword (small letters) with ASCII case ignored,
// searched in place.
bool HoldsFolded(std::string_view text, std::string_view keyword) {
  return std::search(text.begin(), text.end(), keyword.begin(), keyword.end(),
                     [](char a, char b) { return FoldAscii(a) == b; }) != text.end();
}

void ReleaseIfHuge(std::string& buffer) {
  if (buffer.capacity() > kKeepCapacity) {
    buffer.clear();
    buffer.shrink_to_fit();
  }
}

}  // namespace

class FileScan::Scan {
 public:
  Scan(const ScanContext& context, std::int32_t fileIndex, std::string_view path)
      : matcher_(context.matcher),
        model_(context.model),
        filter_(context.keywordFilter),
        fileIndex_(fileIndex),
        fileName_(path.substr(path.find_last_of("\\/") + 1)) {}

  void Line(std::string_view line) {
    ++lineNumber_;
    line_ = TrimSpaces(line);
    if (line_.empty()) return;
    const std::string_view whole = line_;
    physical_ = whole;
    ++statement_;
    if (inBlock_) {
      // A line inside a block is taken whole; only when it closes the block
      // are the statements after the closing one taken outside it.
      BlockLine();
      if (inBlock_ || !SplitStatements(whole.substr(closedAt_), statements_)) return;
      Statements(0);
      ApplyLineDoc();
      return;
    }
    if (!SplitStatements(whole, statements_)) {
      OutsideLine();
    } else {
      Statements(0);
    }
    ApplyLineDoc();
  }

  void ReleaseBuffers() {
    ReleaseIfHuge(lower_);
    ReleaseIfHuge(compact_);
  }

 private:
  // A pattern that a cheap test showed cannot match is not run. The tests
  // ask for exactly one match, so a second one ends the search.
  int Extract(PatternId id, std::string_view text, bool mayMatch,
              std::vector<std::string_view>& out, std::size_t limit = 2) {
    if (filter_ && !mayMatch) {
      out.clear();
      return 0;
    }
    return matcher_.Extract(id, text, out, limit);
  }
  int Extract(PatternId id, std::string_view text, bool mayMatch, std::size_t limit = 2) {
    return Extract(id, text, mayMatch, matches_, limit);
  }
  // The matches of a keyword pattern whose keyword does not stand inside a
  // string of code, up to two. A match begins right after its keyword, or
  // trail characters after it (the blank and quote before an include file
  // name).
  int ExtractKeyword(PatternId id, std::string_view code, bool mayMatch, std::size_t trail = 0) {
    matches_.clear();
    if (filter_ && !mayMatch) return 0;
    // Matches come in order, so one pass over the code answers for all.
    QuoteCursor quotes(code);
    PatternMatcher::Cursor cursor(code);
    std::string_view match;
    while (matches_.size() < 2 && matcher_.Next(id, cursor, match)) {
      const auto start = static_cast<std::size_t>(match.data() - code.data());
      // The keyword's last character.
      if (start > trail && quotes.Inside(start - trail - 1)) continue;
      matches_.push_back(match);
    }
    return static_cast<int>(matches_.size());
  }
  // The text Has searches: lowered into a copy when it is short, else
  // searched in place, so a long line is not held twice.
  void Lower(std::string_view text) {
    lowered_ = text.size() <= kKeepCapacity;
    if (lowered_) {
      LowerAscii(text, lower_);
    } else {
      unlowered_ = text;
    }
  }
  bool Has(std::string_view keyword) const {
    return lowered_ ? lower_.find(keyword) != std::string::npos : HoldsFolded(unlowered_, keyword);
  }
  bool LineHasDoc() const { return line_.find(";@") != std::string_view::npos; }
  bool PhysicalLineHasDoc() const { return physical_.find(";@") != std::string_view::npos; }
  // The code-part pattern needs a first character that is not ";".
  bool MayHaveCode(std::string_view text) const { return !text.empty() && text[0] != ';'; }

  // Each statement as a line of its own: after the one that opens a block,
  // the next ones are lines of that block until one closes it.
  void Statements(std::size_t first) {
    for (std::size_t i = first; i < statements_.size(); ++i) {
      line_ = statements_[i];
      ++statement_;
      if (inBlock_) {
        BlockLine();
      } else if (MayHaveCode(line_)) {
        // A comment after the last ":" documents nothing outside a block.
        OutsideLine();
      }
    }
  }

  // A block ends at a statement that begins with a closing keyword, never
  // at "end" inside a comment, a string or a name. The statements after the
  // first one that closed a block start at closedAt_.
  bool Closes(std::string_view keyword) {
    for (const ClosingKeyword& closing : closings_) {
      if (keyword.empty() || EqualsIgnoringAsciiCase(closing.word, keyword)) {
        closedAt_ = std::min(closedAt_, closing.statementEnd);
        return true;
      }
    }
    return false;
  }

  void BlockLine() {
    Lower(line_);
    closings_.clear();
    if (Has("end")) FindClosingKeywords(line_, closings_);
    closedAt_ = line_.size();
    if (inStructure_) {
      if (!closings_.empty()) {
        if (EqualsIgnoringAsciiCase(closings_.front().word, "EndStructureUnion")) {
          StructureEntry& entry = model_.StructureList.back();
          AppendJoined(entry.Fields, "|", "EndStructureUnion");
          if (!entry.FieldDocs.empty()) entry.FieldDocs.push_back('|');
        } else {
          Closes({});
          inBlock_ = inStructure_ = false;
        }
      } else {
        StructureEntry& entry = model_.StructureList.back();
        if (Extract(kPatternCommentBefore, line_, MayHaveCode(line_)) == 1) {
          AppendJoined(entry.Fields, "|", matches_[0]);
        }
        if (Extract(kPatternDoc, line_, LineHasDoc()) == 1)
          AppendJoined(entry.FieldDocs, "|", matches_[0]);
      }
    }
    if (inEnumeration_) {
      if (Closes({})) {
        inBlock_ = inEnumeration_ = false;
      } else {
        EnumerationEntry& entry = model_.EnumerationList.back();
        if (Extract(kPatternCommentBefore, line_, MayHaveCode(line_)) == 1) {
          AppendJoined(entry.Members, "|", matches_[0]);
        }
        if (Extract(kPatternDoc, line_, LineHasDoc()) == 1) {
          AppendJoined(entry.MemberDocs, "|", matches_[0]);
        }
      }
    }
    if (inMacro_) {
      MacroEntry& entry = model_.MacroList.back();
      if (Extract(kPatternCommentBefore, line_, MayHaveCode(line_)) == 1) {
        entry.Code.append(kCodeLineEnd);
        entry.Code.append(matches_[0]);
      }
      if (Extract(kPatternDoc, line_, LineHasDoc()) == 1) entry.Doc.append(matches_[0]);
      if (Closes("EndMacro")) {
        inBlock_ = inMacro_ = false;
      }
    }
    if (inProcedure_) {
      if (procedureRecord_ && Extract(kPatternCommentBefore, line_, MayHaveCode(line_)) == 1) {
        ProcedureEntry& entry = model_.ProcedureList.back();
        entry.Body.append(kCodeLineEnd);
        entry.Body.append(matches_[0]);
      }
      if (Closes("EndProcedure")) {
        inBlock_ = inProcedure_ = false;
      }
    }
  }

  void OutsideLine() {
    std::string_view code;
    if (Extract(kPatternCommentBefore, line_, MayHaveCode(line_)) == 1) code = matches_[0];
    if (code.empty()) {
      if (Extract(kPatternDoc, line_, LineHasDoc()) == 1) {
        if (!pendingDoc_.empty()) pendingDoc_.append(platform::kLineEnd);
        pendingDoc_.push_back('@');
        pendingDoc_.append(matches_[0]);
      }
      return;
    }
    Lower(code);

    if (!filter_ || Has("include")) IncludeLine(code);
    if (ExtractKeyword(kPatternStructure, code, Has("structure")) == 1) {
      StructureEntry& entry = model_.StructureList.emplace_back();
      entry.FileIndex = fileIndex_;
      entry.Line = lineNumber_;
      entry.Name = TrimSpaces(matches_[0]);
      TakeDoc(entry.Doc);
      inBlock_ = inStructure_ = true;
    }
    if (ExtractKeyword(kPatternEnumeration, code, Has("enumeration")) == 1) {
      EnumerationEntry& entry = model_.EnumerationList.emplace_back();
      entry.FileIndex = fileIndex_;
      TakeDoc(entry.Doc);
      SameLineDoc(DocList::kEnumerations, model_.EnumerationList.size());
      inBlock_ = inEnumeration_ = true;
    }
    if (ExtractKeyword(kPatternMacro, code, Has("macro")) == 1) {
      MacroEntry& entry = model_.MacroList.emplace_back();
      entry.FileIndex = fileIndex_;
      entry.Line = lineNumber_;
      entry.Name = TrimSpaces(matches_[0]);
      entry.Code = code;
      TakeDoc(entry.Doc);
      inBlock_ = inMacro_ = true;
    }
    if (ExtractKeyword(kPatternArray, code, Has("dim")) == 1) {
      Declared(model_.ArrayList.emplace_back(), code);
      SameLineDoc(DocList::kArrays, model_.ArrayList.size());
    }
    if (ExtractKeyword(kPatternLinkedList, code, Has("newlist")) == 1) {
      Declared(model_.LinkedListList.emplace_back(), code);
      SameLineDoc(DocList::kLinkedLists, model_.LinkedListList.size());
    }
    if (DeclaresConstant(code)) {
      ConstantEntry& entry = model_.ConstantList.emplace_back();
      entry.FileIndex = fileIndex_;
      entry.Line = lineNumber_;
      entry.Name = matches_[0];
      entry.Value = ConstantValue(code, matches_[0]);
      TakeDoc(entry.Doc);
      SameLineDoc(DocList::kConstants, model_.ConstantList.size());
    }
    if (!filter_ || Has("procedure")) Procedure(code);
  }

  // A statement that begins with an include keyword is read as the
  // compiler reads it; any other keeps the include patterns' reading, a
  // keyword right after a blank and a quote anywhere in it.
  void IncludeLine(std::string_view code) {
    using Keyword = IncludeStatement::Keyword;
    using Form = IncludeStatement::Form;
    IncludeStatement statement = ReadIncludeStatement(code, fileName_);
    if (statement.form == Form::kUnknown) {
      model_.UnfollowedIncludes.push_back(
          UnfollowedInclude{fileIndex_, lineNumber_, std::string(statement.written)});
      return;
    }
    if (statement.form == Form::kNone) {
      // The include patterns' match begins after the blank and the quote
      // that follow the keyword.
      constexpr std::size_t kIncludeTrail = 2;
      if (ExtractKeyword(kPatternIncPath, code, Has("includepath"), kIncludeTrail) == 1) {
        SetIncludePath(std::string(matches_[0]), false);
      }
      if (ExtractKeyword(kPatternIncFile, code, Has("includefile"), kIncludeTrail) == 1) {
        AddInclude(std::string(matches_[0]), false);
      }
      return;
    }
    if (statement.keyword == Keyword::kPath) {
      SetIncludePath(std::move(statement.name), statement.fromHoldingFile);
    } else {
      AddInclude(std::move(statement.name), statement.fromHoldingFile);
    }
  }
  void SetIncludePath(std::string path, bool fromHoldingFile) {
    includePath_ = std::move(path);
    includePathFromHoldingFile_ = fromHoldingFile;
  }
  // A name given from the holding file's directory is a whole path: the
  // IncludePath in force does not go before it.
  void AddInclude(std::string file, bool fromHoldingFile) {
    IncludeEntry& entry = model_.IncludeList.emplace_back();
    if (!fromHoldingFile) {
      entry.Path = includePath_;
      fromHoldingFile = includePathFromHoldingFile_;
    }
    entry.File = std::move(file);
    entry.FromHoldingFile = fromHoldingFile ? 1 : 0;
    entry.Line = lineNumber_;
    entry.InFile = fileIndex_;
  }

  // The constant pattern's first match is the name when only blanks stand
  // before it: a declaration starts its statement, a comparison such as
  // "If #Mode = 1" declares nothing. Later matches ("#C = Bool(#N = 3)")
  // do not count.
  bool DeclaresConstant(std::string_view code) {
    if (Extract(kPatternConstant, code, code.find('#') != std::string_view::npos, 1) == 0) {
      return false;
    }
    std::string_view before = code.substr(0, matches_[0].data() - code.data());
    // The byte-order mark that opens a file is no text of its statement.
    if (before.starts_with(kByteOrderMark)) before.remove_prefix(kByteOrderMark.size());
    if (before.find_first_not_of(" \t") != std::string_view::npos) return false;
    return true;
  }

  // What follows the "=" after the constant's name, without the white space
  // before it: "#yres=480" and "#yres = 480" have one value.
  static std::string_view ConstantValue(std::string_view code, std::string_view name) {
    std::size_t at = static_cast<std::size_t>(name.data() - code.data()) + name.size();
    at = code.find('=', at);
    if (at == std::string_view::npos) return {};
    at = code.find_first_not_of(" \t\v\f", at + 1);
    return at == std::string_view::npos ? std::string_view() : code.substr(at);
  }

  // The name after Dim or NewList; Global.
  void Declared(ArrayEntry& entry, std::string_view code) {
    entry.FileIndex = fileIndex_;
    entry.Line = lineNumber_;
    entry.Name = TrimSpaces(matches_[0]);
    TakeDoc(entry.Doc);
    entry.IsGlobal = matcher_.Match(kPatternIsGlobal, code) ? 1 : 0;
  }

  void Procedure(std::string_view code) {
    // Most specific first, as always; since the keywords count only as
    // whole words, at most one of the four can match.
    struct Kind {
      PatternId id;
      std::uint8_t isC;
      std::uint8_t isDLL;
    };
    static constexpr Kind kKinds[] = {{kPatternProcedureCDLL, 1, 1},
                                      {kPatternProcedureDLL, 0, 1},
                                      {kPatternProcedureC, 1, 0},
                                      {kPatternProcedure, 0, 0}};
    for (const Kind& kind : kKinds) {
      if (ExtractKeyword(kind.id, code, true) != 1) continue;
      inBlock_ = inProcedure_ = true;
      // Without a name there is nothing to document: the lines up to its
      // end are its body all the same, and its doc comment goes with it.
      procedureRecord_ = !ProcedureName(matches_[0]).empty();
      if (!procedureRecord_) {
        pendingDoc_.clear();
        return;
      }
      ProcedureEntry& entry = model_.ProcedureList.emplace_back();
      entry.IsC = kind.isC;
      entry.IsDLL = kind.isDLL;
      entry.FileIndex = fileIndex_;
      entry.Line = lineNumber_;
      const std::string_view declaration = matches_[0];
      TakeDoc(entry.Doc);
      // The name is held once: the declaration keeps the text around it.
      const std::string_view name = ProcedureName(declaration);
      entry.Name = name;
      const auto nameAt = static_cast<std::size_t>(name.data() - declaration.data());
      entry.NameAt = static_cast<std::int64_t>(nameAt);
      entry.Declaration.reserve(declaration.size() - name.size());
      entry.Declaration = declaration.substr(0, nameAt);
      entry.Declaration += declaration.substr(nameAt + name.size());
      if (matcher_.Extract(kPatternProcedureType, declaration, matches_, 2) == 1) {
        entry.ReturnType = matches_[0];
      }
      SplitParameters(declaration, parameters_);
      for (const std::string_view parameter : parameters_) Parameter(entry, parameter);
      return;
    }
  }

  // One parameter, without its default value. Blanks do not count, except
  // after the List, Array or Map that it begins with.
  void Parameter(ProcedureEntry& entry, std::string_view parameter) {
    const std::string_view kind = CollectionKind(parameter);
    std::string_view text = parameter.substr(kind.size());
    // Copied only when it holds blanks: a long parameter is then held once.
    if (text.find_first_of(" \t") != std::string_view::npos) {
      compact_.clear();
      for (const char c : text) {
        if (c != ' ' && c != '\t') compact_.push_back(c);
      }
      text = compact_;
    }
    if (kind.empty() && text.find_first_not_of(kParameterCharacters) == std::string_view::npos) {
      // Only the characters the parameter patterns know: taken by them.
      if (matcher_.Extract(kPatternParameterName, text, matches_, 1) >= 1) {
        AppendJoined(entry.ParameterNames, "|", matches_[0]);
      }
      if (matcher_.Extract(kPatternParameterType, text, matches_, 1) >= 1) {
        AppendJoined(entry.ParameterTypes, "|", matches_[0]);
      } else {
        AppendJoined(entry.ParameterTypes, "|", " ");
      }
      return;
    }
    // The name runs to the first ".", the type is all after it, so "*" and
    // "$", a module qualifier ("Node::Object") and the brackets of a List,
    // Array or Map ("s()") stay.
    const std::size_t dot = text.find('.');
    const std::string_view name = text.substr(0, dot);
    const std::string_view type =
        dot == std::string::npos ? std::string_view() : text.substr(dot + 1);
    if (!entry.ParameterNames.empty()) entry.ParameterNames.push_back('|');
    if (!kind.empty()) {
      entry.ParameterNames.append(kind.substr(0, kind.find_first_of(" \t")));
      entry.ParameterNames.push_back(' ');
    }
    entry.ParameterNames.append(name);
    AppendJoined(entry.ParameterTypes, "|", type.empty() ? std::string_view(" ") : type);
  }

  // "List", "Array" or "Map" (any case) with the blanks after it, when the
  // parameter begins with that word; else the empty text.
  static std::string_view CollectionKind(std::string_view parameter) {
    for (const std::string_view word : {"list", "array", "map"}) {
      if (parameter.size() <= word.size() ||
          !EqualsIgnoringAsciiCase(parameter.substr(0, word.size()), word) ||
          (parameter[word.size()] != ' ' && parameter[word.size()] != '\t')) {
        continue;
      }
      return parameter.substr(0, parameter.find_first_not_of(" \t", word.size()));
    }
    return std::string_view();
  }

  // Every declaration takes the pending doc; the first one of a statement
  // also makes it the line's declaring statement.
  template <typename Text>
  void TakeDoc(Text& doc) {
    doc = std::move(pendingDoc_);
    pendingDoc_.clear();
    if (declaringStatement_ != statement_) {
      declaringStatement_ = statement_;
      lineDocTargets_.clear();
    }
  }

  // Outside blocks the doc comment of the physical line documents what the
  // last of its declaring statements declares: the one it stands after.
  // Applied when the line is done, so a line of many declarations costs
  // one copy of its comment.
  // Records are named by list and position: a later record of the line may
  // move a list's storage.
  enum class DocList : std::uint8_t { kEnumerations, kArrays, kLinkedLists, kConstants };
  struct DocTarget {
    DocList list;
    std::size_t index;
  };
  void SameLineDoc(DocList list, std::size_t size) {
    lineDocTargets_.push_back(DocTarget{list, size - 1});
  }
  std::string& DocOf(const DocTarget& target) {
    switch (target.list) {
      case DocList::kEnumerations:
        return model_.EnumerationList[target.index].Doc;
      case DocList::kArrays:
        return model_.ArrayList[target.index].Doc;
      case DocList::kLinkedLists:
        return model_.LinkedListList[target.index].Doc;
      case DocList::kConstants:
        break;
    }
    return model_.ConstantList[target.index].Doc;
  }
  void ApplyLineDoc() {
    if (lineDocTargets_.empty()) return;
    if (Extract(kPatternDoc, physical_, PhysicalLineHasDoc()) == 1) {
      for (const DocTarget& target : lineDocTargets_) {
        AppendJoined(DocOf(target), platform::kLineEnd, matches_[0]);
      }
    }
    lineDocTargets_.clear();
  }

  PatternMatcher& matcher_;
  Model& model_;
  const bool filter_;
  const std::int32_t fileIndex_;

  std::string_view line_;      // the line or the statement being taken
  std::string_view physical_;  // the whole line, trimmed of spaces
  // The records that take the line's doc comment, and the statement that
  // made them; statements are counted over the file.
  std::vector<DocTarget> lineDocTargets_;
  std::uint64_t statement_ = 0;
  std::uint64_t declaringStatement_ = 0;
  std::string lower_;    // line_ or its code part in small letters
  bool lowered_ = true;  // else Has searches unlowered_
  std::string_view unlowered_;
  std::vector<std::string_view> matches_;  // texts of the latest extraction
  std::vector<std::string_view> parameters_;
  std::vector<std::string_view> statements_;
  std::vector<ClosingKeyword> closings_;  // of line_
  std::size_t closedAt_ = 0;              // in line_, see Closes
  std::string compact_;                   // one parameter without its blanks
  std::int64_t lineNumber_ = 0;
  std::string pendingDoc_;
  std::string includePath_;
  bool includePathFromHoldingFile_ = false;
  const std::string_view fileName_;  // without its directory
  bool inBlock_ = false;
  bool inStructure_ = false;
  bool inEnumeration_ = false;
  bool inMacro_ = false;
  bool inProcedure_ = false;
  bool procedureRecord_ = false;  // the open procedure block has a record
};

FileScan::FileScan(const ScanContext& context, std::int32_t fileIndex, std::string_view path)
    : scan_(std::make_unique<Scan>(context, fileIndex, path)) {}

FileScan::~FileScan() = default;

void FileScan::Line(std::string_view line) {
  scan_->Line(line);
  scan_->ReleaseBuffers();
}

}  // namespace scrivel
