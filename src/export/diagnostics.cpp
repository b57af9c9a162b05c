/*
 * Checks the parsed declarations and their documentation for missing or repeated declarations,
 * links and parameters that match nothing, and includes that were not followed, and gives the
 * findings as compiler-style warnings. A builder walks the records once, noting each finding with
 * its file, line and the texts its column can be found by. It then reads the source files again to
 * turn those texts into columns, and only after that sorts the findings and drops equal ones. The
 * free functions translate diagnostic names and pick the link names out of documentation, which
 * the builder uses too.
 */
#include "export/diagnostics.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "export/declaration_names.h"
#include "export/doc_tags.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

struct NameInfo {
  std::string_view text;
  std::string_view description;
};

// Indexed by the numeric value of DiagnosticName, so the rows must stand in the order of the
// enumerators.
constexpr std::array<NameInfo, kDiagnosticNameCount> kInfo = {{
    {"undocumented",
     "A public declaration has no documentation where its module documents others."},
    {"broken-link", "A link in documentation names no declaration, or several."},
    {"param",
     "An @param names no parameter, or documentation names some parameters and not others."},
    {"include", "An include line is not followed: its file is not known or not found."},
    {"duplicate", "A declaration of one kind and name is written twice in one module."},
    {"declare", "A Declare has no procedure, or differs from its procedure."},
}};

// A name of the sources as a diagnostic shows it: UTF-8, cut when long.
std::string Shown(std::string_view text) {
  std::string utf8 = SourceTextUtf8(text);
  if (utf8.size() <= kLongestName) return utf8;
  // The byte at cut is the first one dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
  // cut moves back, so a character is left out whole instead of being split.
  std::size_t cut = kLongestName;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  utf8.resize(cut);
  return utf8 + "...";
}

// A path as the user would type it: relative to the current directory
// where it lies in it.
std::string UserPath(std::string path, const std::string& current) {
  if (current.empty() || path.size() <= current.size()) return path;
  for (std::size_t i = 0; i < current.size(); ++i) {
    const char a = path[i];
    const char b = current[i];
    // Any separator matches any other, so a path and a directory that differ only in which one
    // they use still share a prefix.
    if (platform::IsPathSeparator(a) && platform::IsPathSeparator(b)) continue;
    // Windows names files without regard to ASCII case.
    if (platform::kIsWindows ? FoldAscii(a) != FoldAscii(b) : a != b) return path;
  }
  path.erase(0, current.size());
  return path;
}

// What a diagnostic's column is found by in its line: the first of the
// texts the line holds, as written, else with letter case ignored; the
// line's first character that is no blank when it holds none.
using Anchors = std::vector<std::string>;

// Gives a byte offset into line, or npos when text is empty, longer than the line or absent. The
// comparison is repeated at each offset, which is why ColumnIn shortens long anchors first.
std::size_t FindIgnoringCase(std::string_view line, std::string_view text) {
  if (text.empty() || text.size() > line.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + text.size() <= line.size(); ++i) {
    if (EqualsIgnoringAsciiCase(line.substr(i, text.size()), text)) return i;
  }
  return std::string_view::npos;
}

