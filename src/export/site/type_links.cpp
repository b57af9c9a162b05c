/*
 * Resolves names to declarations and links the type names inside declaration texts. The SiteNames
 * constructor fills hash tables keyed by folded "module::name", either from the site facts through
 * RecordsOf or from a given list, and the lookups only read them. Resolve and ResolveUnique search
 * the same levels from the inside out but differ on ambiguity: the first takes the earliest match,
 * the second gives up. LinkTypes scans a text once and asks ResolveType about each candidate it
 * meets.
 */
#include "export/site/type_links.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/text_encoding.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

// Tables and lookups must share this form. Key("Geo", "Point") is "geo::point", a top-level Point
// is "::point", and Key("Geo", "") is the prefix "geo::", to which a folded name can be appended
// directly.
std::string Key(std::string_view module, std::string_view name) {
  return FoldedAscii(std::string(module)) + "::" + FoldedAscii(std::string(name));
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

std::string MemberName(std::string_view text) {
  text = TrimSpaces(text);
  // The blank in each keyword keeps a name such as "Listing" whole. For "List items.s()" the
  // keyword is dropped and the scan below stops at the ".", leaving "items".
  for (const std::string_view keyword : {"List ", "Array ", "Map "}) {
    if (EqualsIgnoringAsciiCase(text.substr(0, keyword.size()), keyword)) {
      text = TrimSpaces(text.substr(keyword.size()));
    }
  }
  std::size_t end = 0;
  while (end < text.size() &&
         (IsNameChar(text[end]) || text[end] == '#' || text[end] == '*' || text[end] == '$')) {
    ++end;
  }
  return std::string(text.substr(0, end));
}

std::string MemberAnchor(std::string_view name) {
  std::string anchor = "member-";
  for (const char c : name) {
    if (IsNameChar(c)) anchor += c;
    // Without the suffix, "#Name" and "#Name$" would get the same id; "#" and "*" are simply
    // dropped.
    if (c == '$') anchor += "-s";
  }
  return anchor;
}

bool IsNativeType(std::string_view type) {
  type = TrimSpaces(type);
  if (type.size() == 1)
    return std::string_view("abcdfilqsuw").find(FoldAscii(type[0])) != std::string_view::npos;
  // A lone "p" or a bare "p-" is not native, so a user's structure named P can still be linked.
  return type.size() > 2 && FoldAscii(type[0]) == 'p' && type[1] == '-';
}

namespace {

// Listing order, types first, so of two records of one name the first
// listed wins.
std::vector<NamedRecord> RecordsOf(const SiteFacts& facts) {
  std::vector<NamedRecord> records;
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      // Enumerations have no name of their own to be found by.
      if (!facts.HasPage(ref) || traits.kind == Kind::kEnumeration) continue;
      records.push_back({std::string(facts.ModuleOf(ref)), facts.DisplayNameOf(ref), ref,
                         SiteFacts::IsTypeKind(traits.kind)});
    }
  }
  // An enumeration's members are found on its page.
  for (const std::uint32_t position : facts.catalog().Order(Kind::kEnumeration)) {
    const RecordRef ref{Kind::kEnumeration, position};
    if (!facts.HasPage(ref)) continue;
    const std::string module(facts.ModuleOf(ref));
    for (const MemberFacts& member : facts.records().MembersOf(ref)) {
      const std::string name = MemberName(member.text);
      // Only constants count as members here: a "#" with at least one more character after it.
      if (name.size() > 1 && name.front() == '#') {
        records.push_back({module, name, ref, false, MemberAnchor(name)});
      }
    }
  }
  // The partition must be stable: the constructor keeps the first record of a key, so types have
  // to come first and each half has to keep its listing order.
  std::stable_partition(records.begin(), records.end(),
                        [](const NamedRecord& r) { return r.isType; });
  return records;
}

}  // namespace

SiteNames::SiteNames(const SiteFacts& facts)
    : SiteNames(RecordsOf(facts), facts.records().UsedModules()) {}

SiteNames::SiteNames(const std::vector<NamedRecord>& records, const UsedModules& usedModules) {
  for (const auto& [file, modules] : usedModules) {
    std::vector<std::string>& keys = usedKeys_[file];
    for (const std::string& module : modules) keys.push_back(Key(module, ""));
  }
  for (const NamedRecord& record : records) {
    const std::string key = Key(record.module, record.name);
    Known& known = unique_[key];
    // The first record supplies the target, later ones only raise the count; a count above 1 marks
    // the key as ambiguous for ResolveUnique.
    if (known.count++ == 0) known.target = {record.ref, record.anchor};
    bare_[FoldedAscii(record.name)] = true;
    // Enumeration members stop here, so ResolveUnique can find them but ResolveType and
    // ResolveName cannot.
    if (!record.anchor.empty()) continue;
    if (record.isType) types_.try_emplace(key, record.ref);
    names_.try_emplace(key, record.ref);
  }
}

