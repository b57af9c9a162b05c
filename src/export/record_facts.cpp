/*
 * Answers questions about one record of a parsed PureBasic model, such as its name, signature,
 * documentation, parameters and to-dos. The constructor goes over the model once to build lookups
 * that later calls share: module comments, each procedure's Declare, group headings, used modules
 * and folded records. The query methods take a RecordRef, a kind and a position in that kind's
 * list, and mostly prefer the text the declaration reader kept to the scanner's own fields.
 * Documentation is built in steps: OwnDocumentation reads one record, ChosenDocumentation adds a
 * procedure's Declare, and DocumentationOf moves labels out of the comment.
 */
#include "export/record_facts.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "export/comment_text.h"
#include "export/field_parts.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

std::string Utf8(std::string_view text) { return SourceTextUtf8(text); }

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
}

// The texts between the top-level commas of the first bracket pair of a
// declaration ("" parts for none).
std::vector<std::string_view> BracketParts(std::string_view text) {
  // The parts are views into text, so the caller must keep that string alive while it uses them;
  // ParametersOf holds its declaration in a local for this reason. A list "(a, b(3, 4))" gives two
  // parts, since the inner comma is not at the top level.
  std::vector<std::string_view> parts;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return parts;
  const std::size_t close = syntax::ListEnd(text, open);
  std::vector<syntax::Part> items;
  syntax::SplitList(text.substr(open + 1, close - open - 1), items);
  for (const syntax::Part& item : items) parts.push_back(item.text);
  return parts;
}

// What follows the first "=" of a parameter outside strings and brackets.
std::string_view DefaultOf(std::string_view parameter) {
  const std::size_t at = syntax::DefaultAt(parameter);
  return at == std::string_view::npos ? std::string_view() : TrimSpaces(parameter.substr(at + 1));
}

std::vector<MemberFacts> Paired(std::string_view members, std::string_view docs) {
  std::vector<MemberFacts> result;
  if (members.empty()) return result;
  const auto texts = SplitParts(members, '|');
  // The model keeps member docs only for the lines that carry one, so they
  // pair with their members only where every member has its own.
  const auto comments = docs.empty() ? std::vector<std::string_view>() : SplitParts(docs, '|');
  const bool pairs = comments.size() == texts.size();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    MemberFacts member;
    member.text = Utf8(TrimSpaces(texts[i]));
    if (pairs) member.comment = Utf8(TrimSpaces(comments[i]));
    // The name ends at the first type dot, bracket, "=" or ";": "x.l" gives "x", and "#Red = 1"
    // gives "#Red" once the blank is trimmed. Without such a mark npos keeps the whole text.
    member.name = Utf8(TrimSpaces(texts[i].substr(0, texts[i].find_first_of(".([=;"))));
    result.push_back(std::move(member));
  }
  return result;
}

// The text after "KEY :" when a header line is that field ("DESC : Wraps
// buffers", any case, blanks around the ":"); nullopt otherwise.
std::optional<std::string_view> FieldText(std::string_view line, std::string_view key) {
  line = TrimSpaces(line);
  // Only the line is folded, so key must be given in lower case. The ":" test below keeps a short
  // key from matching a longer one: "Description : x" passes here for "desc", but what is left,
  // "ription : x", has no ":" in front.
  if (line.size() < key.size() || FoldedAscii(std::string(line.substr(0, key.size()))) != key) {
    return std::nullopt;
  }
  const std::string_view rest = TrimSpaces(line.substr(key.size()));
  if (!rest.starts_with(':')) return std::nullopt;
  return TrimSpaces(rest.substr(1));
}

// A header written as fields ("FILE : x.pb", "NAME : ...", "DESC : ...")
// says what the module does in its description fields, else in its name;
// "" when it has neither.
std::string HeaderFields(std::string_view documentation) {
  // Description lines are joined in the order they stand, while for the name the first one that is
  // not empty wins. A line matches at most one of the three description keys, so its text is not
  // added twice.
  std::string description;
  std::string name;
  for (const std::string_view line : SplitParts(documentation, '\n')) {
    for (const std::string_view key : {"desc", "description", "comment"}) {
      if (const auto text = FieldText(line, key); text && !text->empty()) {
        if (!description.empty()) description += '\n';
        description.append(*text);
      }
    }
    if (const auto text = FieldText(line, "name"); text && name.empty()) name = *text;
  }
  return description.empty() ? name : description;
}