// Gives a column counted from 1, in characters where the line is valid UTF-8. For the anchor "Foo"
// in "  é = Foo" the byte offset is 7, but é takes two bytes, so 6 characters stand before it and
// the column is 7.
std::int64_t ColumnIn(std::string_view line, const Anchors& anchors) {
  std::size_t at = std::string_view::npos;
  for (const std::string& whole : anchors) {
    // Its start tells where it stands; a search for a long one costs more.
    const std::string_view anchor = std::string_view(whole).substr(0, 256);
    if (anchor.empty()) continue;
    at = line.find(anchor);
    if (at == std::string_view::npos) at = FindIgnoringCase(line, anchor);
    if (at != std::string_view::npos) break;
  }
  if (at == std::string_view::npos) {
    at = line.find_first_not_of(" \t");
    // A line that is empty or all blanks gives column 1.
    if (at == std::string_view::npos) at = 0;
  }
  const std::string_view before = line.substr(0, at);
  // Characters cannot be told apart in a line that is not UTF-8, so its column counts bytes.
  if (!IsValidUtf8(line)) return static_cast<std::int64_t>(at) + 1;
  std::int64_t characters = 0;
  for (const char c : before) {
    // Continuation bytes are passed over, so each character counts once, by its lead byte.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return characters + 1;
}

// The first line of a declaration's text, trimmed.
std::string FirstLine(std::string_view text) {
  // Without a line feed find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\n'));
  return std::string(TrimBytes(text, " \t"));
}

// A parameter's name as documentation names it, letter case ignored.
std::string BareName(std::string_view name) { return FoldedAscii(DocParameterName(name)); }

bool IsAddress(std::string_view link) { return link.find("://") != std::string_view::npos; }

// Kinds whose second declaration of a name PureBasic refuses (a constant:
// with another value); a Dim, a NewList, a NewMap or a Global written again
// is code that runs.
bool RepeatIsAnError(Kind kind) {
  switch (kind) {
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kPrototype:
    case Kind::kInterface:
      return true;
    default:
      return false;
  }
}

bool HasParameters(Kind kind) {
  return kind == Kind::kProcedure || kind == Kind::kMacro || kind == Kind::kPrototype ||
         kind == Kind::kDeclare;
}

// Gathers the diagnostics of one run and is used once: Build moves the result out. Until the
// columns are found, all_ and anchors_ must grow together and keep their order, since an anchor
// belongs to a diagnostic by position alone.
class Builder {
 public:
  explicit Builder(const RecordFacts& facts)
      : facts_(facts), model_(facts.model()), current_(platform::CurrentDirectory()) {
    // Names are folded on the way in, as IsModule folds what it looks up.
    for (const ModuleFacts& module : facts.Modules()) modules_.insert(FoldedAscii(module.name));
  }

  std::vector<Diagnostic> Build() {
    const DeclarationNames names(facts_);
    // Whether a module documents anything is known only after all kinds are walked: a documented
    // macro may come after an undocumented procedure of the same module. Undocumented records are
    // therefore set aside and judged after the loop.
    std::unordered_map<std::string, std::size_t> documentedIn;  // per module
    std::vector<RecordRef> undocumented;
    for (const KindTraits& traits : kKinds) {
      for (const std::uint32_t position : facts_.catalog().Order(traits.kind)) {
        const RecordRef ref{traits.kind, position};
        if (!facts_.IsEntry(ref)) continue;
        const RecordFacts::Documentation doc = facts_.DocumentationOf(ref);
        if (doc.Documented()) {
          ++documentedIn[facts_.ModuleOf(ref)];
        } else if (facts_.IsPublic(ref)) {
          undocumented.push_back(ref);
        }
        Links(ref, doc, names);
        if (HasParameters(ref.kind)) Parameters(ref, doc.tags);
        if (ref.kind == Kind::kDeclare) Declare(ref);
        if (RepeatIsAnError(ref.kind)) Repeats(ref);
      }
    }
    for (const RecordRef ref : undocumented) {
      // A module with no documented entry at all gets no such warning, so a project without
      // documentation is not flooded.
      if (!documentedIn.contains(facts_.ModuleOf(ref))) continue;
      Add(DiagnosticName::kUndocumented, ref,
          std::string(TraitsOf(ref.kind).name) + " " + Qualified(ref) + " is not documented");
    }
    // A Declare shown with its procedure is no entry, but may still differ.
    for (std::uint32_t i = 0; i < model_.DeclareList.size(); ++i) {
      const RecordRef ref{Kind::kDeclare, i};
      if (!facts_.IsEntry(ref)) Declare(ref);
    }
    Includes();
    // Must come before the sort, which moves the diagnostics away from their anchors and itself
    // orders by column.
    FindColumns();
    std::sort(all_.begin(), all_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return std::tie(a.path, a.line, a.column, a.name, a.text) <
             std::tie(b.path, b.line, b.column, b.name, b.text);
    });
    // Relies on the sort having put equal diagnostics side by side. The file index is not
    // compared, so one path known under two indexes is reported once, as is a link that one
    // comment names twice.
    all_.erase(std::unique(all_.begin(), all_.end(),
                           [](const Diagnostic& a, const Diagnostic& b) {
                             return std::tie(a.path, a.line, a.column, a.name, a.text) ==
                                    std::tie(b.path, b.line, b.column, b.name, b.text);
                           }),
               all_.end());
    return std::move(all_);
  }

 private:
  std::string Qualified(RecordRef ref) const {
    const std::string module = facts_.ModuleOf(ref);
    const std::string name = Shown(facts_.DisplayNameOf(ref));
    return module.empty() ? name : Shown(module) + "::" + name;
  }

  // Where another record stands, from a diagnostic of from: its line in
  // the same file, else the file as the sources name it (the same from any
  // directory, so the pages that show it too) and its line.
  std::string Place(RecordRef ref, RecordRef from) const {
    const std::int32_t file = FileIndexOf(model_, ref);
    const std::string line = "line " + std::to_string(facts_.FirstLineOf(ref));
    if (file == FileIndexOf(model_, from)) return line;
    return facts_.WrittenPathOf(file) + ", " + line;
  }

  void Add(DiagnosticName name, std::int32_t file, std::int64_t line, std::string text,
           Anchors anchors) {
    // Column 1 is a placeholder that FindColumns replaces; it stays where the file cannot be
    // opened or ends before the line.
    all_.push_back(
        {name, file, UserPath(facts_.ReadPathOf(file), current_), line, 1, std::move(text)});
    anchors_.push_back(std::move(anchors));
  }

  void Add(DiagnosticName name, RecordRef ref, std::string text) {
    // The signature's first line is the more exact anchor. Where the source line does not hold it
    // in that form, the bare name is searched for next.
    const std::string written = FirstLine(facts_.SignatureOf(ref));
    Add(name, FileIndexOf(model_, ref), facts_.FirstLineOf(ref), std::move(text),
        {written, std::string(NameOf(model_, ref))});
  }

  bool IsModule(std::string_view name) const {
    return modules_.contains(FoldedAscii(std::string(name)));
  }

  // Reports each link that does not find exactly one declaration. Link tags and names found in
  // prose take the same path, except that a prose name counts only when the project declares its
  // module.
  void Links(RecordRef ref, const RecordFacts::Documentation& doc, const DeclarationNames& names) {
    const std::string module = facts_.ModuleOf(ref);
    const std::int32_t file = FileIndexOf(model_, ref);
    std::vector<std::string> links = LinkNamesOf(doc);
    for (std::string& link : ProseLinkNamesOf(doc)) {
      // A module the project does not declare is another's ("std::vector").
      if (IsModule(link.substr(0, link.find("::")))) links.push_back(std::move(link));
    }
    for (const std::string& link : links) {
      const std::vector<RecordRef> found = names.Find(link, module, file);
      if (found.size() == 1) continue;
      std::string text = "link " + Shown(link) + " in the documentation of " + Qualified(ref);
      if (found.empty()) {
        text += " names no declaration";
      } else {
        text += " names " + std::to_string(found.size()) + " declarations: ";
        for (std::size_t i = 0; i < found.size(); ++i) {
          if (i > 0) text += ", ";
          text += std::string(TraitsOf(found[i].kind).name) + " at " + Place(found[i], ref);
        }
      }
      Add(DiagnosticName::kBrokenLink, ref, std::move(text));
    }
  }

  // Compares the @param names with the real parameters in both directions, with both sides reduced
  // by BareName. For parameters a and b documented as a and c, it reports that c names no
  // parameter and that b has no @param.
  void Parameters(RecordRef ref, const DocTags& tags) {
    // Documentation without a single @param is left alone; only a partial list is reported.
    if (tags.parameters.empty()) return;
    std::vector<std::string> have;
    for (const ParameterFacts& parameter : facts_.ParametersOf(ref)) {
      have.push_back(BareName(parameter.name));
    }
    std::vector<std::string> documented;
    for (const auto& [name, text] : tags.parameters) {
      const std::string bare = BareName(name);
      documented.push_back(bare);
      if (std::find(have.begin(), have.end(), bare) == have.end()) {
        Add(DiagnosticName::kParam, ref,
            "@param " + Shown(name) + " names no parameter of " + Qualified(ref));
      }
    }
    for (const ParameterFacts& parameter : facts_.ParametersOf(ref)) {
      if (std::find(documented.begin(), documented.end(), BareName(parameter.name)) ==
          documented.end()) {
        Add(DiagnosticName::kParam, ref,
            "the documentation of " + Qualified(ref) + " has no @param for " +
                Shown(TrimSpaces(parameter.name)));
      }
    }
  }

  // Build calls this for entries while it walks the kinds and for the other Declares afterwards;
  // the two passes split on IsEntry, so no Declare is checked in both.
  void Declare(RecordRef ref) {
    const std::optional<RecordRef> procedure = facts_.DeclaredProcedureOf(ref);
    if (!procedure) {
      Add(DiagnosticName::kDeclare, ref, "Declare of " + Qualified(ref) + " has no procedure");
    } else if (facts_.DeclareDiffers(ref, *procedure)) {
      Add(DiagnosticName::kDeclare, ref,
          "Declare of " + Qualified(ref) + " differs from its procedure at " +
              Place(*procedure, ref));
    }
  }

  // Compares the first declaration of a name with its other variants and reports each later one at
  // its own place. Declarations in compiler blocks are left out, since such blocks can hold
  // alternatives of one declaration. When the first itself is in a block, nothing is reported for
  // the name.
  void Repeats(RecordRef first) {
    const auto inBlock = [this](RecordRef ref) {
      return Visit(ref, [](const auto& record) { return record.Written->InCompilerBlock != 0; });
    };
    if (inBlock(first)) return;
    for (const std::uint32_t position : facts_.Folds().VariantsOf(first)) {
      const RecordRef again{first.kind, position};
      if (inBlock(again)) continue;
      // PureBasic takes a constant declared again with its value.
      if (first.kind == Kind::kConstant &&
          (Catalog::IsHidden(model_.ConstantList[again.position]) ||
           TrimBytes(facts_.ValueOf(again), " \t") == TrimBytes(facts_.ValueOf(first), " \t"))) {
        // Reached for a hidden constant too, whatever its value. Values are compared as trimmed
        // text, so "1+1" and "2" count as different.
        continue;
      }
      Add(DiagnosticName::kDuplicate, again,
          std::string(TraitsOf(first.kind).name) + " " + Qualified(again) +
              " is declared again; first declared at " + Place(first, again));
    }
  }

  // The model keeps each kind in a list of its own type, so read must be a generic callable that
  // accepts every record type listed here. The cases match the kinds of RepeatIsAnError; a kind
  // added there also needs a case here, or its records would all count as outside compiler blocks.
  template <typename Read>
  bool Visit(RecordRef ref, Read read) const {
    switch (ref.kind) {
      case Kind::kProcedure:
        return read(model_.ProcedureList[ref.position]);
      case Kind::kConstant:
        return read(model_.ConstantList[ref.position]);
      case Kind::kMacro:
        return read(model_.MacroList[ref.position]);
      case Kind::kStructure:
        return read(model_.StructureList[ref.position]);
      case Kind::kPrototype:
        return read(model_.PrototypeList[ref.position]);
      case Kind::kInterface:
        return read(model_.InterfaceList[ref.position]);
      default:
        return false;
    }
  }

  // Draws on two lists: include lines whose file name the run could not work out, and entries that
  // name a file which was then not read.
  void Includes() {
    for (const UnfollowedInclude& line : model_.UnfollowedIncludes) {
      Add(DiagnosticName::kInclude, line.FileIndex, line.Line,
          Shown(line.Statement) + " is not followed: the run does not know the file it names",
          {FirstLine(line.Statement)});
    }
    for (std::size_t i = 0; i < model_.IncludeList.size(); ++i) {
      const IncludeEntry& entry = model_.IncludeList[i];
      // These two values must be sorted out before the cast below, where a negative number would
      // become a huge index.
      if (entry.RecordsOf == kOwnRecords || entry.RecordsOf == -1) continue;
      const auto read = static_cast<std::size_t>(entry.RecordsOf);
      // An index past the end of the list counts as not read, so the bounds test comes first.
      if (read < model_.IncludeRead.size() && model_.IncludeRead[read] != 0) continue;
      const std::string path =
          read < model_.IncludePaths.size() ? model_.IncludePaths[read] : std::string();
      // A size of 0 still means the file exists, so an empty file that was not read is called
      // unreadable, not missing.
      const bool exists = !path.empty() && platform::FileSize(path) >= 0;
      // "XIncludeFile" has to be tried first because it contains "IncludeFile": the other way
      // round, a line that starts with XIncludeFile would give column 2 instead of 1.
      Add(DiagnosticName::kInclude, entry.InFile, entry.Line,
          std::string(exists ? "included file cannot be read: " : "included file not found: ") +
              Shown(entry.Path + entry.File),
          {"XIncludeFile", "IncludeFile"});
    }
  }

  // Each file that holds a diagnostic read once, its lines in order.
  void FindColumns() {
    // Maps each file to positions in all_, so that a file with many diagnostics is opened only
    // once.
    std::map<std::int32_t, std::vector<std::size_t>> byFile;
    for (std::size_t i = 0; i < all_.size(); ++i) byFile[all_[i].fileIndex].push_back(i);
    for (auto& [file, indexes] : byFile) {
      // Sorts the positions and not all_ itself, which would break the pairing with anchors_.
      // Ascending lines let a single forward read serve all of them.
      std::stable_sort(indexes.begin(), indexes.end(), [this](std::size_t a, std::size_t b) {
        return all_[a].line < all_[b].line;
      });
      platform::LineReader reader;
      const std::string path = facts_.ReadPathOf(file);
      if (path.empty() || !reader.Open(path)) continue;
      std::string line;
      std::int64_t number = 0;
      std::size_t next = 0;
      while (next < indexes.size() && reader.ReadLine(line)) {
        // Lines count from 1. A diagnostic with a smaller line number is stepped over next, as it
        // could match no line and would hold up those after it.
        ++number;
        while (next < indexes.size() && all_[indexes[next]].line < number) ++next;
        while (next < indexes.size() && all_[indexes[next]].line == number) {
          all_[indexes[next]].column = ColumnIn(line, anchors_[indexes[next]]);
          ++next;
        }
      }
    }
    // The anchors are of no use once the columns are set, and the sort that follows would leave
    // them paired with the wrong diagnostics.
    anchors_.clear();
  }

  const RecordFacts& facts_;
  const Model& model_;
  std::unordered_set<std::string> modules_;  // folded names of the project's modules
  const std::string current_;
  std::vector<Diagnostic> all_;
  std::vector<Anchors> anchors_;  // by position in all_
};

}  // namespace

