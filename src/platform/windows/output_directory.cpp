// Output directories by path: Windows keeps no handle to check them by.
// Names past the point where a directory took UTF-8 names go through the
// wide calls; the rest stays with the ANSI calls, byte for byte as given.
#include <memory>
#include <utility>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/windows/wide_path.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

// Keeps an output directory as a path ending in a separator, and creates files and subdirectories
// by appending a single name to it. This check refuses empty names and names holding a separator
// before OpenChild, MakeChild or Create touches the disk. A directory must be opened first, since
// open_ guards these calls and List. An OutputFile remembers its full path, which Remove later
// deletes.
bool IsWithinOneLevel(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/") == std::string::npos;
}

bool HasUtf8Names(std::size_t utf8From) { return utf8From != std::string::npos; }

// Whether path (UTF-8 from utf8From on) names a directory.
bool IsDirectory(const std::string& path, std::size_t utf8From) {
  if (!HasUtf8Names(utf8From)) return FileSize(path) == -2;
  std::wstring wide;
  if (!internal::WidePath(path, utf8From, wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateOneDirectory(const std::string& path, std::size_t utf8From) {
  if (!HasUtf8Names(utf8From)) return MakeDirectory(path);
  std::wstring wide;
  return internal::WidePath(path, utf8From, wide) && CreateDirectoryW(wide.c_str(), nullptr) != 0;
}

bool DeleteOneFile(const std::string& path, std::size_t utf8From) {
  if (!HasUtf8Names(utf8From)) return DeleteFileA(path.c_str()) != 0;
  std::wstring wide;
  return internal::WidePath(path, utf8From, wide) && DeleteFileW(wide.c_str()) != 0;
}

HANDLE CreateNewFile(const std::string& path, std::size_t utf8From) {
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (!HasUtf8Names(utf8From)) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, kShare, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::wstring wide;
  if (!internal::WidePath(path, utf8From, wide)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(wide.c_str(), GENERIC_WRITE, kShare, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A listing of a directory of UTF-8 names, its names handed over in UTF-8
// (as ListDirectory, the pattern matched by the system).
bool VisitWide(const std::string& directory, std::size_t utf8From, std::string_view pattern,
               const EntryVisitor& visit) {
  std::wstring search;
  if (!internal::WidePath(directory, utf8From, search)) return false;
  if (pattern.empty()) return IsDirectory(directory, utf8From);
  if (!internal::AppendFromUtf8(pattern, search)) return false;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(search.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(find, FindClose);
  std::string name;
  do {
    // A name that is no UTF-16 has no UTF-8: none of ours, so not listed.
    if (internal::Utf8Of(data.cFileName, name)) {
      visit(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
  } while (FindNextFileW(find, &data));
  return GetLastError() == ERROR_NO_MORE_FILES;
}

}  // namespace

OutputDirectory::~OutputDirectory() = default;

OutputDirectory::OutputDirectory(OutputDirectory&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      open_(std::exchange(other.open_, false)),
      path_(std::move(other.path_)),
      utf8From_(std::exchange(other.utf8From_, std::string::npos)) {}

OutputDirectory& OutputDirectory::operator=(OutputDirectory&& other) noexcept {
  if (this != &other) {
    handle_ = std::exchange(other.handle_, -1);
    open_ = std::exchange(other.open_, false);
    path_ = std::move(other.path_);
    utf8From_ = std::exchange(other.utf8From_, std::string::npos);
  }
  return *this;
}

void OutputDirectory::Close() {
  open_ = false;
  path_.clear();
  utf8From_ = std::string::npos;
}

bool OutputDirectory::Open(const std::string& path) {
  Close();
  // An empty path is accepted and stands for the current directory.
  if (!path.empty() && FileSize(path) != -2) return false;
  open_ = true;
  path_ = path;
  if (!path_.empty() && !IsPathSeparator(path_.back())) path_ += '\\';
  return true;
}

bool OutputDirectory::OpenChild(const std::string& name, OutputDirectory& child) const {
  child.Close();
  if (!open_ || !IsWithinOneLevel(name) || !IsDirectory(path_ + name, utf8From_)) return false;
  child.open_ = true;
  child.path_ = path_ + name + '\\';
  child.utf8From_ = utf8From_;
  return true;
}

bool OutputDirectory::MakeChild(const std::string& name, OutputDirectory& child) const {
  child.Close();
  if (!open_ || !IsWithinOneLevel(name)) return false;
  // One already there is as good as a new one: OpenChild tells.
  if (!CreateOneDirectory(path_ + name, utf8From_) && !IsDirectory(path_ + name, utf8From_)) {
    return false;
  }
  return OpenChild(name, child);
}

bool OutputFile::Create(const OutputDirectory& directory, const std::string& name) {
  Abandon();
  directory_ = nullptr;
  failed_ = true;
  if (!directory.open_ || !IsWithinOneLevel(name)) return false;
  const std::string path = directory.path_ + name;
  // Removed and created anew, as on POSIX, so two runs never mix in a file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    HANDLE handle = CreateNewFile(path, directory.utf8From_);
    if (handle != INVALID_HANDLE_VALUE) {
      file_.handle_ = reinterpret_cast<std::intptr_t>(handle);
      file_.path_ = path;
      break;
    }
    if (GetLastError() != ERROR_FILE_EXISTS || !DeleteOneFile(path, directory.utf8From_)) {
      return false;
    }
  }
  if (!file_.IsOpen()) return false;
  directory_ = &directory;
  name_ = path;
  failed_ = false;
  return true;
}

void OutputFile::Remove() {
  // name_ holds the whole path here.
  if (directory_ != nullptr) DeleteOneFile(name_, directory_->utf8From_);
  directory_ = nullptr;
  failed_ = true;
}

bool OutputDirectory::List(std::string_view pattern, const EntryVisitor& visit) const {
  if (!open_) return false;
  const std::string directory = path_.empty() ? ".\\" : path_;
  if (HasUtf8Names(utf8From_)) {
    // ".\" holds no names of ours: all of it is the system's.
    return VisitWide(directory, path_.empty() ? std::string::npos : utf8From_, pattern, visit);
  }
  return internal::VisitDirectory(directory, pattern, visit);
}

}  // namespace scrivel::platform