// A file's header comment as a module's documentation: its paragraphs
// without those that are a licence or copyright notice, which head most
// files and say nothing of what the module does; of a header written as
// fields, what they say of the module.
std::string FileHeaderDocumentation(std::string_view utf8) {
  const std::string documentation = CommentDocumentation(utf8);
  if (std::string fields = HeaderFields(documentation); !fields.empty()) return fields;
  std::string kept;
  std::size_t at = 0;
  while (at < documentation.size()) {
    std::size_t end = documentation.find("\n\n", at);
    if (end == std::string::npos) end = documentation.size();
    const std::string_view paragraph = std::string_view(documentation).substr(at, end - at);
    const std::string folded = FoldedAscii(std::string(paragraph));
    // The words are looked for anywhere in the folded paragraph, so one of them drops the whole
    // paragraph; "warrant" takes in "warranty" and "warranties".
    const bool notice = folded.find("copyright") != std::string::npos ||
                        folded.find("licence") != std::string::npos ||
                        folded.find("license") != std::string::npos ||
                        folded.find("warrant") != std::string::npos;
    if (!notice && !TrimSpaces(paragraph).empty()) {
      if (!kept.empty()) kept += "\n\n";
      kept.append(paragraph);
    }
    at = end + 2;
  }
  return kept;
}

// The most of a group's comment each record of its run shows.
constexpr std::size_t kGroupShown = 256;

// A text cut to kGroupShown bytes, at a character, "…" after the cut.
std::string Clipped(std::string text) {
  if (text.size() <= kGroupShown) return text;
  // The text is longer than 256 bytes here, so text[end] exists. If a three-byte character starts
  // at byte 255, byte 256 is a continuation byte and end steps back to 255, leaving that character
  // out whole. The mark adds three bytes, so a result can be up to 259 bytes long.
  std::size_t end = kGroupShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + "\xE2\x80\xA6";
}

const AsWritten kNothingWritten;

// What the declaration reader kept of a record as written; nothing for the
// kinds it keeps nothing of.
const AsWritten& WrittenOf(const Model& m, RecordRef ref) {
  // The position is not checked: ref must lie within the list of its kind. Callers need no special
  // case for modules and include files, which get the shared default object.
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kProcedure:
      return m.ProcedureList[i].Written;
    case Kind::kConstant:
      return m.ConstantList[i].Written;
    case Kind::kLinkedList:
      return m.LinkedListList[i].Written;
    case Kind::kArray:
      return m.ArrayList[i].Written;
    case Kind::kMacro:
      return m.MacroList[i].Written;
    case Kind::kEnumeration:
      return m.EnumerationList[i].Written;
    case Kind::kStructure:
      return m.StructureList[i].Written;
    case Kind::kPrototype:
      return m.PrototypeList[i].Written;
    case Kind::kInterface:
      return m.InterfaceList[i].Written;
    case Kind::kVariable:
      return m.VariableList[i].Written;
    case Kind::kMap:
      return m.MapList[i].Written;
    case Kind::kImport:
      return m.ImportList[i].Written;
    case Kind::kDeclare:
      return m.DeclareList[i].Written;
    case Kind::kModule:
    case Kind::kIncludeFile:
      break;
  }
  return kNothingWritten;
}

std::vector<MemberFacts> Methods(const std::vector<MethodAsWritten>& methods) {
  std::vector<MemberFacts> result;
  for (const MethodAsWritten& method : methods) {
    result.push_back({Utf8(method.Text.empty() ? method.Name : method.Text), Utf8(method.Comment),
                      Utf8(method.Name), "", method.Line});
  }
  return result;
}

// The first name of a declaration after its keyword, whole: what follows
// the first word up to a "," outside brackets and strings ("Dim a(2, 3), b(4)"
// gives "a(2, 3)").
std::string_view FirstDeclared(std::string_view text) {
  // Steps over the keyword and any type stuck to it, up to the first blank, so that the split
  // starts at the first declared name. An empty result sends NameOf to the scanner's name.
  std::size_t i = 0;
  while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
  std::vector<syntax::Part> items;
  syntax::SplitList(TrimSpaces(text.substr(i)), items);
  return TrimSpaces(items.front().text);
}

// A variable gives its own type when a "." follows its name ("a.l",
// "a .l").
bool HasOwnType(std::string_view item) {
  // Cutting at "=" or "(" first keeps a dot in a value from counting: "a = 1.5" has no type of its
  // own, "a.d = 1.5" has.
  const std::size_t end = std::min(item.find_first_of("=("), item.size());
  return item.substr(0, end).find('.') != std::string_view::npos;
}

}  // namespace