std::string_view NameText(DiagnosticName name) {
  // Indexes without a range check, so name must be one of the declared enumerators.
  return kInfo[static_cast<std::size_t>(name)].text;
}

std::string_view DescriptionOf(DiagnosticName name) {
  return kInfo[static_cast<std::size_t>(name)].description;
}

// The reverse of NameText with ASCII case ignored: "Broken-Link" gives kBrokenLink, and text that
// matches no name gives nullopt.
std::optional<DiagnosticName> DiagnosticNamed(std::string_view text) {
  for (const DiagnosticName name : kDiagnosticNames) {
    if (EqualsIgnoringAsciiCase(text, NameText(name))) return name;
  }
  return std::nullopt;
}

// Follows the path:line:column form that compilers print, for example "a.pb:12:3: warning: Declare
// of Pen::Draw has no procedure [declare]".
std::string FormatDiagnostic(const Diagnostic& d) {
  return d.path + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
         ": warning: " + d.text + " [" + std::string(NameText(d.name)) + "]";
}

// Blank links and web addresses are left out, as neither can name a declaration. Repeated names
// are kept here; Build merges the equal diagnostics they lead to.
std::vector<std::string> LinkNamesOf(const RecordFacts::Documentation& documentation) {
  std::vector<std::string> names;
  for (const std::string& link : documentation.tags.links) {
    if (!TrimSpaces(link).empty() && !IsAddress(link)) names.push_back(link);
  }
  return names;
}

