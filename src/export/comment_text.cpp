#include "export/comment_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "export/doc_tags.h"
#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

using syntax::IsNameStart;
using syntax::IsWordChar;

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text) { return TrimBytes(text, kBlanks); }

// ----- characters

// The UTF-8 sequence at text[at]: its length (1 for a stray byte).
std::size_t GlyphLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  std::size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (at + n > text.size()) n = text.size() - at;
  return n;
}

// Box drawing and block elements (U+2500 to U+259F): lines, not letters.
bool IsBoxGlyph(std::string_view glyph) {
  if (glyph.size() != 3 || static_cast<unsigned char>(glyph[0]) != 0xE2) return false;
  const auto b1 = static_cast<unsigned char>(glyph[1]);
  const auto b2 = static_cast<unsigned char>(glyph[2]);
  return b1 == 0x94 || b1 == 0x95 || (b1 == 0x96 && b2 <= 0x9F);
}

// A letter or digit: ASCII ones and every other character that is not a
// box glyph (the authors write in many scripts).
bool IsTextGlyph(std::string_view glyph) {
  if (glyph.size() == 1) {
    const char c = glyph[0];
    return IsWordChar(c) && c != '_';
  }
  return !IsBoxGlyph(glyph);
}

bool HasText(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = GlyphLength(line, i);
    if (IsTextGlyph(line.substr(i, n))) return true;
    i += n;
  }
  return false;
}

// The first and the last glyph of a trimmed, non-empty line.
std::string_view FirstGlyph(std::string_view line) { return line.substr(0, GlyphLength(line, 0)); }
std::string_view LastGlyph(std::string_view line) {
  std::size_t at = line.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) --at;
  return line.substr(at);
}

// What may frame a row of a box: a glyph of a box, or punctuation that
// authors draw boxes with.
bool IsFrameGlyph(std::string_view glyph) {
  if (IsBoxGlyph(glyph)) return true;
  if (glyph.size() != 1) return false;
  constexpr std::string_view kFrames = "|*#=!+:";
  return kFrames.find(glyph[0]) != std::string_view::npos;
}

// ----- lines

// A line of punctuation or box glyphs only: a separator, or a box's border.
bool IsRule(std::string_view line) { return !line.empty() && !HasText(line); }

// A row framed left and right: "* text *", "║ a │ b ║", "| a |".
bool IsFramedRow(std::string_view line) {
  if (line.size() < 3) return false;
  const std::string_view first = FirstGlyph(line);
  const std::string_view last = LastGlyph(line);
  if (first.size() + last.size() >= line.size() || !IsFrameGlyph(first)) return false;
  // "║ a │ b ╢" closes with another glyph of the box; ASCII frames repeat.
  return first.size() == 1 ? first == last : IsBoxGlyph(last);
}

// The length of the run of c at the start (or, backwards, the end) of line.
std::size_t RunAtStart(std::string_view line, char c) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == c) ++n;
  return n;
}
std::size_t RunAtEnd(std::string_view line, char c) {
  std::size_t n = 0;
  while (n < line.size() && line[line.size() - 1 - n] == c) ++n;
  return n;
}

// "######## Procedures ########", "---- Structures ----": a title between
// two runs of the same punctuation.
bool IsBannerLine(std::string_view line) {
  if (line.empty() || IsWordChar(line[0]) || static_cast<unsigned char>(line[0]) >= 0x80) {
    return false;
  }
  const char c = line[0];
  return RunAtStart(line, c) >= 2 && RunAtEnd(line, c) >= 2 && RunAtStart(line, c) < line.size();
}

// A few words that end no sentence and line up no columns ("Structures",
// "Test Procedures", "M O D U L E S"): what a banner frames.
bool IsTitle(std::string_view line) {
  if (line.find("  ") != std::string_view::npos || line.find('\t') != std::string_view::npos) {
    // Letters spaced out are one word.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i] != ' ' && line[i + 1] != ' ') return false;
    }
    return true;
  }
  constexpr std::string_view kEnds = ".!?:,;";
  if (kEnds.find(line.back()) != std::string_view::npos) return false;
  std::size_t words = 1;
  for (const char c : line) words += c == ' ' ? 1 : 0;
  return words <= 6;
}