RecordFacts::RecordFacts(const Catalog& catalog)
    : catalog_(catalog),
      projectName_(Utf8(catalog.model().Settings.Name)),
      projectAuthor_(Utf8(catalog.model().Settings.Author)),
      projectVersion_(Utf8(catalog.model().Settings.Version)) {
  // One entry is made per module, in list order, since OwnDocumentation indexes modules_ by the
  // record's position. The module's own comment wins; the header of its file stands in only when
  // that comment is empty, and fromFile records it.
  for (const ModuleEntry& module : model().ModuleList) {
    std::string comment = CommentDocumentation(Utf8(module.Comment));
    bool fromFile = false;
    if (comment.empty()) {
      comment = FileHeaderDocumentation(Utf8(module.FileComment));
      fromFile = !comment.empty();
    }
    modules_.push_back({Utf8(module.Name), std::move(comment), fromFile});
  }
  // Turns the links from Declares to procedures around: one slot per procedure, -1 for none. Links
  // outside the list are passed over, and the < 0 test lets the first of several Declares keep the
  // slot.
  declareOf_.assign(model().ProcedureList.size(), -1);
  const auto& declares = model().DeclareList;
  for (std::size_t i = 0; i < declares.size(); ++i) {
    const std::int32_t procedure = declares[i].Procedure;
    if (procedure >= 0 && static_cast<std::size_t>(procedure) < declareOf_.size() &&
        declareOf_[static_cast<std::size_t>(procedure)] < 0) {
      declareOf_[static_cast<std::size_t>(procedure)] = static_cast<std::int64_t>(i);
    }
  }
  // Records that share one group text share its address too, so the address is the key and the
  // text is worked out once for them. OwnDocumentation looks it up with at(), which throws on a
  // missing key, so a kind that can carry a group comment has to be covered by this loop.
  for (const KindTraits& traits : kKinds) {
    const std::size_t count = CountOf(model(), traits.kind);
    for (std::size_t i = 0; i < count; ++i) {
      const SharedText& group =
          WrittenOf(model(), {traits.kind, static_cast<std::uint32_t>(i)}).GroupComment;
      if (group.empty() || groups_.contains(group.view().data())) continue;
      GroupTexts texts;
      texts.whole = CommentDocumentation(Utf8(group.view()));
      // A group of up to 256 bytes is shown in full. A longer one is reduced to its summary first,
      // and that is clipped only if it is over the limit too.
      texts.shown =
          texts.whole.size() <= kGroupShown ? texts.whole : Clipped(CommentSummary(texts.whole));
      groups_.emplace(group.view().data(), std::move(texts));
    }
  }
  // seen drops repeats per file while usedModules_ keeps the order of first use: UseModule A, B, A
  // in one file gives A, B. Names are compared as written, so another case counts as another name.
  std::unordered_map<std::int32_t, std::unordered_set<std::string>> seen;
  for (const UseModuleEntry& use : model().UseModuleList) {
    if (use.IsUnuse != 0) continue;
    std::string name = Utf8(use.Name);
    if (seen[use.FileIndex].insert(name).second) {
      usedModules_[use.FileIndex].push_back(std::move(name));
    }
  }
  // The key is folded, as PureBasic names ignore case. The zero byte between module and name keeps
  // pairs apart that would otherwise run together, such as module "ab" with "c" and module "a"
  // with "bc".
  folds_ = RecordFolds(model(), [this](RecordRef ref) {
    return FoldedAscii(ModuleOf(ref) + '\0' + DisplayNameOf(ref));
  });
}

std::string RecordFacts::ModuleOf(RecordRef ref) const {
  return Utf8(WrittenOf(model(), ref).Module);
}

bool RecordFacts::IsPublic(RecordRef ref) const {
  const AsWritten& written = WrittenOf(model(), ref);
  // A record outside any module has no private side, so it counts as public whatever its IsPublic
  // says.
  return written.Module.empty() || written.IsPublic != 0;
}

std::string RecordFacts::NameOf(RecordRef ref) const {
  const Model& m = model();
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kArray:
    case Kind::kLinkedList: {
      // The scanner's name ends where its pattern stops ("Grid.l(8" of
      // "Dim Grid.l(8, 8)"); the statement as written holds it whole.
      const AsWritten& written = WrittenOf(m, ref);
      const std::string_view whole = FirstDeclared(written.Text);
      if (!whole.empty()) return Utf8(whole);
      break;
    }
    case Kind::kEnumeration:
      return Utf8(m.EnumerationList[i].Name);
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kIncludeFile:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
      break;
  }
  return Utf8(scrivel::NameOf(m, ref));
}

