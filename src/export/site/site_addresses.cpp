/*
 * Gives source files and declarations their page names once, at construction, and afterwards only
 * looks them up. Source files go first, because that step records the paths from the main file's
 * folder that order and mark declarations sharing a name. Clashes are judged by a case-folded key,
 * while the name itself keeps its spelling. Declaration names pass through rounds of longer marks
 * and a last pass that counts on; ItemName then returns the result, or the name of the page that
 * shows the record.
 */
#include "export/site/site_addresses.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "export/page_identities.h"
#include "export/site/site_layout.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace scrivel {

namespace {

// The key two names meet under on a file system that ignores case: ASCII
// letters and the Latin-1 capitals (U+00C0 to U+00DE but U+00D7) small.
std::string Folded(std::string_view utf8) {
  std::string folded(utf8);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    folded[i] = FoldAscii(folded[i]);
    // The Latin-1 capitals are two bytes in UTF-8, C3 and then 80 to 9E, with the small letter
    // 0x20 higher: C3 89 becomes C3 A9.
    const auto next = i + 1 < folded.size() ? static_cast<unsigned char>(folded[i + 1]) : 0u;
    if (static_cast<unsigned char>(folded[i]) == 0xC3 && next >= 0x80 && next <= 0x9E &&
        next != 0x97) {
      folded[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return folded;
}

std::string Joined(const std::vector<std::string>& parts, char between) {
  std::string joined;
  for (const std::string& part : parts) {
    // Testing for the first part, not just for empty text, keeps the separator after an empty
    // root: "", "usr", "a.pb" give "/usr/a.pb".
    if (!joined.empty() || &part != &parts.front()) joined += between;
    joined += part;
  }
  return joined;
}

// A folder or file of a path from the main file's folder as a part of an
// address.
std::string MirroredPart(const std::string& part) {
  // Both cases come before SitePart, which would add "_" to the final "." of ".." and make the
  // empty part a bare "_".
  if (part == "..") return "_up";
  if (part.empty()) return "_root";
  return SitePart(part);
}

std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  bool rooted = !path.empty() && platform::IsPathSeparator(path.front());
  // An empty first part stands for the root; other empty parts are dropped below, so doubled and
  // trailing separators count for nothing.
  if (rooted) parts.emplace_back();
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = begin;
    while (end < path.size() && !platform::IsPathSeparator(path[end])) ++end;
    const std::string_view part = path.substr(begin, end - begin);
    if (part == "..") {
      // Only a real folder can be taken back: "a/b/../c" gives a, c, while "../../c" keeps both
      // "..". At the root of a rooted path a ".." is dropped.
      const bool named = !parts.empty() && parts.back() != ".." && !parts.back().empty();
      if (named) {
        parts.pop_back();
      } else if (!rooted) {
        parts.emplace_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    begin = end + 1;
  }
  return parts;
}

bool SameFolder(std::string_view a, std::string_view b) {
  return platform::kIsWindows ? EqualsIgnoringAsciiCase(a, b) : a == b;
}

// What tells a declaration's page apart, in the order that decides which
// of two keeps a name.
struct Claim {
  std::uint32_t position;
  std::int64_t line;
  // Points into fromMain_ or at a static empty string, neither of which changes while the claims
  // are in use.
  const std::string* path;  // from the main file's folder
  std::string stem;         // "Module.Name"
  // The position comes last and is unique within a kind, so no two claims tie and the sorts below
  // have one possible result.
  bool operator<(const Claim& other) const {
    return std::tie(*path, line, position) < std::tie(*other.path, other.line, other.position);
  }
};

std::string LineMark(std::int64_t line) { return "~L" + std::to_string(line); }

// A path from the main file's folder ("/" between its parts) in one part of
// an address: "/" as "_", its folders above the main file's as "_up".
std::string Flat(const std::string& path) {
  std::string flat;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string part = path.substr(begin, end - begin);
    if (begin > 0) flat += '_';
    // "../Includes/Window.pbi" gives "_up_Includes_Window.pbi", and "/usr/a.pb" gives
    // "_root_usr_a.pb".
    flat += part == ".." ? "_up" : part.empty() ? "_root" : part;
    begin = end + 1;
  }
  return flat;
}

}  // namespace

std::string SitePart(std::string_view text) {
  std::string part = SourceTextUtf8(text);
  for (char& c : part) {
    const auto u = static_cast<unsigned char>(c);
    // Going byte by byte cannot split a character, since the bytes replaced are ASCII and longer
    // UTF-8 characters hold none.
    if (u <= 0x20 || u == 0x7F ||
        std::string_view("#?%<>:\"/\\|*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  if (part.empty() || part.back() == '.') part += '_';
  return SiteLayout::SitePageName(part);
}

std::vector<std::string> PathFromMain(std::string_view path, std::string_view mainPath) {
  const std::vector<std::string> file = PathParts(path);
  std::vector<std::string> folder = PathParts(mainPath);
  if (!folder.empty()) folder.pop_back();
  std::size_t shared = 0;
  // Stops before the file's own name, so that only folders are matched. From "/p/app/main.pb" to
  // "/p/lib/x.pb" the root and "p" are shared, one ".." stands for "app", and the result is "..",
  // "lib", "x.pb".
  while (shared < folder.size() && shared + 1 < file.size() &&
         SameFolder(folder[shared], file[shared])) {
    ++shared;
  }
  std::vector<std::string> parts;
  // A rooted path seen from a relative main path cannot be reached by "..", so it is kept whole
  // with its empty root part.
  const bool unrelated = shared == 0 && !file.empty() && file.front().empty();
  if (!unrelated) parts.assign(folder.size() - shared, "..");
  parts.insert(parts.end(), file.begin() + static_cast<std::ptrdiff_t>(unrelated ? 0 : shared),
               file.end());
  return parts;
}

SiteAddresses::SiteAddresses(const SiteFacts& facts) : facts_(facts) {
  NameSources();
  for (const KindTraits& traits : kKinds) {
    // Kinds are named apart, as each has its own folder, so a procedure and a macro may bear the
    // same name.
    if (SiteFacts::IsDeclarationKind(traits.kind)) NameDeclarations(traits.kind);
  }
}

void SiteAddresses::NameSources() {
  const RecordFacts& records = facts_.records();
  const std::string mainPath = records.ReadPathOf(-1);
  struct File {
    std::int32_t index;
    std::vector<std::string> parts;
    std::string path;
  };
  std::vector<File> files;
  for (const std::int32_t index : records.SourceFiles()) {
    std::string read = records.ReadPathOf(index);
    if (read.empty()) read = records.WrittenPathOf(index);
    std::vector<std::string> parts = PathFromMain(read, mainPath);
    // Without a read path the main file is known by its written one, which may bring folders
    // along; only the file name is kept, so its page lies directly below "source/".
    if (index == -1 && !parts.empty()) parts.erase(parts.begin(), parts.end() - 1);
    // Keeps parts from being empty, which the back() below relies on.
    if (parts.empty()) parts.emplace_back(index == -1 ? "main" : "file");
    std::string path = Joined(parts, '/');
    fromMain_.emplace(index, path);
    files.push_back({index, std::move(parts), std::move(path)});
  }
  // Sorted by path, so who keeps a spelling or a name does not hang on the include order.
  std::stable_sort(files.begin(), files.end(),
                   [](const File& a, const File& b) { return a.path < b.path; });
  std::unordered_map<std::string, std::string> spelled;  // folders by folded name
  std::unordered_set<std::string> taken;
  for (const File& file : files) {
    std::string folder;
    for (std::size_t i = 0; i + 1 < file.parts.size(); ++i) {
      std::string next =
          folder.empty() ? MirroredPart(file.parts[i]) : folder + "/" + MirroredPart(file.parts[i]);
      // The key is the whole path so far, so equal folder names under different parents stay
      // apart. After "Includes/a.pbi", the file "includes/b.pbi" goes to "Includes", and deeper
      // folders build on that spelling.
      const auto [known, added] = spelled.emplace(Folded(next), next);
      if (added) folders_.push_back(next);
      folder = known->second;
    }
    std::string name = MirroredPart(file.parts.back());
    std::string page = folder.empty() ? name : folder + "/" + name;
    // "a b.pbi" and "a_b.pbi" both come to "a_b.pbi"; the blank sorts first, so the second file
    // takes the mark.
    if (!taken.insert(Folded(page)).second) {
      name = SitePart(SourceTextUtf8(file.parts.back()) + HashMark(file.path));
      page = folder.empty() ? name : folder + "/" + name;
      taken.insert(Folded(page));
    }
    sources_.emplace(file.index, std::move(page));
  }
}

void SiteAddresses::NameDeclarations(Kind kind) {
  const RecordFacts& records = facts_.records();
  const Model& model = facts_.model();
  std::vector<Claim> claims;
  static const std::string kNoPath;
  for (std::uint32_t position = 0; position < CountOf(model, kind); ++position) {
    const RecordRef ref{kind, position};
    // The name of such a record stays empty, which sends ItemName on to the page that shows it.
    if (!facts_.HasPage(ref)) continue;
    std::string name;
    switch (kind) {
      case Kind::kConstant:
        name = records.NameOf(ref);
        break;
      case Kind::kEnumeration:
      case Kind::kImport:
        // Without a name (or a library) of its own, by its first member
        // (or function).
        name = records.NameOf(ref);
        if (name.empty()) {
          const std::vector<MemberFacts> members = records.MembersOf(ref);
          if (!members.empty()) {
            const std::string_view first = TrimBytes(members.front().text, " \t\r\n");
            // "#Red = 1" gives "#Red" and "Open.i(Name.s)" gives "Open"; text with none of these
            // characters is taken whole.
            name = first.substr(0, first.find_first_of(" =\t\r\n(."));
          }
        }
        break;
      case Kind::kProcedure:
      case Kind::kLinkedList:
      case Kind::kArray:
      case Kind::kMacro:
      case Kind::kStructure:
      case Kind::kIncludeFile:
      case Kind::kModule:
      case Kind::kPrototype:
      case Kind::kInterface:
      case Kind::kVariable:
      case Kind::kMap:
      case Kind::kDeclare:
        name = records.DisplayNameOf(ref);
        break;
    }
    if (!name.empty() && name.front() == '#') name.erase(0, 1);
    if (name.empty()) name = TraitsOf(kind).name;
    const std::string module = records.ModuleOf(ref);
    // A record whose file has no path here gets the empty one, which sorts before the others.
    const auto path = fromMain_.find(FileIndexOf(model, ref));
    claims.push_back({position, records.FirstLineOf(ref),
                      path == fromMain_.end() ? &kNoPath : &path->second,
                      module.empty() ? name : module + "." + name});
  }

  // Each round gives the claims still shared the next mark; the first of
  // each group that shares a name keeps it.
  std::vector<std::string>& names = items_[IndexOf(kind)];
  names.assign(CountOf(model, kind), std::string());
  std::vector<std::size_t> pending(claims.size());
  for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
  for (int round = 0; round < 3 && !pending.empty(); ++round) {
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (const std::size_t i : pending) {
      const Claim& claim = claims[i];
      std::string wanted = claim.stem;
      if (round >= 1) wanted += "~" + Flat(*claim.path);
      if (round >= 2) wanted += LineMark(claim.line);
      std::string& name = names[claim.position];
      name = SitePart(wanted);
      groups[Folded(name)].push_back(i);
    }
    pending.clear();
    // The map's order does not matter: each group is settled by itself, and those passed on are
    // grouped and sorted anew.
    for (auto& [key, group] : groups) {
      if (group.size() < 2) continue;
      std::sort(group.begin(), group.end(),
                [&](std::size_t a, std::size_t b) { return claims[a] < claims[b]; });
      if (round < 2) {
        pending.insert(pending.end(), group.begin() + 1, group.end());
        continue;
      }
      // One file, one line: counted in the order read.
      for (std::size_t n = 1; n < group.size(); ++n) {
        const Claim& claim = claims[group[n]];
        names[claim.position] = SitePart(claim.stem + "~" + Flat(*claim.path) +
                                         LineMark(claim.line) + "~" + std::to_string(n + 1));
      }
    }
  }

  // A mark that made a name another page keeps ("~" in a library's name):
  // the later one, in the order above, counts on.
  std::sort(claims.begin(), claims.end());
  std::unordered_set<std::string> taken;
  for (const Claim& claim : claims) {
    std::string& name = names[claim.position];
    // Counts are added to this name, so a third clash gives "~3" and not "~2~3".
    const std::string plain = name;
    for (int n = 2; !taken.insert(Folded(name)).second; ++n) {
      name = SitePart(plain + "~" + std::to_string(n));
    }
  }
}

std::string SiteAddresses::ItemName(RecordRef ref) const {
  const std::vector<std::string>& names = items_[IndexOf(ref.kind)];
  if (ref.position < names.size() && !names[ref.position].empty()) return names[ref.position];
  // A record that is its own page but has no name falls through to the plain name below instead of
  // calling itself without end.
  if (const std::optional<RecordRef> page = facts_.PageOf(ref); page && !(*page == ref)) {
    return ItemName(*page);
  }
  const std::string module = facts_.ModuleOf(ref);
  const std::string name = facts_.DisplayNameOf(ref);
  return SitePart(module.empty() ? name : module + "." + name);
}

const std::string& SiteAddresses::SourceName(std::int32_t fileIndex) const {
  // Static, so the reference returned for an unknown file stays valid.
  static const std::string kNone;
  const auto found = sources_.find(fileIndex);
  return found == sources_.end() ? kNone : found->second;
}

}  // namespace scrivel
