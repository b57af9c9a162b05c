// Site facts: the site's own rules over the record facts (which records have
// a page of their own, which kinds have an index, which name a type) and the
// record facts the type links read. Everything the site shows of a record
// comes from the record facts (export/record_facts.h), as the JSON
// document's does.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/catalog.h"
#include "export/kinds.h"
#include "export/record_facts.h"

namespace scrivel {

// A deprecation or a to-do of a record with a page.
struct TagEntry {
  RecordRef ref;
  std::int64_t line = 0;  // a to-do inside it: the line in its file; else 0
  std::string text;       // UTF-8, "" for none
};

// What the deprecated and to-do pages list, in the catalog's order by kind;
// a record's own to-dos before those inside it.
struct TagLists {
  std::vector<TagEntry> deprecated;
  std::vector<TagEntry> todos;
};

class SiteFacts {
 public:
  // Reads the record facts, which must outlive the site's; the tag lists
  // are gathered here, as every page's navigation links their pages only
  // when they list something.
  explicit SiteFacts(const RecordFacts& records);
  SiteFacts(const SiteFacts&) = delete;
  SiteFacts& operator=(const SiteFacts&) = delete;

  const RecordFacts& records() const { return records_; }
  const Catalog& catalog() const { return records_.catalog(); }
  const Model& model() const { return records_.model(); }

  // Kinds whose records are declarations with a page of their own (include
  // entries are files: their pages are the source pages).
  static bool IsDeclarationKind(Kind kind);
  // Kinds with an index page of their own: those the project has (modules
  // are listed on the home page instead), so no index says "None".
  bool HasIndexPage(Kind kind) const { return IndexCount(kind) > 0; }
  // What the kind's index lists: its records with a page, every include
  // entry; 0 for modules.
  std::size_t IndexCount(Kind kind) const { return indexCounts_[IndexOf(kind)]; }
  // The modules by name (NameLess), for every list a reader scans; the
  // record facts keep the order of the sources.
  const std::vector<const ModuleFacts*>& ModulesByName() const { return modulesByName_; }
  // The day of the run (platform::RunDate), read once so every page agrees.
  const std::string& RunDate() const { return runDate_; }
  // Kinds a type name can name (a parameter, field or return type, Extends).
  static bool IsTypeKind(Kind kind);
  // The record has a page and entries of its own: a declaration, no hidden
  // constant, and not shown in the place of another (RecordFolds).
  bool HasPage(RecordRef ref) const;
  // The record whose page shows this one (itself, its procedure, the first
  // of its name), if any.
  std::optional<RecordRef> PageOf(RecordRef ref) const;

  std::string ModuleOf(RecordRef ref) const { return records_.ModuleOf(ref); }
  std::string DisplayNameOf(RecordRef ref) const { return records_.DisplayNameOf(ref); }

  const TagLists& Tags() const { return tags_; }

 private:
  const RecordFacts& records_;
  TagLists tags_;
  std::array<std::size_t, kKindCount> indexCounts_{};
  std::vector<const ModuleFacts*> modulesByName_;
  std::string runDate_;
};

}  // namespace scrivel