std::string RecordFacts::DisplayNameOf(RecordRef ref) const {
  const Model& m = model();
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMap: {
      const std::string_view name = scrivel::NameOf(m, ref);
      return Utf8(name.substr(0, std::min(name.find_first_of(".("), name.size())));
    }
    case Kind::kEnumeration: {
      // A nameless enumeration is called by its first member: "#Red = 1" gives "Enumeration #Red".
      // Those without members are plain "Enumeration", so within one module they share a fold key
      // as well.
      if (!m.EnumerationList[i].Name.empty()) return Utf8(m.EnumerationList[i].Name);
      const std::vector<MemberFacts> members = MembersOf(ref);
      if (members.empty()) return "Enumeration";
      const std::string& first = members.front().text;
      return "Enumeration " + std::string(TrimSpaces(
                                  std::string_view(first).substr(0, first.find_first_of(" =\t"))));
    }
    case Kind::kIncludeFile:
      return Utf8(m.IncludeList[i].Path + m.IncludeList[i].File);
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kImport:
    case Kind::kDeclare:
      return Utf8(scrivel::NameOf(m, ref));
  }
  return {};
}

// Returns the declaration as the reader kept it, and builds one from the scanner's fields only
// when there is no such text. Variables come first because their kept text lacks the keyword.
std::string RecordFacts::SignatureOf(RecordRef ref) const {
  const Model& m = model();
  const std::size_t i = ref.position;
  const AsWritten& written = WrittenOf(m, ref);
  if (ref.kind == Kind::kVariable && !written.Text.empty()) {
    // The reader keeps the variable's own part of the statement; the
    // keyword (with the statement's type, "Define.l a") is part of what the
    // author wrote.
    const VariableEntry& v = m.VariableList[i];
    std::string keyword = v.Keyword;
    // The statement's type is added only where the variable has none: with "Define" and "l", "a"
    // gives "Define.l a" but "b.s" gives "Define b.s".
    if (!v.Type.empty() && !HasOwnType(written.Text)) keyword += "." + v.Type;
    return Utf8(keyword.empty() ? written.Text : keyword + " " + written.Text);
  }
  if (!written.Text.empty()) return Utf8(written.Text);
  switch (ref.kind) {
    case Kind::kModule:
      return Utf8("DeclareModule " + m.ModuleList[i].Name);
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kDeclare:
      return Utf8(scrivel::NameOf(m, ref));
    case Kind::kMap:
      return Utf8(std::string(m.MapList[i].IsGlobal ? "Global " : "") + "NewMap " +
                  m.MapList[i].Name);
    case Kind::kImport:
      return Utf8(std::string(m.ImportList[i].IsC ? "ImportC" : "Import") + " \"" +
                  m.ImportList[i].Library + "\"");
    case Kind::kProcedure: {
      const ProcedureEntry& p = m.ProcedureList[i];
      return Utf8(std::string("Procedure") +
                  (p.IsC     ? "C"
                   : p.IsDLL ? "DLL"
                             : "") +
                  DeclarationOf(p));
    }
    case Kind::kConstant: {
      const ConstantEntry& c = m.ConstantList[i];
      return Utf8(c.Value.empty() ? c.Name : c.Name + " = " + c.Value);
    }
    case Kind::kLinkedList:
      return Utf8(std::string(m.LinkedListList[i].IsGlobal ? "Global " : "") + "NewList " +
                  m.LinkedListList[i].Name);
    case Kind::kArray:
      return Utf8(std::string(m.ArrayList[i].IsGlobal ? "Global " : "") + "Dim " +
                  m.ArrayList[i].Name);
    case Kind::kMacro:
      return Utf8(FirstLine(m.MacroList[i].Code));
    case Kind::kEnumeration:
      return "Enumeration";
    case Kind::kStructure:
      return Utf8("Structure " + m.StructureList[i].Name);
    case Kind::kIncludeFile:
      return Utf8(std::string(m.IncludeList[i].FromHoldingFile != 0
                                  ? "IncludeFile #PB_Compiler_FilePath + \""
                                  : "IncludeFile \"") +
                  m.IncludeList[i].Path + m.IncludeList[i].File + "\"");
  }
  return {};
}

