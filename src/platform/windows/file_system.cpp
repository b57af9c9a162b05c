// Files and directories through the ANSI Win32 calls: 8-bit paths are passed
// to the system unchanged. ComparablePath reads them as those calls do, and
// works on in UTF-16 to resolve links and fold case as the file system does.
#include <climits>
#include <memory>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/windows/wide_path.h"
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

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// path as GetFinalPathNameByHandleW gives it: symbolic links and junctions
// resolved, names in the letter case they have on the disk. False when
// nothing can be opened at path.
bool FinalPath(const std::wstring& path, std::wstring& final) {
  // No access asked: only the name is read, and a file open elsewhere stays
  // usable; FILE_FLAG_BACKUP_SEMANTICS opens directories too.
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  final.assign(MAX_PATH + 1, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.assign(length + 1, L'\0');
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) return false;
  final.resize(length);
  // "\\?\C:\x" is "C:\x", "\\?\UNC\host\share" is "\\host\share".
  if (final.starts_with(L"\\\\?\\UNC\\")) {
    final.erase(2, 6);
  } else if (final.starts_with(L"\\\\?\\")) {
    final.erase(0, 4);
  }
  return true;
}

// The longest part of the absolute path full that exists, resolved, with
// the rest as written after it: a path to be made still compares with the
// links of the folders that hold it.
std::wstring Resolved(const std::wstring& full) {
  std::wstring head = full;
  std::wstring tail;
  for (;;) {
    std::wstring final;
    if (FinalPath(head, final)) {
      if (!tail.empty()) {
        while (!final.empty() && IsSeparator(final.back())) final.pop_back();
      }
      return final + tail;
    }
    const std::size_t cut = head.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut + 1 >= head.size()) return full;
    std::wstring parent = head.substr(0, cut);
    // "C:" would be the drive's current folder, not its root.
    if (!parent.empty() && parent.back() == L':') {
      parent += L'\\';
    } else if (parent.size() < 3) {
      return full;
    }
    tail = head.substr(cut) + tail;
    head = std::move(parent);
  }
}

}  // namespace

std::string ComparablePath(const std::string& path) {
  std::wstring given;
  if (!internal::AppendFromAnsi(path.empty() ? std::string_view(".") : std::string_view(path),
                                given)) {
    return path;
  }
  // GetFullPathNameW makes the path absolute and resolves "." and ".." as
  // written.
  std::wstring full(MAX_PATH + 1, L'\0');
  DWORD length =
      GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.assign(length + 1, L'\0');
    length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) {
    full = given;
  } else {
    full.resize(length);
  }
  full = Resolved(full);
  // NTFS compares names by upper-casing each UTF-16 unit with its own table,
  // which the invariant locale's simple upper-casing follows.
  if (!full.empty() && full.size() <= static_cast<std::size_t>(INT_MAX)) {
    std::wstring upper(full.size(), L'\0');
    const int size = static_cast<int>(full.size());
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.data(), size, upper.data(), size,
                      nullptr, nullptr, 0) == size) {
      full = std::move(upper);
    }
  }
  std::string comparable;
  if (!internal::Utf8Of(full, comparable)) return path;
  for (char& c : comparable) c = c == '\\' ? '/' : c;
  while (comparable.size() > 1 && comparable.back() == '/' &&
         comparable[comparable.size() - 2] != ':') {
    comparable.pop_back();
  }
  return comparable;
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
