// Output directories by path: Windows keeps no handle to check them by.
#include <utility>

#include "platform/internal.h"
#include "platform/platform.h"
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

}  // namespace

OutputDirectory::~OutputDirectory() = default;

OutputDirectory::OutputDirectory(OutputDirectory&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      open_(std::exchange(other.open_, false)),
      path_(std::move(other.path_)) {}

OutputDirectory& OutputDirectory::operator=(OutputDirectory&& other) noexcept {
  // Moving a string onto itself could lose the path.
  if (this != &other) {
    handle_ = std::exchange(other.handle_, -1);
    open_ = std::exchange(other.open_, false);
    path_ = std::move(other.path_);
  }
  return *this;
}

void OutputDirectory::Close() {
  open_ = false;
  path_.clear();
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
  if (!open_ || !IsWithinOneLevel(name) || FileSize(path_ + name) != -2) return false;
  child.open_ = true;
  // With path_ "out\" and name "sub" the child gets "out\sub\", ready for the next name.
  child.path_ = path_ + name + '\\';
  return true;
}

bool OutputDirectory::MakeChild(const std::string& name, OutputDirectory& child) const {
  child.Close();
  if (!open_ || !IsWithinOneLevel(name)) return false;
  // One already there is as good as a new one: OpenChild tells.
  if (!MakeDirectory(path_ + name) && FileSize(path_ + name) != -2) return false;
  return OpenChild(name, child);
}

bool OutputFile::Create(const OutputDirectory& directory, const std::string& name) {
  Abandon();
  directory_ = nullptr;
  // Marked as failed until the file is really open, so each early return leaves it so.
  failed_ = true;
  if (!directory.open_ || !IsWithinOneLevel(name)) return false;
  const std::string path = directory.path_ + name;
  // Removed and created anew, as on POSIX, so two runs never mix in a file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // CREATE_NEW refuses an existing file; that one is deleted and the creation tried again, as
    // another run may recreate it in between.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file_.handle_ = reinterpret_cast<std::intptr_t>(handle);
      file_.path_ = path;
      break;
    }
    if (GetLastError() != ERROR_FILE_EXISTS || !DeleteFileA(path.c_str())) return false;
  }
  if (!file_.IsOpen()) return false;
  directory_ = &directory;
  name_ = path;
  failed_ = false;
  return true;
}

// A non-null directory_ means Create succeeded, so a second call deletes nothing. The handle does
// not share deletion and must be closed first.
void OutputFile::Remove() {
  // name_ holds the whole path here.
  if (directory_ != nullptr) DeleteFileA(name_.c_str());
  directory_ = nullptr;
  failed_ = true;
}

bool OutputDirectory::List(std::string_view pattern, const EntryVisitor& visit) const {
  if (!open_) return false;
  // VisitDirectory refuses an empty name, so the current directory is spelled out.
  return internal::VisitDirectory(path_.empty() ? ".\\" : path_, pattern, visit);
}

}  // namespace scrivel::platform