// Reads one record alone, without its Declare and with labels still in the comment. Modules return
// early with the comment chosen in the constructor. For other kinds the block above and the
// end-of-line comment are joined by a blank line, and from says which of them were there.
RecordFacts::Documentation RecordFacts::OwnDocumentation(RecordRef ref) const {
  Documentation own;
  own.tags = ParseDocTags(Utf8(scrivel::DocOf(model(), ref)));
  if (ref.kind == Kind::kModule) {
    const ModuleFacts& module = modules_[ref.position];
    own.comment = module.comment;
    if (!own.comment.empty())
      own.from = module.fromFile ? Documentation::From::kFile : Documentation::From::kAbove;
    return own;
  }
  const AsWritten& written = WrittenOf(model(), ref);
  std::string_view lineComment = written.LineComment.view();
  // A continued Declare's closing line: the reader gives its comment to the
  // last parameter, which is on that line.
  if (lineComment.empty() && ref.kind == Kind::kDeclare && !written.Parameters.empty() &&
      written.Text.find('\n') != std::string::npos) {
    lineComment = written.Parameters.back().Comment;
  }
  const std::string above =
      written.GroupComment.empty() ? CommentDocumentation(Utf8(written.Comment.view())) : "";
  const std::string line = LineCommentDocumentation(Utf8(lineComment));
  own.comment = above;
  if (!above.empty() && !line.empty()) own.comment += "\n\n";
  own.comment += line;
  own.from = above.empty()
                 ? (line.empty() ? Documentation::From::kNone : Documentation::From::kLine)
             : line.empty() ? Documentation::From::kAbove
                            : Documentation::From::kAboveAndLine;
  if (!written.GroupComment.empty()) {
    const GroupTexts& group = groups_.at(written.GroupComment.view().data());
    // The one record that holds the block it stands above (the last of its
    // statement) shows it whole.
    const bool above = written.Comment.view().data() == written.GroupComment.view().data() &&
                       written.RepeatsComment == 0;
    own.group = above ? group.whole : group.shown;
  }
  return own;
}

RecordFacts::Documentation RecordFacts::DocumentationOf(RecordRef ref) const {
  Documentation documentation = ChosenDocumentation(ref);
  // Labels are taken out of the prose and filed with the tags, so they do not show up in both. A
  // comment that held nothing but labels ends up empty, and from goes back to kNone to match.
  LabelledComment split = SplitCommentLabels(documentation.comment);
  if (split.labels.empty()) return documentation;
  AddCommentLabels(split.labels, documentation.tags);
  documentation.comment = std::move(split.rest);
  if (documentation.comment.empty()) documentation.from = Documentation::From::kNone;
  return documentation;
}

RecordFacts::Documentation RecordFacts::ChosenDocumentation(RecordRef ref) const {
  Documentation own = OwnDocumentation(ref);
  if (ref.kind != Kind::kProcedure || declareOf_[ref.position] < 0) return own;
  Documentation declare =
      OwnDocumentation({Kind::kDeclare, static_cast<std::uint32_t>(declareOf_[ref.position])});
  // A heading over a list of Declares names the family the procedure is of.
  own.group = std::move(declare.group);
  // The Declare's text stands in only when the procedure has neither tags nor a comment. Otherwise
  // the procedure's own is kept, and a Declare comment that says something else goes to
  // own.declare, so equal texts are not given twice.
  if (own.tags.Empty() && own.comment.empty()) {
    own.tags = std::move(declare.tags);
    own.comment = std::move(declare.comment);
    own.from = own.comment.empty() ? Documentation::From::kNone : Documentation::From::kDeclare;
  } else if (declare.comment != own.comment) {
    own.declare = std::move(declare.comment);
  }
  return own;
}

std::string_view RecordFacts::FromName(Documentation::From from) {
  switch (from) {
    case Documentation::From::kAbove:
      return "above";
    case Documentation::From::kLine:
      return "line";
    case Documentation::From::kAboveAndLine:
      return "aboveAndLine";
    case Documentation::From::kDeclare:
      return "declare";
    case Documentation::From::kFile:
      return "file";
    case Documentation::From::kNone:
      break;
  }
  return "";
}

// Takes the first source that has text: the tagged description, the comment, then the group's
// heading. A record with only a heading over it thus still gets a summary.
std::string RecordFacts::Documentation::Summary() const {
  if (!tags.description.empty()) return scrivel::Summary(WithoutSeparatorLines(tags.description));
  if (!comment.empty()) return CommentSummary(comment);
  return CommentSummary(group);
}

