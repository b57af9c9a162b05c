// Files and directories through POSIX calls.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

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
