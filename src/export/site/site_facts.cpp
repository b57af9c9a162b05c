/*
 * Works out in the constructor what the site's pages ask of the record facts: the modules sorted
 * by name, the number of entries in each kind's index, and the lists behind the deprecated and
 * to-do pages. One walk over the kinds, each in catalog order, fills the counts and lists
 * together. HasPage and PageOf then answer from the record facts, with nothing cached here.
 */
#include "export/site/site_facts.h"

#include <algorithm>
#include <cstddef>

#include "platform/platform.h"

namespace scrivel {

SiteFacts::SiteFacts(const RecordFacts& records)
    : records_(records), runDate_(platform::RunDate()) {
  // These point at the record facts' own modules, which must stay in place as long as this object
  // lives.
  for (const ModuleFacts& module : records_.Modules()) modulesByName_.push_back(&module);
  std::stable_sort(
      modulesByName_.begin(), modulesByName_.end(),
      [](const ModuleFacts* a, const ModuleFacts* b) { return NameLess(a->name, b->name); });
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      // Counted before the page test, since an include entry needs no page to be listed; one that
      // passed HasPage would count twice.
      if (traits.kind == Kind::kIncludeFile) ++indexCounts_[IndexOf(traits.kind)];
      if (!HasPage(ref)) continue;
      if (traits.kind != Kind::kModule) ++indexCounts_[IndexOf(traits.kind)];
      // A Declare's documentation is its procedure's: listed there.
      if (records_.DeclaredProcedureOf(ref)) continue;
      DocTags doc = records_.DocOf(ref);
      if (doc.deprecated) tags_.deprecated.push_back({ref, 0, std::move(doc.deprecation)});
      // Positions, not iterators, as push_back may move the entries. With 5 entries listed and 2
      // to-dos of its own, the record owns 5 and 6 (own 5, body 7), and only those are compared
      // below. A match takes a line, so a second body to-do of the same text gets its own entry.
      const std::size_t own = tags_.todos.size();
      for (std::string& todo : doc.todos) tags_.todos.push_back({ref, 0, std::move(todo)});
      const std::size_t body = tags_.todos.size();
      for (BodyLabel& todo : records_.BodyTodosOf(ref)) {
        // The comment that opens a body documents its record too: one entry,
        // at its line.
        const auto same = std::find_if(
            tags_.todos.begin() + static_cast<std::ptrdiff_t>(own),
            tags_.todos.begin() + static_cast<std::ptrdiff_t>(body),
            [&](const TagEntry& entry) { return entry.line == 0 && entry.text == todo.text; });
        if (same != tags_.todos.begin() + static_cast<std::ptrdiff_t>(body)) {
          same->line = todo.line;
        } else {
          tags_.todos.push_back({ref, todo.line, std::move(todo.text)});
        }
      }
    }
  }
}

// Modules have pages of their own (the module pages), include entries are
// files (their pages are the source pages).
bool SiteFacts::IsDeclarationKind(Kind kind) {
  return TraitsOf(kind).inFiles && kind != Kind::kModule;
}

bool SiteFacts::IsTypeKind(Kind kind) {
  switch (kind) {
    case Kind::kStructure:
    case Kind::kInterface:
    case Kind::kPrototype:
      return true;
    case Kind::kModule:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
      return false;
  }
  return false;
}

bool SiteFacts::HasPage(RecordRef ref) const { return records_.IsEntry(ref); }

// Follows the fold first and tests the result, so a record shown elsewhere yields a page only if
// the record standing for it has one.
std::optional<RecordRef> SiteFacts::PageOf(RecordRef ref) const {
  const RecordRef shown = records_.Folds().ShownAs(ref);
  if (!HasPage(shown)) return std::nullopt;
  return shown;
}

}  // namespace scrivel
