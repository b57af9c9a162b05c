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
  // Its name as written ("*next", "#A", "Method"), "" for none; an import's
  // function's anchor of its row on the import's page (its name; "-2",
  // "-3" after it for a name met again), "" for other members.
  std::string name;
  std::string anchor;
  std::int64_t line = 0;  // in the record's file; 0 where the reader kept none
};

// A to-do written in a comment inside a declaration (a body, a member's line).
struct BodyLabel {
  std::int64_t line;  // in the record's file
  std::string text;
};

struct ModuleFacts {
  std::string name;
  // The module's comment as documentation: the one above DeclareModule,
  // else the header comment of the file that declares it; "" for none.
  std::string comment;
  bool fromFile = false;  // the comment is the file's header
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

  // What documents a record, the one reading of its comments. A comment
  // counts as far as CommentDocumentation takes it for documentation.
  //   comment: the record's own: the block above it (unless that block is
  //     its group's) or opening its body, then its end-of-line comment (a
  //     continued Declare's: that of its last line); a module's: the block
  //     above DeclareModule, else its file's header comment.
  //   group: the block above a run of one-line declarations the record
  //     belongs to (a heading over a list of constants, a Global line of
  //     many variables); a procedure's is its Declare's.
  //   declare: the comment of the Declare announcing a procedure that has
  //     documentation of its own as well. A procedure with none takes its
  //     Declare's doc tags and comment as its own (from = kDeclare): a
  //     module's authors document its API where they declare it.
  //   The comment's labelled lines (SplitCommentLabels) are taken out of
  //   it into the doc tags' to-dos, notes and deprecation.
  struct Documentation {
    enum class From { kNone, kAbove, kLine, kAboveAndLine, kDeclare, kFile };
    DocTags tags;
    std::string comment;
    From from = From::kNone;
    std::string group;
    std::string declare;
    // The first sentence of the description, else of the comment, else of
    // the group's comment.
    std::string Summary() const;
    // Doc tags, a comment or a group's comment.
    bool Documented() const;
  };
  // The JSON's name of where a comment comes from ("" for none).
  static std::string_view FromName(Documentation::From from);
  DocTags DocOf(RecordRef ref) const { return DocumentationOf(ref).tags; }
  std::string CommentOf(RecordRef ref) const { return DocumentationOf(ref).comment; }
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
  // A constant's value after its "=", whole over continued lines and past
  // a ";" in a string; "" for none and for other kinds.
  std::string ValueOf(RecordRef ref) const;
  // The procedure whose body declares the record, "" elsewhere.
  std::string InProcedureOf(RecordRef ref) const;
  // The type an interface extends, "" for none.
  std::string ExtendsOf(RecordRef ref) const;
  // The procedure a Declare announces.
  std::optional<RecordRef> DeclaredProcedureOf(RecordRef ref) const;
  // Which records are shown in the place of another: a Declare on its
  // procedure's page, a repeat of a name on the first's.
  const RecordFolds& Folds() const { return folds_; }
  // A declaration with a page and entries of its own: no module, include
  // entry or hidden constant, and not shown in the place of another.
  bool IsEntry(RecordRef ref) const;
  // A Declare's return type or its parameters' count or defaults are not
  // those of procedure (letter case of a type ignored; no type is ".i").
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
  // A record's own doc tags and comments, without the Declare's.
  Documentation OwnDocumentation(RecordRef ref) const;
  // Its own, else its Declare's, labelled lines still in its comment.
  Documentation ChosenDocumentation(RecordRef ref) const;

  const Catalog& catalog_;
  std::string projectName_;
  std::string projectAuthor_;
  std::string projectVersion_;
  std::vector<ModuleFacts> modules_;
  // Per procedure, the first Declare that names it (-1 for none).
  std::vector<std::int64_t> declareOf_;
  // Per group comment (by the text the records of its run share): its
  // documentation whole, for the record it stands above, and as the others
  // show it, cut to its summary when long, so that a long comment over many
  // records is not repeated for each of them.
  struct GroupTexts {
    std::string whole;
    std::string shown;
  };
  std::unordered_map<const char*, GroupTexts> groups_;
  // Worked out once: a type name of a file looks through them all.
  std::unordered_map<std::int32_t, std::vector<std::string>> usedModules_;
  RecordFolds folds_;
};

}  // namespace scrivel
