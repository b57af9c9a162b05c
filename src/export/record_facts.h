// Record facts: what the new outputs (the HTML site and the JSON document)
// say of a record, worked out in one place so that the two never disagree:
// its module, whether it is public, its name, its declaration as written,
// its parameters, members and documentation, its first and last line and
// the file it was read from. Every text comes out as UTF-8 by the one text
// policy (SourceTextUtf8), and the doc tags by the one doc-tag reader
// (doc_tags.h). Neither output reads the model's texts but through these
// facts; the described pages have readers of their own.
//
// Facts are worked out at each call from the frozen model, as the catalog's
// orders are read, so no record's texts are held twice.
//
// Where the declaration reader kept nothing of a record (a line it did not
// read as the scanner did), a fact is what the scanner's record gives: no
// module, public, no comment, the declaration rebuilt from its parts.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/catalog.h"
#include "export/doc_tags.h"
#include "export/kinds.h"
#include "export/record_folds.h"
#include "platform/text_encoding.h"

namespace scrivel {

struct ParameterFacts {
  std::string name;          // as written, with "*", "List " and the like
  std::string type;          // "" for none
  std::string defaultValue;  // "" for none
  std::string comment;       // the comment of its line in a list over lines, "" for none
};

struct MemberFacts {
  std::string text;     // the member as written
  std::string comment;  // "" for none
};

// A to-do written in a comment inside a declaration (a body, a member's line).
struct BodyLabel {
  std::int64_t line;  // in the record's file
  std::string text;
};

struct ModuleFacts {
  std::string name;
  std::string comment;  // the module's comment, "" for none
};

class RecordFacts {
 public:
  // Reads the catalog and its model, which must outlive the facts.
  explicit RecordFacts(const Catalog& catalog);
  RecordFacts(const RecordFacts&) = delete;
  RecordFacts& operator=(const RecordFacts&) = delete;

  const Catalog& catalog() const { return catalog_; }
  const Model& model() const { return catalog_.model(); }

  // The one text policy, for the texts of the model the facts do not name.
  static std::string Utf8(std::string_view text) { return SourceTextUtf8(text); }

  // The project file's name and author.
  const std::string& ProjectName() const { return projectName_; }
  const std::string& ProjectAuthor() const { return projectAuthor_; }
  const std::string& ProjectVersion() const { return projectVersion_; }
  // The modules of the project, in the order declared.
  const std::vector<ModuleFacts>& Modules() const { return modules_; }

  // The module a record belongs to, "" at top level.
  std::string ModuleOf(RecordRef ref) const;
  // Part of its module's public API (what DeclareModule declares); top-level
  // records count as public.
  bool IsPublic(RecordRef ref) const;
  // The record's name: an array's or list's whole ("Grid.l(8, 8)"), a
  // variable's with its "*" or "$", an enumeration's own ("" for none), an
  // include entry's file.
  std::string NameOf(RecordRef ref) const;
  // The name as a reader knows it: an array's, list's or map's without its
  // type and size, "Enumeration" and its first member for an enumeration
  // without a name of its own, an include entry's path and file.
  std::string DisplayNameOf(RecordRef ref) const;
  // The declaration as it reads in the source, without its comment; a
  // variable's with the Global, Define or Threaded that declares it.
  std::string SignatureOf(RecordRef ref) const;

  // The record's doc tags, with the to-dos, notes and deprecation its
  // comment's labelled lines give (SplitCommentLabels). A procedure with
  // neither doc text nor comment of its own takes those of the Declare that
  // announces it: a module's authors document its API where they declare it.
  DocTags DocOf(RecordRef ref) const;
  // The authors' own comment of the record ("" for none), with the same
  // fallback, without its labelled lines (DocOf gives them).
  std::string CommentOf(RecordRef ref) const;
  // DocOf and CommentOf at once, for a reader that wants more than one of
  // what they give: the doc text parsed and the Declare looked up once.
  struct Documentation {
    DocTags tags;         // as DocOf gives them
    std::string comment;  // as written, labelled lines too
    // The first sentence of the description, else of the comment without
    // its labelled lines.
    std::string Summary() const;
    // Doc tags or a comment.
    bool Documented() const;
  };
  Documentation DocumentationOf(RecordRef ref) const;
  std::string SummaryOf(RecordRef ref) const { return DocumentationOf(ref).Summary(); }
  bool IsDocumented(RecordRef ref) const { return DocumentationOf(ref).Documented(); }

  // The first line of the declaration (0 where the parse knows none), and
  // its last (its first where the parse knows no other).
  std::int64_t FirstLineOf(RecordRef ref) const;
  std::int64_t LastLineOf(RecordRef ref) const;

  // The to-dos of the comments inside a declaration, in line order: what
  // documents no declaration but still asks for work. Those of a procedure's
  // or macro's body, where whole-line comments in a row are read as one
  // comment, so a to-do's text runs on to an empty comment line or a line
  // that is not a comment; those of the members of a structure or
  // enumeration and of the methods or functions of an interface or import,
  // each comment its line's.
  std::vector<BodyLabel> BodyTodosOf(RecordRef ref) const;

  std::vector<ParameterFacts> ParametersOf(RecordRef ref) const;
  // A procedure's, prototype's or declare's return type, "" for none.
  std::string ReturnTypeOf(RecordRef ref) const;
  // Fields, enumeration members, interface methods, an import's functions.
  std::vector<MemberFacts> MembersOf(RecordRef ref) const;
  // The type an interface extends, "" for none.
  std::string ExtendsOf(RecordRef ref) const;
  // The procedure a Declare announces.
  std::optional<RecordRef> DeclaredProcedureOf(RecordRef ref) const;
  // Which records are shown in the place of another: a Declare on its
  // procedure's page, a repeat of a name on the first's.
  const RecordFolds& Folds() const { return folds_; }
  // A Declare's return type or its parameters' defaults are not those of
  // procedure (letter case of a type ignored).
  bool DeclareDiffers(RecordRef declare, RecordRef procedure) const;
  // The modules a file uses (UseModule), in the order used, each once.
  const std::vector<std::string>& UsedModulesOf(std::int32_t fileIndex) const;
  // The same for every file that uses one, by file index.
  const std::unordered_map<std::int32_t, std::vector<std::string>>& UsedModules() const {
    return usedModules_;
  }

  // Files by file index (-1 the main source file). The path the parse read
  // the file from, as the system takes it ("" for an entry that read no
  // file of its own), and the path as the sources write it: the main source
  // file's name, an include line's IncludePath and file.
  std::string ReadPathOf(std::int32_t fileIndex) const;
  std::string WrittenPathOf(std::int32_t fileIndex) const;
  // Files whose records the parse read, each once: -1, then the include
  // entries that read a file of their own.
  std::vector<std::int32_t> SourceFiles() const;

 private:
  // The Declare a procedure's documentation comes from, when it has none.
  std::optional<RecordRef> DocumentingDeclare(RecordRef ref) const;

  const Catalog& catalog_;
  std::string projectName_;
  std::string projectAuthor_;
  std::string projectVersion_;
  std::vector<ModuleFacts> modules_;
  // Per procedure, the first Declare that names it (-1 for none).
  std::vector<std::int64_t> declareOf_;
  // Worked out once: a type name of a file looks through them all.
  std::unordered_map<std::int32_t, std::vector<std::string>> usedModules_;
  RecordFolds folds_;
};

}  // namespace scrivel
