// Names in the site: which declaration a type name or a "see also" name
// stands for, and declaration texts with their type names linked.
//
// A name written "Module::Name" names that module's declaration; a bare name
// is looked for in the module of the text first, then in the modules its
// file uses (UseModule), then at top level. Case is ignored, as PureBasic
// ignores it. A name that resolves to nothing stays text: no link is dead.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/kinds.h"
#include "export/site/site_facts.h"
#include "html/markup.h"

namespace scrivel {

// Where a text stands: the module and the file it was read from.
struct NameScope {
  std::string_view module;
  std::int32_t fileIndex = -1;
};

// A declaration as names find it.
struct NamedRecord {
  std::string module;  // "" at top level
  std::string name;    // the name a reader writes
  RecordRef ref;
  bool isType;  // a structure, interface or prototype
  // A member of ref shown on its page ("#Event_Undo" of an enumeration):
  // the id of its row there; "" for the declaration itself.
  std::string anchor = {};
};

// What a name in prose stands for: a page, and a place on it ("" for its top).
struct ProseTarget {
  RecordRef ref;
  std::string anchor;
  friend bool operator==(const ProseTarget&, const ProseTarget&) = default;
};

// The modules a file uses, by file index.
using UsedModules = std::unordered_map<std::int32_t, std::vector<std::string>>;

class SiteNames {
 public:
  // The declarations with pages of facts, which must outlive the names.
  explicit SiteNames(const SiteFacts& facts);
  // The records given, in the order given (the first of a name wins).
  SiteNames(const std::vector<NamedRecord>& records, const UsedModules& usedModules);

  // The structure, interface or prototype name names; never a native type.
  std::optional<RecordRef> ResolveType(std::string_view name, const NameScope& scope) const;
  // Any declaration with a page, types first.
  std::optional<RecordRef> ResolveName(std::string_view name, const NameScope& scope) const;
  // The one declaration or enumeration member name names, looked for as
  // ResolveName does but level by level: where the first level that knows
  // the name knows several things of it (a procedure and a structure of one
  // name, two used modules that both declare it), nothing. A name no
  // declaration has costs one lookup.
  std::optional<ProseTarget> ResolveUnique(std::string_view name, const NameScope& scope) const;

 private:
  using Table = std::unordered_map<std::string, RecordRef>;
  std::optional<RecordRef> Resolve(const Table& table, std::string_view name,
                                   const NameScope& scope) const;
  // Each file's used modules as the keys begin ("module::", folded), made
  // once: every type name of the file looks through them.
  UsedModules usedKeys_;
  Table types_;
  Table names_;
  struct Known {
    ProseTarget target;
    std::uint32_t count = 0;
  };
  std::unordered_map<std::string, Known> unique_;
  std::unordered_map<std::string, bool> bare_;  // every name, folded, without its module
};

// PureBasic's own type: a, b, c, d, f, i, l, q, s, u or w (case ignored,
// "s" also before "{8}", which is no part of type), or a "p-" pseudo-type
// ("p-ascii", "p-utf8", ...). A native type never names a declaration.
bool IsNativeType(std::string_view type);

// The name a member's text declares: "#Event_Undo" of "#Event_Undo = 5",
// "*next" of "*next.Node", "items" of "List items.s()", "Move" of a method.
std::string MemberName(std::string_view text);
// The id of a member's row on its page: "member-" and the name's letters,
// digits and "_" ("$" as "-s"), so it is a valid id and a plain fragment.
std::string MemberAnchor(std::string_view name);

// text escaped, with each type name that resolves linked to href(record):
// the word after a "." (and its "::" part) and the word after "Extends".
// Strings and a ";" comment are never searched.
Markup LinkTypes(std::string_view text, const SiteNames& names, const NameScope& scope,
                 const std::function<std::string(RecordRef)>& href);

}  // namespace scrivel