std::vector<BodyLabel> RecordFacts::BodyTodosOf(RecordRef ref) const {
  std::vector<BodyLabel> todos;
  const auto lineTodos = [&](std::string_view comment, std::int64_t line) {
    for (CommentLabel& label : SplitCommentLabels(Utf8(comment)).labels) {
      if (label.kind == CommentLabel::Kind::kTodo) todos.push_back({line, std::move(label.text)});
    }
  };
  const AsWritten& written = WrittenOf(model(), ref);
  // Members and methods: each comment is its line's.
  if (ref.kind == Kind::kInterface || ref.kind == Kind::kImport) {
    const std::vector<MethodAsWritten>& methods = ref.kind == Kind::kInterface
                                                      ? model().InterfaceList[ref.position].Methods
                                                      : model().ImportList[ref.position].Functions;
    for (const MethodAsWritten& method : methods) lineTodos(method.Comment, method.Line);
    return todos;
  }
  for (const MemberAsWritten& member : written.Members) lineTodos(member.Comment, member.Line);
  if (ref.kind != Kind::kProcedure && ref.kind != Kind::kMacro) return todos;
  const std::string_view body = written.Body;
  if (body.empty()) return todos;
  // The body starts on the line after the declaration's last.
  const std::int64_t first =
      FirstLineOf(ref) + 1 + std::count(written.Text.begin(), written.Text.end(), '\n');
  // Whole-line comments run together into one block; an end-of-line comment
  // is a block of its own.
  std::string block;
  std::int64_t blockLine = 0;
  bool inBlock = false;
  const auto flush = [&] {
    if (!inBlock) return;
    inBlock = false;
    for (CommentLabel& label : SplitCommentLabels(Utf8(block)).labels) {
      if (label.kind != CommentLabel::Kind::kTodo) continue;
      todos.push_back({blockLine + static_cast<std::int64_t>(label.line), std::move(label.text)});
    }
    block.clear();
  };
  std::int64_t number = first;
  std::size_t start = 0;
  // start equals the size when the body ends in a line break; the empty last line is then still
  // looked at, and last leaves the loop.
  while (start <= body.size()) {
    std::size_t end = body.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = body.size();
    const std::string_view line = body.substr(start, end - start);
    const std::size_t code = syntax::CodeEnd(line);
    const bool whole = TrimSpaces(line.substr(0, code)).empty();
    // A line with code on it, or without a comment, ends the block before it. This has to come
    // before the line's own comment is added, or a comment after code would join the block above.
    if (!whole || code == line.size()) flush();
    if (code < line.size()) {
      // Steps over the comment mark and one blank, and takes off the "\r" of a line ended by CRLF.
      // Further blanks stay as part of the comment.
      std::string_view comment = line.substr(code + 1);
      if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
      if (comment.ends_with('\r')) comment.remove_suffix(1);
      if (inBlock) {
        block += '\n';
      } else {
        blockLine = number;
        inBlock = true;
      }
      block += comment;
      // Closed at once, so a whole-line comment on the next line starts a new block with its own
      // line number.
      if (!whole) flush();
    }
    ++number;
    if (last) break;
    start = end + 1;
  }
  flush();
  return todos;
}

// Blanks alone do not count as documentation. The declare field needs no test, as
// ChosenDocumentation fills it only where the procedure has tags or a comment already.
bool RecordFacts::Documentation::Documented() const {
  return !tags.Empty() || !TrimSpaces(comment).empty() || !TrimSpaces(group).empty();
}

std::int64_t RecordFacts::FirstLineOf(RecordRef ref) const { return LineOf(model(), ref); }

std::int64_t RecordFacts::LastLineOf(RecordRef ref) const {
  const std::int64_t last = WrittenOf(model(), ref).LastLine;
  return last > 0 ? last : FirstLineOf(ref);
}

