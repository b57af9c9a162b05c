// Files and directories through the ANSI Win32 calls: 8-bit paths are passed
// to the system unchanged.
#include <memory>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

std::int64_t FileSize(const std::string& path) {
  if (path.empty()) return -1;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -2;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

bool MakeDirectory(const std::string& path, bool /*ownerOnly*/) {
  if (path.empty()) return false;
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& path) {
  if (path.empty()) return false;
  return DeleteFileA(path.c_str()) != 0;
}

// The system matches the pattern, as every Windows program sees it: letter
// case is ignored and "*.*" takes names without a dot too.
bool internal::VisitDirectory(const std::string& directory, std::string_view pattern,
                              const EntryVisitor& visit) {
  if (directory.empty()) return false;
  std::string search = directory;
  if (search.back() != '\\' && search.back() != '/') search += '\\';
  if (pattern.empty()) return FileSize(search) == -2;
  search += pattern;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA(search.c_str(), &data);
  // Nothing matching is an empty listing; a missing directory is a failure.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(find, FindClose);
  do {
    visit(data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileA(find, &data));
  return GetLastError() == ERROR_NO_MORE_FILES;
}

bool ListDirectory(const std::string& directory, std::string_view pattern,
                   std::vector<DirectoryEntry>& entries) {
  entries.clear();
  const bool listed = internal::VisitDirectory(
      directory, pattern, [&entries](std::string_view name, bool isDirectory) {
        entries.push_back({std::string(name), isDirectory});
      });
  if (!listed) entries.clear();
  return listed;
}

std::string FindFileIgnoringCase(const std::string& path) {
  return FileSize(path) >= 0 ? path : std::string();
}

// The system ignores case already: nothing to list.
struct CaseInsensitiveFinder::Listings {};

CaseInsensitiveFinder::CaseInsensitiveFinder() = default;
CaseInsensitiveFinder::~CaseInsensitiveFinder() = default;
std::string CaseInsensitiveFinder::Find(const std::string& path) {
  return FindFileIgnoringCase(path);
}
std::size_t CaseInsensitiveFinder::DirectoriesListed() const { return 0; }

std::string FileIdentity(const std::string& path) {
  if (path.empty()) return std::string();
  // No access asked: the handle only reads the file's attributes, and a file
  // open elsewhere stays usable.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::string();
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
         ":" + std::to_string(info.nFileIndexLow);
}

std::string ComparablePath(const std::string& path) {
  // GetFullPathNameA makes the path absolute and resolves "." and ".." as
  // written, in the ANSI code page the other calls use.
  const std::string given = path.empty() ? std::string(".") : path;
  std::string full(MAX_PATH + 1, '\0');
  DWORD length =
      GetFullPathNameA(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.assign(length + 1, '\0');
    length = GetFullPathNameA(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size())
    full = given;
  else
    full.resize(length);
  if (!full.empty()) CharLowerBuffA(full.data(), static_cast<DWORD>(full.size()));
  for (char& c : full) c = c == '\\' ? '/' : c;
  while (full.size() > 1 && full.back() == '/' && full[full.size() - 2] != ':') full.pop_back();
  return full;
}

std::string TempDirectory() {
  char buffer[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length >= sizeof buffer) return "C:\\";
  std::string path(buffer, length);
  if (path.back() != '\\') path += '\\';
  return path;
}

std::string CurrentDirectory() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return std::string();
  std::string path(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, path.data());
  if (length == 0 || length >= needed) return std::string();
  path.resize(length);
  if (path.back() != '\\') path += '\\';
  return path;
}

}  // namespace scrivel::platform