// The line without the prefixes ";/", ";//" and the fold markers ";{" (its
// title kept) and ";}" (dropped whole: false). A line with none keeps its
// indentation.
bool WithoutPrefixes(std::string_view& line) {
  const std::string_view written = TrimBytes(line, "\r");
  line = Trimmed(line);
  bool stripped = false;
  const auto strip = [&line, &stripped](std::size_t n) {
    line.remove_prefix(n);
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    stripped = true;
  };
  if (line.starts_with("//")) {
    strip(2);
  } else if (line == "/" || line.starts_with("/ ") || line.starts_with("/\t")) {
    strip(1);
  }
  if (line == "}" || line.starts_with("} ") || line.starts_with("}\t")) return false;
  if (line == "{" || line.starts_with("{ ") || line.starts_with("{\t")) strip(1);
  line = Trimmed(line);
  if (!stripped && !line.empty()) {
    line = written.substr(0, written.find_last_not_of(kBlanks) + 1);
  }
  return true;
}

// ----- code

// Keywords as the editor writes them: code commented out keeps their case,
// prose ("for singletons") need not.
bool IsKeyword(std::string_view word, std::initializer_list<std::string_view> keywords) {
  for (const std::string_view keyword : keywords) {
    if (word == keyword) return true;
  }
  return false;
}

// The words that join operands, in any case.
bool IsOperatorWord(std::string_view word) {
  for (const std::string_view op : {"And", "Or", "XOr", "Not", "To", "Step"}) {
    if (EqualsIgnoringAsciiCase(word, op)) return true;
  }
  return false;
}

// The language's own types, as a suffix: "size.i", "name.s".
bool IsBasicType(std::string_view type) {
  constexpr std::string_view kTypes = "bacwuliqfds";
  return type.size() == 1 &&
         kTypes.find(static_cast<char>(type[0] | 0x20)) != std::string_view::npos;
}

