// Files and directories through POSIX calls.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel::platform {

std::int64_t FileSize(const std::string& path) {
  if (path.empty()) return -1;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  if (S_ISDIR(info.st_mode)) return -2;
  return static_cast<std::int64_t>(info.st_size);
}

bool MakeDirectory(const std::string& path, bool ownerOnly) {
  if (path.empty()) return false;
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
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed) entries.clear();
  return !failed;
}

namespace {

bool IsDirectoryEntry(const dirent& entry, const std::string& path) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of directory (a prefix ending with "/", or "" for the current
// directory) that name matches, as FindFileIgnoringCase chooses it.
bool MatchComponent(const std::string& directory, std::string_view name, bool wantDirectory,
                    std::string& match) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  for (;;) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view candidate = entry->d_name;
    if (!EqualsIgnoringAsciiCase(candidate, name)) continue;
    if (found && candidate.compare(match) >= 0 && candidate != name) continue;
    if (IsDirectoryEntry(*entry, directory + std::string(candidate)) != wantDirectory) continue;
    match = std::string(candidate);
    found = true;
    if (candidate == name) break;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& path) {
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
    if (part.empty() || part == "." || part == "..") {
      found += part;
    } else {
      std::string match;
      if (!MatchComponent(found, part, !last, match)) return std::string();
      found += match;
    }
    if (last) break;
    found += '/';
    start = end + 1;
  }
  return FileSize(found) >= 0 ? found : std::string();
}

std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::string();
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

std::string TempDirectory() { return "/tmp/"; }

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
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
