#include "export/page_identities.h"

#include <algorithm>
#include <unordered_set>

#include "export/field_parts.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// Short enough that the page and its directories stay within the usual
// limit of a whole path on Windows.
constexpr std::size_t kFittedPrefix = 120;

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string ShortName(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name) {
    if (c != '#') result += c;
  }
  return result;
}

// What an include page name turns into "_": the separators, ":" too, which
// cannot stand in a Windows file name ("C:\Tools\Lib.pbi"), and a NUL, where
// the system would end the path (".." + NUL names the parent).
constexpr std::string_view kChangedInIncludeNames("/\\:\0", 4);

std::string IncludePlainName(const IncludeEntry& entry) {
  std::string name = entry.Path.empty() ? entry.File : entry.Path + "_" + entry.File;
  for (char& c : name) {
    if (kChangedInIncludeNames.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

// The part of a record's name its plain page name is made of, for the kinds
// made unique by DistinctNames.
std::string_view BaseName(const Model& model, RecordRef ref) {
  switch (ref.kind) {
    case Kind::kLinkedList:
      return FieldPart(model.LinkedListList[ref.position].Name, '.', 1);
    case Kind::kArray:
      return FieldPart(model.ArrayList[ref.position].Name, '.', 1);
    case Kind::kMap:
      return FieldPart(model.MapList[ref.position].Name, '.', 1);
    case Kind::kProcedure:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kConstant:
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kImport:
    case Kind::kDeclare:
      break;
  }
  return NameOf(model, ref);
}

bool MadeDistinct(Kind kind) {
  switch (kind) {
    case Kind::kProcedure:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kDeclare:
      return true;
    case Kind::kConstant:
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
    case Kind::kImport:  // a library's name may hold separators
      return false;
  }
  return false;
}

// The names of one kind made unique (see the header): for each group of
// fold-equal plain names in listing order, every record but the last gets a
// suffixed name; shared marks every record of such a group. Everything is
// by the records' positions in the model.
struct DistinctNames {
  std::vector<bool> shared;
  std::unordered_map<std::uint32_t, std::string> renamed;
  // Plain names in name order with the position keeping each.
  std::vector<std::pair<std::string_view, std::uint32_t>> keepers;
};

DistinctNames MakeDistinct(const Model& model, Kind kind,
                           const std::vector<std::uint32_t>& listed) {
  DistinctNames result;
  result.shared.assign(listed.size(), false);
  const auto name = [&model, kind](std::uint32_t position) {
    return BaseName(model, {kind, position});
  };
  // Stable: within a group, records stay in listing order and the last keeps.
  std::vector<std::uint32_t> order = listed;
  std::stable_sort(order.begin(), order.end(), [&name](std::uint32_t a, std::uint32_t b) {
    return NameLess(name(a), name(b));
  });
  std::unordered_set<std::string> given;  // folded
  const auto taken = [&order, &name, &given](const std::string& candidate) {
    const auto found = std::lower_bound(
        order.begin(), order.end(), candidate,
        [&name](std::uint32_t i, const std::string& key) { return NameLess(name(i), key); });
    if (found != order.end() && !NameLess(candidate, name(*found))) return true;
    return given.contains(FoldedAscii(candidate));
  };
  // Per folded name + file + line, the first count not yet tried: records of
  // one name on one line (one-line blocks in a row) need not count again.
  std::unordered_map<std::string, int> nextCount;
  for (std::size_t begin = 0; begin < order.size();) {
    const std::string_view plain = name(order[begin]);
    std::size_t end = begin + 1;
    while (end < order.size() && !NameLess(plain, name(order[end]))) ++end;
    if (end - begin > 1) {
      for (std::size_t k = begin; k < end; ++k) result.shared[order[k]] = true;
      for (std::size_t k = begin; k + 1 < end; ++k) {
        const RecordRef ref{kind, order[k]};
        std::string candidate =
            std::string(name(order[k])) + "_" + std::to_string(FileIndexOf(model, ref));
        if (taken(candidate)) {
          candidate += "_" + std::to_string(LineOf(model, ref));
          const std::string stem = candidate;
          int& count = nextCount.try_emplace(FoldedAscii(stem), 2).first->second;
          while (taken(candidate)) candidate = stem + "_" + std::to_string(count++);
        }
        given.insert(FoldedAscii(candidate));
        result.renamed.emplace(order[k], std::move(candidate));
      }
    }
    result.keepers.emplace_back(plain, order[end - 1]);
    begin = end;
  }
  return result;
}

}  // namespace

std::string FitPageName(std::string name) {
  if (name.size() <= kMaxPageName) return name;
  const std::uint64_t hash = Fnv1a(name);
  name.resize(kFittedPrefix);
  name += '~';
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(hash >> shift) & 15u];
  return name;
}

PageIdentities::PageIdentities(const Catalog& catalog) : catalog_(catalog) {
  const Model& model = catalog.model();

  // Entries of one include page name may read different files (each found
  // beside its including file, or a path whose separators became "_"). A
  // file named as written keeps the plain name before one whose name was
  // changed (its page was always written), then the file read last: a rule
  // of the files alone, so the list's order does not change it.
  struct Files {
    std::pair<bool, std::int32_t> keeper;  // named as written, RecordsOf
    bool several;
  };
  std::unordered_map<std::string, Files> byName;
  for (const IncludeEntry& entry : model.IncludeList) {
    const bool asWritten =
        (entry.Path + entry.File).find_first_of(kChangedInIncludeNames) == std::string::npos;
    const std::pair<bool, std::int32_t> rank{asWritten, entry.RecordsOf};
    const auto [files, isNew] =
        byName.try_emplace(FoldedAscii(IncludePlainName(entry)), Files{rank, false});
    if (isNew) continue;
    if (files->second.keeper.second != entry.RecordsOf) files->second.several = true;
    files->second.keeper = std::max(files->second.keeper, rank);
  }
  for (auto& [folded, files] : byName) {
    if (files.several) includeKeepers_.emplace(folded, files.keeper.second);
  }

  for (const KindTraits& traits : kKinds) {
    const Kind kind = traits.kind;
    const std::size_t k = IndexOf(kind);
    const auto count = static_cast<std::uint32_t>(CountOf(model, kind));
    begin_[k].reserve(count + 1);
    begin_[k].push_back(0);
    flags_[k].reserve(count);
    if (MadeDistinct(kind)) {
      DistinctNames distinct = MakeDistinct(model, kind, catalog.Order(kind));
      if (kind == Kind::kStructure) structureKeepers_ = std::move(distinct.keepers);
      std::unordered_map<std::uint32_t, std::string>& renamed = distinct.renamed;
      const std::vector<bool>& shared = distinct.shared;
      for (std::uint32_t i = 0; i < count; ++i) {
        const auto found = renamed.find(i);
        std::string plain(BaseName(model, {kind, i}));
        std::string name = FitPageName(found == renamed.end() ? plain : std::move(found->second));
        Give(kind, i, std::move(name), Flags{shared[i], false});
      }
      continue;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const RecordRef ref{kind, i};
      bool shared = false;
      std::string name;
      switch (kind) {
        case Kind::kConstant:
          name = PlainName(ref);
          shared = catalog.IsDuplicateConstant(model.ConstantList[i].Name);
          break;
        case Kind::kEnumeration:
        case Kind::kImport:
          name = PlainName(ref);
          break;
        case Kind::kIncludeFile: {
          const IncludeEntry& entry = model.IncludeList[i];
          name = IncludePlainName(entry);
          const auto keeper = includeKeepers_.find(FoldedAscii(name));
          if (keeper != includeKeepers_.end() && keeper->second != entry.RecordsOf) {
            name += "_" + std::to_string(entry.RecordsOf);
          }
          break;
        }
        case Kind::kProcedure:
        case Kind::kLinkedList:
        case Kind::kArray:
        case Kind::kMacro:
        case Kind::kStructure:
        case Kind::kModule:
        case Kind::kPrototype:
        case Kind::kInterface:
        case Kind::kVariable:
        case Kind::kMap:
        case Kind::kDeclare:
          break;
      }
      Give(kind, i, FitPageName(std::move(name)), Flags{shared, false});
    }
  }
}

void PageIdentities::Give(Kind kind, std::uint32_t position, std::string name, Flags flags) {
  const std::size_t k = IndexOf(kind);
  flags.renamed = name != PlainName({kind, position});
  names_[k] += name;
  begin_[k].push_back(names_[k].size());
  flags_[k].push_back(flags);
}

std::string_view PageIdentities::Name(RecordRef ref) const {
  const std::size_t k = IndexOf(ref.kind);
  const std::size_t begin = begin_[k][ref.position];
  return std::string_view(names_[k]).substr(begin, begin_[k][ref.position + 1] - begin);
}

std::string PageIdentities::PlainName(RecordRef ref) const {
  const Model& model = catalog_.model();
  switch (ref.kind) {
    case Kind::kConstant: {
      const ConstantEntry& entry = model.ConstantList[ref.position];
      std::string name = ShortName(entry.Name);
      if (catalog_.IsDuplicateConstant(entry.Name)) name += "_" + std::to_string(entry.FileIndex);
      return name;
    }
    case Kind::kEnumeration:
      return "Enum_" + std::to_string(ref.position);
    case Kind::kImport:
      return "Import_" + std::to_string(ref.position);
    case Kind::kIncludeFile:
      return IncludePlainName(model.IncludeList[ref.position]);
    case Kind::kProcedure:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kDeclare:
      break;
  }
  return std::string(BaseName(model, ref));
}

std::optional<RecordRef> PageIdentities::StructureOfType(std::string_view typeName) const {
  using Keyed = std::pair<std::string_view, std::uint32_t>;
  const auto found = std::lower_bound(
      structureKeepers_.begin(), structureKeepers_.end(), typeName,
      [](const Keyed& element, std::string_view key) { return NameLess(element.first, key); });
  if (found == structureKeepers_.end() || NameLess(typeName, found->first)) return std::nullopt;
  return RecordRef{Kind::kStructure, found->second};
}

}  // namespace scrivel