// Finds "Module::Name" in running text by searching for "::" and growing the name to both sides.
// In "see Pen::Draw now" the "::" is at 7, the walk back stops at 4, and the result is
// "Pen::Draw". Each name is given once, in the order first met.
std::vector<std::string> ProseLinkNamesOf(const RecordFacts::Documentation& documentation) {
  std::vector<std::string> names;
  const auto scan = [&names](std::string_view text) {
    for (std::size_t at = text.find("::"); at != std::string_view::npos;
         at = text.find("::", at + 2)) {
      std::size_t start = at;
      while (start > 0 && syntax::IsWordChar(text[start - 1])) --start;
      // Skips a "::" with no word directly before it, and one whose word cannot start a name, such
      // as a number.
      if (start == at || !syntax::IsNameStart(text[start])) continue;
      // Part of a longer path ("a::b::c", "x.M::N") or of an address.
      if (start > 0 && (text[start - 1] == ':' || text[start - 1] == '.' ||
                        text[start - 1] == '/' || text[start - 1] == '\\')) {
        continue;
      }
      const std::size_t end = syntax::QualifiedNameEnd(text, start);
      // Skips a "::" with no name after it, and the front part of a longer path. In "a::b::c" the
      // first "::" is refused here because another follows b, and the second is refused above
      // because b has a ':' before it.
      if (end <= at + 2 || (end + 1 < text.size() && text[end] == ':' && text[end + 1] == ':')) {
        continue;
      }
      std::string name(text.substr(start, end - start));
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
      }
    }
  };
  const DocTags& tags = documentation.tags;
  scan(tags.description);
  scan(tags.returns);
  // Only the text of a parameter is scanned, not its name.
  for (const auto& parameter : tags.parameters) scan(parameter.second);
  scan(documentation.comment);
  return names;
}

// All the work, including reading the source files for columns, happens during construction; the
// temporary Builder is gone once it ends.
Diagnostics::Diagnostics(const RecordFacts& facts) : all_(Builder(facts).Build()) {}

}  // namespace scrivel
