#include "source/include_walk.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/text.h"
#include "source/declarations.h"
#include "source/file_parse.h"

namespace scrivel {

namespace {

std::string DirectoryPart(const std::string& path) {
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool IsAbsolute(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\')) return true;
  const char drive = FoldAscii(name.empty() ? '\0' : name[0]);
  return name.size() >= 2 && name[1] == ':' && drive >= 'a' && drive <= 'z';
}

// The path with "." and "x/.." components taken out (and, where the file
// system ignores case, folded), so that a walk through ".." in a cycle of
// files that name no existing file still comes back to a path it knows.
std::string LexicalForm(std::string path) {
  if constexpr (platform::kIsWindows) {
    for (char& c : path) c = c == '\\' ? '/' : FoldAscii(c);
  }
  std::string root;
  std::size_t start = 0;
  // A drive ("C:") goes before the root; a leading "\" on Linux is a name.
  if (path.size() >= 2 && path[1] == ':' && IsAbsolute(path)) {
    root = path.substr(0, 2);
    start = 2;
  }
  const bool rooted = start < path.size() && path[start] == '/';
  if (rooted) root += '/';
  std::vector<std::string_view> parts;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string form = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) form += '/';
    form += parts[i];
  }
  return form;
}

// What makes two paths one file for the read-once rule: the file itself
// when it exists (through links too), else the lexical form of the path.
std::string ReadKey(const std::string& path) {
  const std::string identity = platform::FileIdentity(path);
  return identity.empty() ? "p" + LexicalForm(path) : "f" + identity;
}

class Resolver {
 public:
  // The path an entry names (see ParseSources); the described one, or the
  // absolute File, when no file is found.
  std::string Resolve(const IncludeEntry& entry, const std::string& holderDirectory,
                      const std::string& mainDirectory) {
    if (entry.FromHoldingFile != 0) {
      const std::string named = holderDirectory + entry.Path + entry.File;
      std::string found = Locate(named);
      return found.empty() ? named : found;
    }
    if (IsAbsolute(entry.File)) {
      std::string found = Locate(entry.File);
      return found.empty() ? entry.File : found;
    }
    const std::string named = entry.Path + entry.File;
    const std::string described = mainDirectory + named;
    if (holderDirectory != mainDirectory) {
      std::string found = Locate(holderDirectory + named);
      if (!found.empty()) return found;
    }
    std::string found = Locate(described);
    if (found.empty() && IsAbsolute(entry.Path)) found = Locate(named);
    return found.empty() ? described : found;
  }

 private:
  // The path at which a file is found for candidate, or "" for none.
  std::string Locate(const std::string& candidate) {
    if (platform::FileSize(candidate) >= 0) return candidate;
    if constexpr (platform::kIsWindows) {
      return std::string();
    } else {
      // Sources written on Windows: "\" separators and letter case that
      // the file system there ignores. Memoised, since the component match
      // lists directories and many entries may name the same missing file.
      const auto known = fallbacks_.find(candidate);
      if (known != fallbacks_.end()) return known->second;
      std::string slashed = candidate;
      for (char& c : slashed) c = c == '\\' ? '/' : c;
      std::string found;
      if (slashed != candidate && platform::FileSize(slashed) >= 0) {
        found = slashed;
      } else {
        found = finder_.Find(slashed);
      }
      fallbacks_.emplace(candidate, found);
      return found;
    }
  }

  std::unordered_map<std::string, std::string> fallbacks_;
  // Each directory listed once a run: the lookup stays linear however many
  // entries name files of one directory in another case.
  platform::CaseInsensitiveFinder finder_;
};

// Logs the include lines of the file just read whose name the run cannot
// know, from the first one not logged yet.
void LogUnfollowed(const Model& model, const std::string& path, std::size_t& logged,
                   const MainLog& log) {
  for (; logged < model.UnfollowedIncludes.size(); ++logged) {
    const UnfollowedInclude& line = model.UnfollowedIncludes[logged];
    log("WARNING : <" + path + "> line " + std::to_string(line.Line) + ": " + line.Statement +
        " is not followed: the run does not know the file it names");
  }
}

}  // namespace

void ParseSources(const ScanContext& context, const MainLog& log, bool readDeclarations) {
  // One declaration reader for the whole parse: modules and forward
  // declarations span files.
  DeclarationReader declarations(context.model);
  DeclarationReader* const reader = readDeclarations ? &declarations : nullptr;
  const std::string mainFile = context.model.Settings.Filename;
  log("Parsing Files");
  log("> Parser : " + mainFile);
  ParseFile(context, mainFile, -1, reader);
  std::size_t unfollowed = 0;
  LogUnfollowed(context.model, mainFile, unfollowed, log);

  std::vector<IncludeEntry>& includes = context.model.IncludeList;
  const std::string mainDirectory = DirectoryPart(mainFile);
  Resolver resolver;
  std::unordered_map<std::string, std::int32_t> recordsOf{{ReadKey(mainFile), -1}};
  // The directory of the file that holds each entry's include line, by
  // index into directories (0: the main source file).
  std::vector<std::string> directories{mainDirectory};
  std::vector<std::uint32_t> holder(includes.size(), 0);
  // By index: scanning appends to the list and may move its storage.
  for (std::size_t i = 0; i < includes.size(); ++i) {
    const std::string path = resolver.Resolve(includes[i], directories[holder[i]], mainDirectory);
    const auto [known, isNew] = recordsOf.try_emplace(ReadKey(path), static_cast<std::int32_t>(i));
    includes[i].RecordsOf = known->second;
    context.model.IncludePaths.resize(includes.size());
    context.model.IncludePaths[i] = path;
    context.model.IncludeRead.resize(includes.size());
    if (!isNew) {
      log("> Parser : " + path + " (already scanned)");
      continue;
    }
    log("> Parser : " + path);
    context.model.IncludeRead[i] =
        ParseFile(context, path, static_cast<std::int32_t>(i), reader) ? 1 : 0;
    LogUnfollowed(context.model, path, unfollowed, log);
    if (includes.size() > holder.size()) {
      directories.push_back(DirectoryPart(path));
      holder.resize(includes.size(), static_cast<std::uint32_t>(directories.size() - 1));
    }
  }
  if (reader != nullptr) reader->Finish();
}

}  // namespace scrivel