std::vector<ParameterFacts> RecordFacts::ParametersOf(RecordRef ref) const {
  std::vector<ParameterFacts> parameters;
  const AsWritten& written = WrittenOf(model(), ref);
  if (!written.Parameters.empty()) {
    for (const ParameterAsWritten& p : written.Parameters) {
      // "()" alone marks a list or array parameter of no type.
      parameters.push_back({Utf8(p.Name), p.Type == "()" ? std::string() : Utf8(p.Type),
                            Utf8(p.Default), Utf8(p.Comment)});
    }
    return parameters;
  }
  if (ref.kind != Kind::kProcedure) return parameters;
  const ProcedureEntry& p = model().ProcedureList[ref.position];
  if (p.ParameterNames.empty()) return parameters;
  const auto names = SplitParts(p.ParameterNames, '|');
  const auto types = SplitParts(p.ParameterTypes, '|');
  // Defaults are read from the declaration as written, its parameters
  // split as the parse splits them.
  const std::string declaration = DeclarationOf(p);
  const auto parts = BracketParts(declaration);
  for (std::size_t n = 0; n < names.size(); ++n) {
    ParameterFacts parameter;
    parameter.name = Utf8(names[n]);
    if (n < types.size() && types[n] != " ") parameter.type = Utf8(types[n]);
    // Defaults are matched by position, so they are left out unless the split gives as many parts
    // as there are names; with 3 names and 2 parts a default could land on the wrong parameter.
    if (parts.size() == names.size()) parameter.defaultValue = Utf8(DefaultOf(parts[n]));
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

std::string RecordFacts::ReturnTypeOf(RecordRef ref) const {
  if (ref.kind == Kind::kPrototype) return Utf8(model().PrototypeList[ref.position].ReturnType);
  if (ref.kind == Kind::kDeclare) return Utf8(model().DeclareList[ref.position].ReturnType);
  if (ref.kind != Kind::kProcedure) return {};
  return Utf8(model().ProcedureList[ref.position].ReturnType);
}

std::string RecordFacts::ValueOf(RecordRef ref) const {
  if (ref.kind != Kind::kConstant) return {};
  const ConstantEntry& entry = model().ConstantList[ref.position];
  const std::string_view text = entry.Written->Text;
  // The value as written is preferred, taken after the first "=" outside strings and brackets:
  // "#Size = 4 * 8" gives "4 * 8". Without a "=" the scanner's Value is used.
  const std::size_t equals = syntax::DefaultAt(text);
  if (text.empty() || equals == std::string_view::npos) return Utf8(entry.Value);
  return Utf8(TrimBytes(text.substr(equals + 1), " \t\n\r"));
}

std::string RecordFacts::InProcedureOf(RecordRef ref) const {
  return Utf8(WrittenOf(model(), ref).InProcedure);
}

std::vector<MemberFacts> RecordFacts::MembersOf(RecordRef ref) const {
  if (ref.kind == Kind::kInterface) return Methods(model().InterfaceList[ref.position].Methods);
  if (ref.kind == Kind::kImport) {
    const std::vector<MethodAsWritten>& functions = model().ImportList[ref.position].Functions;
    std::vector<MemberFacts> members = Methods(functions);
    // Imported functions may share a name, so repeats get a number to keep their anchors apart.
    // Names are counted without regard to case: "Open" and then "open" get the anchors "Open" and
    // "open-2".
    std::unordered_map<std::string, int> met;
    for (std::size_t i = 0; i < members.size(); ++i) {
      members[i].name = Utf8(functions[i].Name);
      const int times = ++met[FoldedAscii(members[i].name)];
      members[i].anchor = members[i].name;
      if (times > 1) members[i].anchor += "-" + std::to_string(times);
    }
    return members;
  }
  const AsWritten& written = WrittenOf(model(), ref);
  if (!written.Members.empty()) {
    std::vector<MemberFacts> members;
    for (const MemberAsWritten& member : written.Members) {
      members.push_back({Utf8(member.Text.empty() ? member.Name : member.Text),
                         Utf8(member.Comment), Utf8(member.Name), "", member.Line});
    }
    return members;
  }
  if (ref.kind == Kind::kStructure) {
    const StructureEntry& s = model().StructureList[ref.position];
    return Paired(s.Fields, s.FieldDocs);
  }
  if (ref.kind == Kind::kEnumeration) {
    const EnumerationEntry& e = model().EnumerationList[ref.position];
    return Paired(e.Members, e.MemberDocs);
  }
  return {};
}

std::string RecordFacts::ExtendsOf(RecordRef ref) const {
  if (ref.kind == Kind::kInterface) return Utf8(model().InterfaceList[ref.position].Extends);
  return {};
}

std::optional<RecordRef> RecordFacts::DeclaredProcedureOf(RecordRef ref) const {
  if (ref.kind != Kind::kDeclare) return std::nullopt;
  const std::int32_t procedure = model().DeclareList[ref.position].Procedure;
  // A link that is negative or past the list gives nullopt. Several Declares may lead to one
  // procedure here, while declareOf_ leads back only to the first of them.
  if (procedure < 0 || static_cast<std::size_t>(procedure) >= model().ProcedureList.size()) {
    return std::nullopt;
  }
  return RecordRef{Kind::kProcedure, static_cast<std::uint32_t>(procedure)};
}

bool RecordFacts::IsEntry(RecordRef ref) const {
  if (!TraitsOf(ref.kind).inFiles || ref.kind == Kind::kModule || folds_.IsFolded(ref)) {
    return false;
  }
  return ref.kind != Kind::kConstant || !Catalog::IsHidden(model().ConstantList[ref.position]);
}

namespace {

// A decimal number as PureBasic writes one ("2", "-1.5", "1e1000"), or
// nothing for any other text.
std::optional<double> DecimalNumber(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  // strtod also takes "inf", "nan" and hexadecimal numbers, and skips blanks in front; letting
  // only these characters through rules them out.
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::nullopt;
    }
  }
  const std::string whole(text);
  char* end = nullptr;
  const double value = std::strtod(whole.c_str(), &end);
  // The whole text has to be used up: "1-2" passes the character test, but strtod stops after the
  // "1", so it is not a number.
  if (end != whole.c_str() + whole.size()) return std::nullopt;
  return value;
}

// Two defaults say the same where they are one text, or one number
// written two ways ("1e1000" and "1.0e1000").
bool SameDefault(std::string_view a, std::string_view b) {
  a = TrimSpaces(a);
  b = TrimSpaces(b);
  if (a == b) return true;
  // Numbers are compared as doubles, so "2" equals "2.0". "1e1000" and "1.0e1000" both overflow to
  // HUGE_VAL and are equal as well. A missing default is not a number, so it differs from "0".
  const std::optional<double> x = DecimalNumber(a);
  const std::optional<double> y = DecimalNumber(b);
  return x && y && *x == *y;
}

}  // namespace