std::optional<ProseTarget> SiteNames::ResolveUnique(std::string_view name,
                                                    const NameScope& scope) const {
  name = TrimSpaces(name);
  const std::size_t colons = name.find("::");
  const std::string folded =
      FoldedAscii(std::string(colons == std::string_view::npos ? name : name.substr(colons + 2)));
  // Most words of prose name nothing, so a name unknown in every module leaves before any key is
  // built. For "Draw::Pen" the part tested is "pen".
  if (!bare_.contains(folded)) return std::nullopt;
  const auto one = [](const Known& known) {
    return known.count == 1 ? std::optional<ProseTarget>(known.target) : std::nullopt;
  };
  if (colons != std::string_view::npos) {
    const auto found = unique_.find(Key(name.substr(0, colons), name.substr(colons + 2)));
    return found == unique_.end() ? std::nullopt : one(found->second);
  }
  if (!scope.module.empty()) {
    // A name known in the scope's own module settles the search even when it is ambiguous there;
    // outer levels are not tried.
    const auto found = unique_.find(Key(scope.module, name));
    if (found != unique_.end()) return one(found->second);
  }
  if (const auto file = usedKeys_.find(scope.fileIndex); file != usedKeys_.end()) {
    // All used modules form one level, so the loop goes on after a hit to see whether a second
    // module has the name too.
    const Known* seen = nullptr;
    std::string key;
    for (const std::string& used : file->second) {
      key.assign(used).append(folded);
      const auto found = unique_.find(key);
      if (found == unique_.end()) continue;
      if (seen != nullptr) return std::nullopt;  // two modules the file uses have it
      seen = &found->second;
    }
    if (seen != nullptr) return one(*seen);
  }
  const auto found = unique_.find(Key("", name));
  return found == unique_.end() ? std::nullopt : one(found->second);
}

std::optional<RecordRef> SiteNames::Resolve(const Table& table, std::string_view name,
                                            const NameScope& scope) const {
  name = TrimSpaces(name);
  const std::size_t colons = name.find("::");
  // A qualified name has no fallback: "Nope::Point" finds nothing even when a top-level Point
  // exists.
  if (colons != std::string_view::npos) {
    const auto found = table.find(Key(name.substr(0, colons), name.substr(colons + 2)));
    if (found == table.end()) return std::nullopt;
    return found->second;
  }
  if (!scope.module.empty()) {
    const auto found = table.find(Key(scope.module, name));
    if (found != table.end()) return found->second;
  }
  if (const auto file = usedKeys_.find(scope.fileIndex); file != usedKeys_.end()) {
    const std::string folded = FoldedAscii(std::string(name));
    std::string key;
    // The first used module that has the name wins, in the order of the list, where ResolveUnique
    // would return nothing.
    for (const std::string& used : file->second) {
      key.assign(used).append(folded);
      const auto found = table.find(key);
      if (found != table.end()) return found->second;
    }
  }
  const auto found = table.find(Key("", name));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::optional<RecordRef> SiteNames::ResolveType(std::string_view name,
                                                const NameScope& scope) const {
  // Tested before the tables, so ".l" stays native even if a structure L exists; "Geo::L" is
  // longer than one letter and is still looked up.
  if (IsNativeType(name)) return std::nullopt;
  return Resolve(types_, name, scope);
}

std::optional<RecordRef> SiteNames::ResolveName(std::string_view name,
                                                const NameScope& scope) const {
  return Resolve(names_, name, scope);
}

Markup LinkTypes(std::string_view source, const SiteNames& names, const NameScope& scope,
                 const std::function<std::string(RecordRef)>& href) {
  // Names are ASCII, so they stand where they stood before the conversion.
  const std::string utf8 = SourceTextUtf8(source);
  const std::string_view text = utf8;
  Markup result;
  std::size_t plain = 0;  // start of the text not yet added
  const std::size_t codeEnd = syntax::CodeEnd(text);
  for (std::size_t i = 0; i < codeEnd; ++i) {
    const char c = text[i];
    if (syntax::IsQuote(c)) {
      // The loop's own increment then lands on the first character after the string.
      i = syntax::SkipString(text, i) - 1;
      continue;
    }
    std::size_t start = std::string_view::npos;
    // A candidate starts right after a "." or after the whole word Extends and its blanks; start
    // stays npos for anything else.
    if (c == '.' && i + 1 < text.size() && IsNameStart(text[i + 1])) {
      start = i + 1;
    } else if ((c == 'E' || c == 'e') && (i == 0 || !IsNameChar(text[i - 1])) &&
               EqualsIgnoringAsciiCase(text.substr(i, 7), "Extends") &&
               (i + 7 == text.size() || !IsNameChar(text[i + 7]))) {
      std::size_t next = i + 7;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      if (next < text.size() && IsNameStart(text[next]) && next > i + 7) start = next;
    } else if (IsNameChar(c)) {
      // The rest of a word is no type; skip it whole so "Extends" inside a
      // name is not taken.
      while (i + 1 < text.size() && IsNameChar(text[i + 1])) ++i;
      continue;
    }
    if (start == std::string_view::npos) continue;
    std::size_t end = syntax::QualifiedNameEnd(text, start);
    // A "p-" pseudo-type is one name ("p-ascii"), never "p".
    if (c == '.' && end == start + 1 && end + 1 < text.size() && text[end] == '-' &&
        IsNameStart(text[end + 1])) {
      // Widening the name to "p-ascii" lets IsNativeType recognise it; cut at "p", it could be
      // linked to a user's structure P.
      end = syntax::QualifiedNameEnd(text, end + 1);
    }
    const std::string_view name = text.substr(start, end - start);
    const std::optional<RecordRef> target = names.ResolveType(name, scope);
    if (target) {
      // Text is added only when a link is made, so unresolved names wait in the stretch from plain
      // onwards. In "*p.Point" the name runs from 3 to 8: "*p." is added, then the link, and plain
      // becomes 8.
      result += Markup::Text(text.substr(plain, start - plain));
      result += Link(href(*target), Markup::Text(name));
      plain = end;
    }
    i = end - 1;
  }
  // Adds what follows the last link, including any comment past codeEnd, so no part of the text is
  // lost.
  result += Markup::Text(text.substr(plain));
  return result;
}

}  // namespace scrivel
