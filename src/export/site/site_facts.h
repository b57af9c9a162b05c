// Site facts: what the HTML site reads of a record beyond the shared field
// readers (export/kinds.h). Every fact the site shows that the model may
// come to hold in a field of its own (a record's module, whether it is
// public, the author's comment, the declaration as written, its last line,
// parameters with defaults, Extends, the modules a file uses, a Declare's
// procedure) is read here and nowhere else, so pointing the site at a new
// field changes this file alone. Where the model has no such field yet the
// fact is what the model gives: no module, public, no comment, the
// declaration text the parse kept.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/catalog.h"
#include "export/kinds.h"

namespace scrivel {

struct SiteParameter {
  std::string name;          // as written, with "*", "List " and the like
  std::string type;          // "" for none
  std::string defaultValue;  // "" for none
};

struct SiteMember {
  std::string text;     // the member line as the model keeps it
  std::string comment;  // "" for none
};

struct SiteModule {
  std::string name;
  std::string comment;  // the module's documentation, "" for none
};

class SiteFacts {
 public:
  // Reads the catalog and its model, which must outlive the facts.
  explicit SiteFacts(const Catalog& catalog);
  SiteFacts(const SiteFacts&) = delete;
  SiteFacts& operator=(const SiteFacts&) = delete;

  const Catalog& catalog() const { return catalog_; }
  const Model& model() const { return catalog_.model(); }

  // Kinds whose records are declarations with a page of their own (include
  // entries are files: their pages are the source pages).
  static bool IsDeclarationKind(Kind kind);
  // Kinds with an index page of their own (modules are listed on the home
  // page instead).
  static bool HasIndexPage(Kind kind) { return kind != Kind::kModule; }
  // Kinds a type name can name (a parameter, field or return type, Extends).
  static bool IsTypeKind(Kind kind);
  // The record has a page: a declaration, and no hidden constant.
  bool HasPage(RecordRef ref) const;

  // The modules of the project, in the order declared (none yet).
  const std::vector<SiteModule>& Modules() const { return modules_; }
  // The module a record belongs to, "" at top level.
  std::string_view ModuleOf(RecordRef ref) const;
  // Part of its module's public API (what DeclareModule declares); top-level
  // records count as public.
  bool IsPublic(RecordRef ref) const;
  // The authors' own comment of the record ("" for none). A procedure with
  // neither doc text nor comment of its own takes those of the Declare that
  // announces it: a module's authors document its API where they declare it.
  std::string_view CommentOf(RecordRef ref) const;
  // The record's ";@" doc text, with the same fallback.
  std::string_view DocTextOf(RecordRef ref) const;
  // The declaration as it reads in the source.
  std::string SignatureOf(RecordRef ref) const;
  // The record's name as a reader knows it: Name without an array's type
  // and size, "Enumeration" + its first member for an enumeration.
  std::string DisplayNameOf(RecordRef ref) const;
  // The last line of the declaration (its first where the model knows no
  // other).
  std::int64_t LastLineOf(RecordRef ref) const;
  std::vector<SiteParameter> ParametersOf(RecordRef ref) const;
  // A procedure's return type, "" for none and other kinds.
  std::string ReturnTypeOf(RecordRef ref) const;
  // Fields, enumeration members, interface methods, each with its comment.
  std::vector<SiteMember> MembersOf(RecordRef ref) const;
  // The type a structure or interface extends, "" for none.
  std::string ExtendsOf(RecordRef ref) const;
  // The procedure a Declare announces.
  std::optional<RecordRef> DeclaredProcedureOf(RecordRef ref) const;
  // The modules a file uses (UseModule), in the order used.
  std::vector<std::string> UsedModulesOf(std::int32_t fileIndex) const;

  // The path the parse read a file from (-1 the main source file), and the
  // name pages show for it ("" for a file the parse never read itself).
  std::string SourcePathOf(std::int32_t fileIndex) const;
  std::string FileNameOf(std::int32_t fileIndex) const;
  // Files whose records the parse read, each once: -1, then the include
  // entries that read a file of their own.
  std::vector<std::int32_t> SourceFiles() const;

 private:
  // The Declare a procedure's documentation comes from, when it has none.
  std::optional<RecordRef> DocumentingDeclare(RecordRef ref) const;

  const Catalog& catalog_;
  std::vector<SiteModule> modules_;
  // Per procedure, the first Declare that names it (-1 for none).
  std::vector<std::int64_t> declareOf_;
};

}  // namespace scrivel