// Compares return type, parameter count and defaults, in that order; the names and types of
// parameters play no part. The counts must agree before the loop, which indexes both lists with
// one i.
bool RecordFacts::DeclareDiffers(RecordRef declare, RecordRef procedure) const {
  // A procedure written without a type returns an integer.
  const auto type = [this](RecordRef ref) {
    const std::string type = ReturnTypeOf(ref);
    const std::string_view written = TrimSpaces(type);
    return written.empty() ? std::string("i") : std::string(written);
  };
  if (!EqualsIgnoringAsciiCase(type(declare), type(procedure))) return true;
  const std::vector<ParameterFacts> declared = ParametersOf(declare);
  const std::vector<ParameterFacts> defined = ParametersOf(procedure);
  if (declared.size() != defined.size()) return true;
  for (std::size_t i = 0; i < declared.size(); ++i) {
    if (!SameDefault(declared[i].defaultValue, defined[i].defaultValue)) return true;
  }
  return false;
}

const std::vector<std::string>& RecordFacts::UsedModulesOf(std::int32_t fileIndex) const {
  static const std::vector<std::string> kNone;
  const auto found = usedModules_.find(fileIndex);
  return found == usedModules_.end() ? kNone : found->second;
}

// An index of -1 is the main file; other values index IncludeList. Only an entry that holds its
// own records (RecordsOf equals its index) gives a path, the others give "". Unlike in
// WrittenPathOf, the path comes as the model holds it, without conversion to UTF-8.
std::string RecordFacts::ReadPathOf(std::int32_t fileIndex) const {
  const Model& m = model();
  if (fileIndex == -1) return m.Settings.Filename;
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= m.IncludeList.size()) return {};
  const IncludeEntry& entry = m.IncludeList[static_cast<std::size_t>(fileIndex)];
  const auto at = static_cast<std::size_t>(fileIndex);
  return entry.RecordsOf == fileIndex && at < m.IncludePaths.size() ? m.IncludePaths[at]
                                                                    : std::string();
}

std::string RecordFacts::WrittenPathOf(std::int32_t fileIndex) const {
  const Model& m = model();
  if (fileIndex == -1) return Utf8(FileNamePart(m.Settings.Filename));
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= m.IncludeList.size()) return {};
  const IncludeEntry& entry = m.IncludeList[static_cast<std::size_t>(fileIndex)];
  return Utf8(entry.Path + entry.File);
}

std::vector<std::int32_t> RecordFacts::SourceFiles() const {
  std::vector<std::int32_t> files{-1};
  const auto& includes = model().IncludeList;
  for (std::size_t i = 0; i < includes.size(); ++i) {
    // An entry that points to another for its records is passed over: RecordsOf values 0, 0, 2
    // give the files -1, 0, 2.
    if (includes[i].RecordsOf == static_cast<std::int32_t>(i)) {
      files.push_back(static_cast<std::int32_t>(i));
    }
  }
  return files;
}

}  // namespace scrivel