// A small reader of PureBasic expressions over one statement, on the
// language's lexical rules: enough to tell a statement from a sentence.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  bool AtEnd() {
    Blanks();
    return at_ >= text_.size();
  }
  bool Take(std::string_view token) {
    Blanks();
    if (text_.substr(at_).starts_with(token)) {
      at_ += token.size();
      return true;
    }
    return false;
  }
  std::string_view PeekWord() {
    Blanks();
    std::size_t end = at_;
    while (end < text_.size() && IsWordChar(text_[end])) ++end;
    return text_.substr(at_, end - at_);
  }
  std::string_view Word() {
    const std::string_view word = PeekWord();
    at_ += word.size();
    return word;
  }

  // A bracket group at the cursor, skipped whole; false for none or one
  // that is not closed.
  bool Group() {
    Blanks();
    if (at_ >= text_.size() || (text_[at_] != '(' && text_[at_] != '[')) return false;
    const std::size_t close = syntax::ListEnd(text_, at_);
    if (close >= text_.size()) return false;
    at_ = close + 1;
    return true;
  }

  // A name as code writes it: "*p", "#X$", "a.i", "Node\next\x", "M::F",
  // with calls and indexes after it ("List()\f", "a(1)\x").
  bool Name() {
    Blanks();
    if (at_ < text_.size() && (text_[at_] == '*' || text_[at_] == '#')) ++at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_])) return false;
    while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
    for (;;) {
      if (at_ < text_.size() && text_[at_] == '$') ++at_;
      if (text_.substr(at_).starts_with("::")) {
        at_ += 2;
      } else if (at_ < text_.size() && (text_[at_] == '\\' || text_[at_] == '.')) {
        ++at_;
      } else if (at_ < text_.size() && (text_[at_] == '(' || text_[at_] == '[')) {
        if (!Group()) return false;
        continue;
      } else {
        return true;
      }
      if (at_ < text_.size() && text_[at_] == '*') ++at_;
      if (at_ >= text_.size() || !IsNameStart(text_[at_])) return false;
      while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
    }
  }

  bool Operand() {
    Blanks();
    while (Take("-") || Take("!") || Take("~") || Take("@") || Take("?")) {
    }
    if (EqualsIgnoringAsciiCase(PeekWord(), "Not")) Word();
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (syntax::IsQuote(c)) {
      at_ = syntax::SkipString(text_, at_);
      return true;
    }
    if (c == '~' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
      at_ = syntax::SkipString(text_, at_ + 1);
      return true;
    }
    if (c == '(') return Group();
    if (c == '$' || c == '%' || (c >= '0' && c <= '9')) {
      ++at_;
      while (at_ < text_.size() && (IsWordChar(text_[at_]) || text_[at_] == '.')) ++at_;
      return true;
    }
    return Name();
  }

  bool Operator() {
    Blanks();
    for (const std::string_view op : {"<>", "<=", ">=", "=<", "=>", "<<", ">>", "+", "-", "*", "/",
                                      "&", "|", "!", "%", "=", "<", ">"}) {
      if (Take(op)) return true;
    }
    if (IsOperatorWord(PeekWord()) && !EqualsIgnoringAsciiCase(PeekWord(), "Not")) {
      Word();
      return true;
    }
    return false;
  }

  // operand (operator operand)* up to the end of the statement.
  bool Expression() {
    if (!Operand()) return false;
    while (!AtEnd()) {
      if (!Operator() || !Operand()) return false;
    }
    return true;
  }

  // A list of expressions separated by ",".
  bool Expressions() {
    std::vector<syntax::Part> items;
    syntax::SplitList(text_.substr(at_), items);
    for (const syntax::Part& item : items) {
      if (!Reader(item.text).Expression()) return false;
    }
    return true;
  }

  // Global/Define/Protected items: "a", "*p.Node = 0", "Dim a(10)",
  // "NewList l.s()", each as a name with an optional value. One bare name
  // ("Define Variables") is a title, not code.
  bool Items() {
    std::vector<syntax::Part> items;
    syntax::SplitList(text_.substr(at_), items);
    bool marked = items.size() > 1;
    for (const syntax::Part& item : items) {
      Reader r(item.text);
      if (IsKeyword(r.PeekWord(), {"Dim", "NewList", "NewMap", "List", "Map", "Array"})) {
        r.Word();
        marked = true;
      }
      const std::string_view name = r.Rest();
      if (!r.Name()) return false;
      if (name.find_first_of("*$.(") != std::string_view::npos) marked = true;
      if (r.AtEnd()) continue;
      if (!r.Take("=") || !r.Expression()) return false;
      marked = true;
    }
    return marked;
  }

  std::string_view Rest() {
    Blanks();
    return text_.substr(at_);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Block ends and words that make a statement alone and read as no word of
// prose.
constexpr std::array kAlone = {"EndProcedure",
                               "EndIf",
                               "EndSelect",
                               "EndStructure",
                               "EndEnumeration",
                               "EndMacro",
                               "EndModule",
                               "EndWith",
                               "EndInterface",
                               "EndImport",
                               "EndDataSection",
                               "EndDeclareModule",
                               "EndStructureUnion",
                               "CompilerEndIf",
                               "CompilerElse",
                               "CompilerEndSelect",
                               "Wend",
                               "ForEver",
                               "EnableExplicit",
                               "DisableExplicit",
                               "ProcedureReturn",
                               "StructureUnion",
                               "DataSection",
                               "EnableASM",
                               "DisableASM"};

bool IsAloneWord(std::string_view word) {
  for (const std::string_view alone : kAlone) {
    if (word == alone) return true;
  }
  return false;
}

// A call whose arguments read as parameters ("Add(*out.Vector, a.f)"):
// a signature quoted in prose, not a call.
bool ArgumentsAreParameters(std::string_view call) {
  const std::size_t open = call.find('(');
  if (open == std::string_view::npos || !call.ends_with(")")) return false;
  std::vector<syntax::Part> arguments;
  syntax::SplitList(call.substr(open + 1, call.size() - open - 2), arguments);
  for (const syntax::Part& argument : arguments) {
    Reader r(argument.text);
    const std::string_view text = r.Rest();
    if (!r.Name()) continue;
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos && text.find_first_of("\\(") > dot) return true;
  }
  return false;
}

// "x = a + b": an assignment of names and numbers only, as a formula in
// prose writes it; code calls, points or names constants.
bool IsFormula(std::string_view lvalue, std::string_view value) {
  if (lvalue.find_first_of("*\\(.#") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '#' || c == '@' || c == '"' || c == '\'' || c == '\\' || (c == '*' && i == 0)) {
      return false;
    }
    if (c == '(' && i > 0 && IsWordChar(value[i - 1])) return false;
  }
  return true;
}

