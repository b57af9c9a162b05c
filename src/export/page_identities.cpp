#include "export/page_identities.h"

#include <algorithm>
#include <limits>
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

// Where to cut name near at (at < name.size()) without splitting a UTF-8
// sequence: the start of the sequence at holds, when the bytes there form
// one whole; else at itself, so names of another 8-bit encoding are cut
// where they always were.
std::size_t CharacterBoundary(std::string_view name, std::size_t at) {
  const auto byte = [&name](std::size_t i) { return static_cast<unsigned char>(name[i]); };
  const auto continuation = [&byte](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
  std::size_t lead = at;
  while (lead > 0 && at - lead < 3 && continuation(lead)) --lead;
  if (lead == at) return at;
  const unsigned char first = byte(lead);
  std::size_t length = 0;
  if (first >= 0xC2 && first <= 0xDF) length = 2;
  if (first >= 0xE0 && first <= 0xEF) length = 3;
  if (first >= 0xF0 && first <= 0xF4) length = 4;
  if (length == 0 || lead + length <= at || lead + length > name.size()) return at;
  for (std::size_t i = lead + 1; i < lead + length; ++i) {
    if (!continuation(i)) return at;
  }
  return lead;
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

// What no page name holds: what would end or redirect a link ("#", "?",
// "%") and what a Windows file name cannot hold.
constexpr bool UnfitInPageName(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         std::string_view("#?%<>:\"/\\|*").find(c) != std::string_view::npos;
}

// name with each such character made "_"; whether any was.
bool MakeFitForPageName(std::string& name) {
  bool changed = false;
  for (char& c : name) {
    if (UnfitInPageName(c)) {
      c = '_';
      changed = true;
    }
  }
  return changed;
}

std::string IncludePlainName(const IncludeEntry& entry) {
  std::string name = entry.Path.empty() ? entry.File : entry.Path + "_" + entry.File;
  for (char& c : name) {
    if (kChangedInIncludeNames.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

// The part of a record's name the plain page names of procedures, linked
// lists, arrays, macros and structures are made of.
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

constexpr std::int32_t kNoShare = std::numeric_limits<std::int32_t>::min();

// What a record brings to the uniqueness pass beside the name it wants; one
// per record of a kind while its names are given, so kept small.
struct Claim {
  std::int64_t line = 0;
  std::int32_t file = 0;  // FileIndex; RecordsOf for include entries
  // Include entries that read one file share its page; kNoShare for others.
  std::int32_t share = kNoShare;
  // The wanted name is the described one unchanged: such a record keeps the
  // name before one whose name was changed.
  bool asWritten = true;
  // Next, a record that holds what it names keeps the name before those
  // that only point to it (the include entry that read the file itself).
  bool holds = true;
  // The described name ends in the file suffix already (a duplicate
  // constant, an include name that names several files).
  bool carriesFile = false;
  bool hasLine = true;
};

// The wanted names of one kind in one text, record i's from begin[i] to
// begin[i + 1].
class WantedNames {
 public:
  explicit WantedNames(std::size_t count) {
    begin_.reserve(count + 1);
    begin_.push_back(0);
  }
  // The first name is taken over, not copied: it may be as long as a
  // declaration line.
  void Add(std::string&& name) {
    if (text_.empty()) {
      text_ = std::move(name);
    } else {
      text_ += name;
    }
    begin_.push_back(text_.size());
  }
  std::string_view Of(std::uint32_t i) const {
    return std::string_view(text_).substr(begin_[i], begin_[i + 1] - begin_[i]);
  }

 private:
  std::string text_;
  std::vector<std::size_t> begin_;
};

struct DistinctNames {
  // The names given in place of the wanted ones, by position.
  std::unordered_map<std::uint32_t, std::string> renamed;
  // Positions that took the page of another record of their share.
  std::unordered_set<std::uint32_t> sharing;
};

// The names of one kind made unique (see the header). taking: the positions
// that take part, in listing order.
DistinctNames MakeDistinct(const WantedNames& wanted, const std::vector<Claim>& claims,
                           const std::vector<std::uint32_t>& taking) {
  DistinctNames result;
  const auto name = [&wanted](std::uint32_t position) { return wanted.Of(position); };
  // Stable: within a group, records stay in listing order.
  std::vector<std::uint32_t> order = taking;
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
  // Per folded stem, the first count not yet tried: records of one name on
  // one line (one-line blocks in a row) need not count again.
  std::unordered_map<std::string, int> nextCount;
  // Per share of the group at hand, the name it took.
  std::unordered_map<std::int32_t, std::string> shareNames;
  for (std::size_t begin = 0; begin < order.size();) {
    const std::string_view plain = name(order[begin]);
    std::size_t end = begin + 1;
    while (end < order.size() && !NameLess(plain, name(order[end]))) ++end;
    if (end - begin > 1) {
      const auto rank = [&claims, &order](std::size_t k) {
        const Claim& claim = claims[order[k]];
        return std::pair(claim.asWritten, claim.holds);
      };
      std::size_t keeper = end - 1;
      for (std::size_t k = end - 1; k-- > begin;) {
        if (rank(k) > rank(keeper)) keeper = k;
      }
      shareNames.clear();
      const Claim& kept = claims[order[keeper]];
      if (kept.share != kNoShare) shareNames.emplace(kept.share, name(order[keeper]));
      for (std::size_t k = begin; k < end; ++k) {
        if (k == keeper) continue;
        const std::uint32_t position = order[k];
        const Claim& claim = claims[position];
        if (claim.share != kNoShare) {
          const auto found = shareNames.find(claim.share);
          if (found != shareNames.end()) {
            result.renamed.emplace(position, found->second);
            result.sharing.insert(position);
            continue;
          }
        }
        std::string candidate(name(position));
        bool free = false;
        if (!claim.carriesFile) {
          candidate += "_" + std::to_string(claim.file);
          free = !taken(candidate);
        }
        if (!free && claim.hasLine) {
          candidate += "_" + std::to_string(claim.line);
          free = !taken(candidate);
        }
        if (!free) {
          const std::string stem = candidate;
          int& count = nextCount.try_emplace(FoldedAscii(stem), 2).first->second;
          do {
            candidate = stem + "_" + std::to_string(count++);
          } while (taken(candidate));
        }
        given.insert(FoldedAscii(candidate));
        if (claim.share != kNoShare) shareNames.emplace(claim.share, candidate);
        result.renamed.emplace(position, std::move(candidate));
      }
    }
    begin = end;
  }
  return result;
}

// Per position, whether another record's plain name is equal with ASCII
// case ignored.
std::vector<bool> SharedPlainNames(const Model& model, Kind kind,
                                   const std::vector<std::uint32_t>& listed) {
  std::vector<bool> shared(CountOf(model, kind), false);
  const auto name = [&model, kind](std::uint32_t position) {
    return BaseName(model, {kind, position});
  };
  std::vector<std::uint32_t> order = listed;
  std::sort(order.begin(), order.end(),
            [&name](std::uint32_t a, std::uint32_t b) { return NameLess(name(a), name(b)); });
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && !NameLess(name(order[begin]), name(order[end]))) ++end;
    if (end - begin > 1) {
      for (std::size_t k = begin; k < end; ++k) shared[order[k]] = true;
    }
    begin = end;
  }
  return shared;
}

// "~" and 16 hex digits of a stable hash of name.
void AppendHash(std::string_view name, std::string& to) {
  const std::uint64_t hash = Fnv1a(name);
  to += '~';
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) to += kDigits[(hash >> shift) & 15u];
}

// FitPageName of a name longer than kMaxPageName, read in place: a name may
// be as long as a declaration line.
std::string Fitted(std::string_view name) {
  std::string fitted(name.substr(0, CharacterBoundary(name, kFittedPrefix)));
  AppendHash(name, fitted);
  return fitted;
}

}  // namespace

std::string FitPageName(std::string name) {
  if (name.size() <= kMaxPageName) return name;
  return Fitted(name);
}

std::string HashMark(std::string_view text) {
  std::string mark;
  AppendHash(text, mark);
  return mark;
}

std::string AsciiPageName(std::string_view name) {
  if (std::all_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(name);
  }
  std::string ascii;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      ascii += c;
    } else if ((u & 0xC0u) != 0x80u) {
      ascii += '_';
    }
  }
  // Room for the hash: "~" and 16 digits.
  ascii.resize(std::min(ascii.size(), kMaxPageName - 17));
  AppendHash(name, ascii);
  return ascii;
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
    const auto count = static_cast<std::uint32_t>(CountOf(model, kind));
    WantedNames wanted(count);
    std::vector<Claim> claims(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const RecordRef ref{kind, i};
      Claim& claim = claims[i];
      claim.file = FileIndexOf(model, ref);
      claim.line = DescribedLineOf(model, ref);
      std::string name = PlainName(ref);
      switch (kind) {
        case Kind::kConstant:
          claim.carriesFile = catalog.IsDuplicateConstant(model.ConstantList[i].Name);
          break;
        case Kind::kIncludeFile: {
          const IncludeEntry& entry = model.IncludeList[i];
          claim.file = entry.RecordsOf;
          claim.hasLine = false;
          claim.share = entry.RecordsOf;
          claim.holds = entry.RecordsOf == static_cast<std::int32_t>(i);
          claim.asWritten =
              (entry.Path + entry.File).find_first_of(kChangedInIncludeNames) == std::string::npos;
          const auto keeper = includeKeepers_.find(FoldedAscii(name));
          if (keeper != includeKeepers_.end() && keeper->second != entry.RecordsOf) {
            name += "_" + std::to_string(entry.RecordsOf);
            claim.carriesFile = true;
          }
          break;
        }
        case Kind::kProcedure:
        case Kind::kLinkedList:
        case Kind::kArray:
        case Kind::kMacro:
        case Kind::kEnumeration:
        case Kind::kStructure:
        case Kind::kModule:
        case Kind::kPrototype:
        case Kind::kInterface:
        case Kind::kVariable:
        case Kind::kMap:
        case Kind::kImport:
        case Kind::kDeclare:
          break;
      }
      if (MakeFitForPageName(name)) claim.asWritten = false;
      wanted.Add(std::move(name));
    }

    // Hidden constants get no page and claim no name.
    const std::vector<std::uint32_t>& listed = catalog.Order(kind);
    std::vector<std::uint32_t> shown;
    if (kind == Kind::kConstant) {
      shown.reserve(listed.size());
      for (const std::uint32_t i : listed) {
        if (!Catalog::IsHidden(model.ConstantList[i])) shown.push_back(i);
      }
    }
    DistinctNames distinct = MakeDistinct(wanted, claims, kind == Kind::kConstant ? shown : listed);
    std::vector<Claim>().swap(claims);
    std::vector<std::uint32_t>().swap(shown);

    std::vector<bool> shared;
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
      case Kind::kImport:
      case Kind::kDeclare:
        shared = SharedPlainNames(model, kind, listed);
        break;
      case Kind::kConstant:
        shared.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
          shared[i] = catalog.IsDuplicateConstant(model.ConstantList[i].Name);
        }
        break;
      case Kind::kEnumeration:
      case Kind::kIncludeFile:
        shared.assign(count, false);
        break;
    }

    const std::size_t k = IndexOf(kind);
    // Room for every name at once (none is longer than kMaxPageName once
    // fitted), so the text never holds its old and new copy while it grows.
    std::size_t room = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto found = distinct.renamed.find(i);
      room += std::min(kMaxPageName, found == distinct.renamed.end() ? wanted.Of(i).size()
                                                                     : found->second.size());
    }
    names_[k].reserve(room);
    begin_[k].reserve(count + 1);
    begin_[k].push_back(0);
    flags_[k].reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto found = distinct.renamed.find(i);
      std::string name;
      if (found != distinct.renamed.end()) {
        name = FitPageName(std::move(found->second));
      } else {
        const std::string_view plain = wanted.Of(i);
        name = plain.size() <= kMaxPageName ? std::string(plain) : Fitted(plain);
      }
      Give(kind, i, std::move(name), Flags{shared[i], false, !distinct.sharing.contains(i)});
    }

    if (kind == Kind::kStructure) {
      // Per plain name (ASCII case ignored), the structure that kept its
      // name, else the last in listing order.
      std::vector<std::uint32_t> order = listed;
      const auto name = [&model](std::uint32_t i) {
        return std::string_view(model.StructureList[i].Name);
      };
      std::stable_sort(order.begin(), order.end(), [&name](std::uint32_t a, std::uint32_t b) {
        return NameLess(name(a), name(b));
      });
      for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin + 1;
        while (end < order.size() && !NameLess(name(order[begin]), name(order[end]))) ++end;
        std::uint32_t keeper = order[end - 1];
        for (std::size_t at = end; at-- > begin;) {
          if (!distinct.renamed.contains(order[at])) {
            keeper = order[at];
            break;
          }
        }
        structureKeepers_.emplace_back(name(keeper), keeper);
        begin = end;
      }
    }
  }
}

void PageIdentities::Give(Kind kind, std::uint32_t position, std::string name, Flags flags) {
  const std::size_t k = IndexOf(kind);
  // Compared in place where it can be: a long name is not copied.
  std::string storage;
  flags.renamed = name != PlainNameView({kind, position}, storage);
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
  std::string storage;
  return std::string(PlainNameView(ref, storage));
}

std::string_view PageIdentities::PlainNameView(RecordRef ref, std::string& storage) const {
  const Model& model = catalog_.model();
  switch (ref.kind) {
    case Kind::kConstant: {
      const ConstantEntry& entry = model.ConstantList[ref.position];
      storage = ShortName(entry.Name);
      if (catalog_.IsDuplicateConstant(entry.Name)) {
        storage += "_" + std::to_string(entry.FileIndex);
      }
      return storage;
    }
    case Kind::kEnumeration:
      return storage = "Enum_" + std::to_string(ref.position);
    case Kind::kImport:
      // An import of the program's own runtime names no library.
      if (!model.ImportList[ref.position].Name.empty()) break;
      return storage = "Import_" + std::to_string(ref.position);
    case Kind::kIncludeFile:
      return storage = IncludePlainName(model.IncludeList[ref.position]);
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
  return BaseName(model, ref);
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
