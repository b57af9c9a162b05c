// Files and directories through POSIX calls.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel::platform {

// Answers questions about paths and lists, makes and removes entries, reporting failure through
// return values such as false, an empty string or a negative size. The largest part finds a file
// whose written name may differ in ASCII case: the finder walks the path one component at a time
// and asks its cached directory listings for the real spelling. A last size query accepts only
// what exists and is no directory, relying on -2 for a directory and -1 for a failed stat.
// Listings stay as first read for the finder's lifetime, so later changes on disk go unseen by it.
std::int64_t FileSize(const std::string& path) {
  if (path.empty()) return -1;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  if (S_ISDIR(info.st_mode)) return -2;
  return static_cast<std::int64_t>(info.st_size);
}

bool MakeDirectory(const std::string& path, bool ownerOnly) {
  if (path.empty()) return false;
  // The umask still takes bits from either mode. An existing directory or a missing parent gives
  // false.
  return ::mkdir(path.c_str(), ownerOnly ? 0700 : 0777) == 0;
}

bool RemoveFile(const std::string& path) {
  if (path.empty()) return false;
  return ::unlink(path.c_str()) == 0;
}

bool ListDirectory(const std::string& directory, std::string_view pattern,
                   std::vector<DirectoryEntry>& entries) {
  entries.clear();
  if (directory.empty()) return false;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return false;
  std::string prefix = directory;
  if (prefix.back() != '/') prefix += '/';
  for (;;) {
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (!WildcardMatch(pattern, name, false)) continue;
    DirectoryEntry out;
    out.name = std::string(name);
    // Some file systems leave the type unknown, and a link may name a
    // directory: ask stat then.
    if (entry->d_type == DT_DIR) {
      out.isDirectory = true;
    } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      out.isDirectory = ::stat((prefix + out.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(out));
  }
  // Read before closedir, which may change errno.
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed) entries.clear();
  return !failed;
}

namespace {

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

}  // namespace

// The names of each listed directory (a prefix ending with "/", or "" for
// the current directory) by their folded form.
struct CaseInsensitiveFinder::Listings {
  struct Name {
    std::string name;
    // Mutable so that IsDirectory can store its answer through the const listing. DT_REG then
    // stands for anything that is not a directory, a dangling link included.
    mutable unsigned char type;  // the listing's d_type; DT_DIR or DT_REG once asked
  };
  using Directory = std::unordered_map<std::string, std::vector<Name>>;
  std::unordered_map<std::string, Directory> directories;

  const Directory& Of(const std::string& directory) {
    const auto [at, isNew] = directories.try_emplace(directory);
    // A directory that cannot be opened keeps its empty listing, so it is not tried again.
    if (!isNew) return at->second;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return at->second;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      at->second[Folded(name)].push_back(Name{std::string(name), entry->d_type});
    }
    ::closedir(dir);
    return at->second;
  }

  // Some file systems leave the type unknown, and a link may name a
  // directory: ask stat then, once.
  static bool IsDirectory(const std::string& directory, const Name& entry) {
    if (entry.type == DT_DIR) return true;
    if (entry.type != DT_UNKNOWN && entry.type != DT_LNK) return false;
    struct stat info {};
    const bool isDirectory =
        ::stat((directory + entry.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entry.type = isDirectory ? DT_DIR : DT_REG;
    return isDirectory;
  }

  // The entry of directory that name matches: the name written when it is
  // there, else the first in byte order; of the wanted kind.
  bool Match(const std::string& directory, std::string_view name, bool wantDirectory,
             std::string& match) {
    const Directory& names = Of(directory);
    const auto candidates = names.find(Folded(name));
    if (candidates == names.end()) return false;
    const Name* best = nullptr;
    for (const Name& candidate : candidates->second) {
      // A later name is skipped unless it sorts before the best so far or is the written one. For
      // "a.pbi", with "A.pbi" already best, "a.pbi" sorts after it but still passes and ends the
      // search.
      if (best != nullptr && candidate.name.compare(best->name) >= 0 && candidate.name != name) {
        continue;
      }
      // Asked after the name test, so a stat is spent only on a candidate that would win.
      if (IsDirectory(directory, candidate) != wantDirectory) continue;
      best = &candidate;
      if (candidate.name == name) break;
    }
    if (best == nullptr) return false;
    match = best->name;
    return true;
  }
};

CaseInsensitiveFinder::CaseInsensitiveFinder() : listings_(std::make_unique<Listings>()) {}
// Defined below Listings because unique_ptr needs the complete type to delete it.
CaseInsensitiveFinder::~CaseInsensitiveFinder() = default;

std::size_t CaseInsensitiveFinder::DirectoriesListed() const {
  return listings_->directories.size();
}

// Whenever Match is called, found is empty or ends with "/", the form the listings use as key and
// stat prefix. "/srv/LIB/a.pbi" looks up "srv" in "/", "LIB" in "/srv/", then "a.pbi" in
// "/srv/Lib/" if that is the spelling on disk.
std::string CaseInsensitiveFinder::Find(const std::string& path) {
  std::string found;
  std::size_t start = 0;
  if (path.starts_with('/')) {
    found = "/";
    start = 1;
  }
  for (;;) {
    std::size_t end = path.find('/', start);
    const bool last = end == std::string::npos;
    if (last) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    // Doubled or trailing slashes give empty parts, which are kept as written.
    if (part.empty() || part == "." || part == "..") {
      found += part;
    } else {
      std::string match;
      if (!listings_->Match(found, part, !last, match)) return std::string();
      found += match;
    }
    if (last) break;
    found += '/';
    start = end + 1;
  }
  return FileSize(found) >= 0 ? found : std::string();
}

// The listings die with this temporary finder; many lookups are cheaper through one shared finder.
std::string FindFileIgnoringCase(const std::string& path) {
  return CaseInsensitiveFinder().Find(path);
}

// Device and inode number, as in "2049:77", with links followed. Every failure gives the same
// empty string, so two empty results do not mean the same file.
std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::string();
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

std::string ComparablePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
  if (error) absolute = fs::path(path);
  // Links are resolved in the leading part that exists and the rest is only normalised, so a file
  // not yet created also gets a path.
  fs::path resolved = fs::weakly_canonical(absolute, error);
  // A part that cannot be looked into (no search right) is taken as written.
  if (error) resolved = absolute.lexically_normal();
  std::string text = resolved.lexically_normal().generic_string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string TempDirectory() { return "/tmp/"; }

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    // ERANGE means the buffer was too small: it grows from 256 to 512 and so on; any other error
    // ends the loop.
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      if (buffer.empty() || buffer.back() != '/') buffer += '/';
      return buffer;
    }
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace scrivel::platform