// One statement (a part between ":") that reads as code; alone when it is
// all its line holds.
bool StatementReads(std::string_view statement, bool alone) {
  Reader r(statement);
  if (r.AtEnd()) return false;
  const std::string_view first = r.PeekWord();
  if (!first.empty() && IsAloneWord(first)) {
    r.Word();
    if (first == "ProcedureReturn" && !r.AtEnd()) return r.Expression();
    return r.AtEnd();
  }
  if (IsKeyword(first, {"Procedure", "ProcedureC", "ProcedureDLL", "ProcedureCDLL", "Declare",
                        "DeclareC", "DeclareDLL", "DeclareCDLL", "Prototype", "PrototypeC"})) {
    r.Word();
    if (r.Take(".") && r.Word().empty()) return false;
    if (!r.Name()) return false;
    return r.AtEnd() && statement.find('(') != std::string_view::npos &&
           Trimmed(statement).ends_with(")");
  }
  if (IsKeyword(first, {"Macro"})) {
    r.Word();
    if (!r.Name()) return false;
    return r.AtEnd();
  }
  if (IsKeyword(first, {"Structure", "Interface", "Module", "DeclareModule", "UseModule",
                        "UnuseModule", "Goto", "Gosub"})) {
    r.Word();
    if (!r.Name()) return false;
    if (IsKeyword(r.PeekWord(), {"Extends"})) {
      r.Word();
      if (!r.Name()) return false;
    }
    if (IsKeyword(r.PeekWord(), {"Align"})) {
      r.Word();
      return r.Expression();
    }
    return r.AtEnd();
  }
  if (IsKeyword(first, {"Enumeration", "EnumerationBinary"})) {
    r.Word();
    return r.AtEnd() || r.Expression();
  }
  if (IsKeyword(first, {"Global", "Define", "Protected", "Static", "Shared", "Threaded", "Dim",
                        "ReDim", "NewList", "NewMap"})) {
    const std::string_view keyword = r.Word();
    if (r.Take(".")) r.Word();
    if (IsKeyword(keyword, {"Dim", "ReDim", "NewList", "NewMap"})) return r.Name() && r.AtEnd();
    return r.Items();
  }
  if (IsKeyword(first, {"If", "ElseIf", "While", "Until", "Select", "With", "ForEach", "Debug",
                        "CompilerIf", "CompilerElseIf", "CompilerSelect", "Return", "XIncludeFile",
                        "IncludeFile", "IncludeBinary", "IncludePath", "Import", "ImportC"})) {
    r.Word();
    return r.Expression();
  }
  if (IsKeyword(first, {"For"})) {
    r.Word();
    return r.Name() && r.Take("=") && r.Expression();
  }
  if (IsKeyword(first, {"Case", "CompilerCase"})) {
    r.Word();
    return r.Expressions();
  }
  // An assignment, a compound one ("*p + 8") or a call.
  const std::string_view rest = r.Rest();
  if (!r.Name()) return false;
  const std::string_view lvalue = rest.substr(0, rest.size() - r.Rest().size());
  // A call, or a member written alone ("*next.Node", "size.i").
  if (r.AtEnd()) {
    if (lvalue.ends_with(")")) return !ArgumentsAreParameters(Trimmed(lvalue));
    if (!alone) return false;
    const std::size_t dot = lvalue.rfind('.');
    return lvalue.starts_with('*') ||
           (dot != std::string_view::npos && IsBasicType(Trimmed(lvalue.substr(dot + 1))));
  }
  if (r.Take("=")) {
    const std::string_view value = r.Rest();
    return r.Expression() && !IsFormula(Trimmed(lvalue), value);
  }
  const bool variable = lvalue.find_first_of("*\\(") != std::string_view::npos;
  return variable && r.Operator() && r.Expression();
}

// "int foo(char* p);", "void f(void);": a C declaration.
bool ReadsAsCPrototype(std::string_view line) {
  if (!line.ends_with(");")) return false;
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos || open == 0 || !IsWordChar(line[open - 1])) return false;
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : line.substr(0, open)) {
    if (IsWordChar(c)) {
      if (!inWord) ++words;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '*') {
      inWord = false;
    } else {
      return false;
    }
  }
  return words >= 2 && syntax::ListEnd(line, open) == line.size() - 2;
}

// ----- blocks

enum class LineKind : std::uint8_t { kBlank, kText, kBoxRow, kCode };

struct Line {
  std::string_view text;
  LineKind kind;
};

// The lines of a comment that are documentation, as CommentDocumentation
// keeps them.
std::vector<Line> DocumentationLines(std::string_view utf8, bool keepCode) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= utf8.size();) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (WithoutPrefixes(line)) lines.push_back(line);
    start = end + 1;
  }
  std::vector<Line> kept;
  for (std::size_t i = 0; i < lines.size();) {
    // A run of borders and framed rows: a box around one title is a banner,
    // around more it is kept whole.
    std::size_t end = i;
    std::size_t texts = 0;
    while (end < lines.size()) {
      const std::string_view bare = Trimmed(lines[end]);
      if (!IsRule(bare) && !IsFramedRow(bare)) break;
      if (HasText(bare)) ++texts;
      ++end;
    }
    if (texts >= 2 || (texts == 1 && end - i >= 2)) {
      if (texts >= 2) {
        for (std::size_t k = i; k < end; ++k) kept.push_back({lines[k], LineKind::kBoxRow});
      }
      i = end;
      continue;
    }
    std::string_view line = lines[i++];
    const std::string_view bare = Trimmed(line);
    if (bare.empty()) {
      kept.push_back({bare, LineKind::kBlank});
      continue;
    }
    if (IsRule(bare) || IsBannerLine(bare)) continue;
    if (ReadsAsCode(bare)) {
      kept.push_back({line, LineKind::kCode});
      continue;
    }
    // A title between two rules is a banner too.
    if (i >= 2 && i < lines.size() && IsRule(Trimmed(lines[i - 2])) && IsRule(Trimmed(lines[i])) &&
        IsTitle(bare)) {
      continue;
    }
    // ";* text": the prefix of a starred column, not a pointer ("*p = 0").
    if (bare.starts_with("* ") || bare.starts_with("*\t")) {
      line = Trimmed(bare.substr(1));
      if (ReadsAsCode(line)) {
        kept.push_back({line, LineKind::kCode});
        continue;
      }
    }
    kept.push_back({line, LineKind::kText});
  }
  // Code indented deeper than the prose around it is the prose's example;
  // other code is code commented out.
  std::size_t prose = std::string_view::npos;
  for (const Line& line : kept) {
    if (line.kind == LineKind::kText) prose = std::min(prose, line.text.find_first_not_of(" \t"));
  }
  if (keepCode) return kept;
  std::erase_if(kept, [prose](const Line& line) {
    return line.kind == LineKind::kCode &&
           (prose == std::string_view::npos || line.text.find_first_not_of(" \t") <= prose);
  });
  return kept;
}

// The columns (in characters) where a line's text goes on after a gap of
// two blanks or a tab: where a table written with blanks has its columns.
std::vector<std::size_t> GapColumns(std::string_view line) {
  std::vector<std::size_t> columns;
  std::size_t column = 0;
  std::size_t blanks = 0;
  bool text = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++blanks;
      if (c == '\t') blanks = 2;
      column += c == '\t' ? 4 - column % 4 : 1;
      ++i;
      continue;
    }
    if (text && blanks >= 2) columns.push_back(column);
    blanks = 0;
    text = true;
    i += GlyphLength(line, i);
    ++column;
  }
  return columns;
}

// Two lines whose gaps end in the same column: rows of one table.
bool SharesAColumn(std::string_view a, std::string_view b) {
  // Both rise from left to right: one pass over the two.
  const std::vector<std::size_t> first = GapColumns(a);
  const std::vector<std::size_t> second = GapColumns(b);
  for (std::size_t i = 0, k = 0; i < first.size() && k < second.size();) {
    if (first[i] == second[k]) return true;
    (first[i] < second[k] ? i : k) += 1;
  }
  return false;
}

bool IsListLine(std::string_view line) {
  line = Trimmed(line);
  return line.starts_with("- ") && line.size() > 2;
}

}  // namespace

bool ReadsAsCode(std::string_view line) {
  line = Trimmed(line);
  if (line.empty()) return false;
  if (ReadsAsCPrototype(line)) return true;
  const std::string_view code = Trimmed(line.substr(0, syntax::CodeEnd(line)));
  // "VAR(x):" introduces what follows.
  if (code.empty() || code.ends_with(':')) return false;
  std::vector<syntax::Part> parts;
  syntax::SplitStatements(code, parts);
  std::vector<std::string_view> statements;
  for (const syntax::Part& part : parts) {
    const std::string_view statement = Trimmed(part.text);
    if (!statement.empty()) statements.push_back(statement);
  }
  if (statements.empty()) return false;
  // A macro on one line: its body may be in any language.
  if (statements.size() > 1 && statements.front().starts_with("Macro ") &&
      statements.back() == "EndMacro") {
    return StatementReads(statements.front(), false);
  }
  for (const std::string_view statement : statements) {
    if (!StatementReads(statement, statements.size() == 1)) return false;
  }
  return true;
}

namespace {

std::string Documentation(std::string_view utf8, bool keepCode) {
  const std::vector<Line> lines = DocumentationLines(utf8, keepCode);
  std::string documentation;
  bool any = false;
  bool blank = false;
  for (const Line& line : lines) {
    if (line.kind == LineKind::kBlank) {
      blank = any;
      continue;
    }
    if (any) documentation += blank ? "\n\n" : "\n";
    blank = false;
    documentation.append(line.text);
    any = true;
  }
  return HasText(documentation) ? documentation : std::string();
}

}  // namespace

std::string CommentDocumentation(std::string_view utf8) { return Documentation(utf8, false); }

std::string LineCommentDocumentation(std::string_view utf8) { return Documentation(utf8, true); }

std::vector<CommentBlock> CommentBlocks(std::string_view documentation) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= documentation.size();) {
    std::size_t end = documentation.find('\n', start);
    if (end == std::string_view::npos) end = documentation.size();
    lines.push_back(documentation.substr(start, end - start));
    start = end + 1;
  }
  std::vector<CommentBlock> blocks;
  const auto add = [&blocks](CommentBlock::Kind kind, std::string_view line) {
    if (blocks.empty() || blocks.back().kind != kind) blocks.push_back({kind, {}});
    blocks.back().lines.push_back(line);
  };
  for (std::size_t i = 0; i < lines.size();) {
    const std::string_view line = lines[i];
    if (Trimmed(line).empty()) {
      blocks.push_back({});  // a paragraph ends; empty blocks are dropped below
      ++i;
      continue;
    }
    // A box, or two or more lines in columns: preformatted.
    std::size_t end = i;
    while (end < lines.size() && (IsRule(Trimmed(lines[end])) || IsFramedRow(Trimmed(lines[end]))))
      ++end;
    if (end - i < 2) {
      end = i + 1;
      while (end < lines.size() && SharesAColumn(lines[end - 1], lines[end])) ++end;
    }
    if (end - i >= 2) {
      blocks.push_back({CommentBlock::Kind::kPreformatted, {}});
      for (; i < end; ++i) blocks.back().lines.push_back(lines[i]);
      blocks.push_back({});
      continue;
    }
    // Items, each with the lines indented deeper than its "- " after it.
    std::vector<std::string_view> items;
    end = i;
    while (end < lines.size() && IsListLine(lines[end])) {
      const std::size_t indent = lines[end].find_first_not_of(" \t");
      const std::string_view item = Trimmed(lines[end]).substr(2);
      std::size_t last = end++;
      while (end < lines.size() && !IsListLine(lines[end]) && !Trimmed(lines[end]).empty() &&
             lines[end].find_first_not_of(" \t") > indent) {
        last = end++;
      }
      const std::string_view tail = lines[last];
      items.push_back(
          documentation.substr(static_cast<std::size_t>(item.data() - documentation.data()),
                               static_cast<std::size_t>(tail.data() + tail.size() - item.data())));
    }
    if (items.size() >= 2) {
      blocks.push_back({CommentBlock::Kind::kList, std::move(items)});
      blocks.push_back({});
      i = end;
      continue;
    }
    add(CommentBlock::Kind::kParagraph, line);
    ++i;
  }
  std::erase_if(blocks, [](const CommentBlock& block) { return block.lines.empty(); });
  return blocks;
}

std::string CommentSummary(std::string_view documentation) {
  const std::vector<CommentBlock> blocks = CommentBlocks(documentation);
  if (blocks.empty()) return {};
  const CommentBlock& first = blocks.front();
  if (first.kind == CommentBlock::Kind::kPreformatted) {
    for (std::string_view line : first.lines) {
      line = Trimmed(line);
      if (!HasText(line)) continue;
      if (IsFramedRow(line)) {
        line = line.substr(FirstGlyph(line).size());
        line = line.substr(0, line.size() - LastGlyph(line).size());
      }
      return Summary(line);
    }
  }
  std::string text;
  for (const std::string_view line : first.lines) {
    if (!text.empty()) text += '\n';
    text.append(line);
  }
  return Summary(text);
}

}  // namespace scrivel
