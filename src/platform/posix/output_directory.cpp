// Output directories through descriptors: openat, mkdirat and friends.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <utility>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/posix/descriptors.h"

namespace scrivel::platform {

namespace {

using internal::OpenAt;

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The directory name of parent, -1 when it may not be used: it must be the
// running user's, and a link on the way only counts when it is the running
// user's too. The link is read through a descriptor of its own, so it cannot
// be swapped for another between the check and the open.
int OpenOwnDirectory(int parent, const char* name) {
  int fd = OpenAt(parent, name, kDirectoryFlags | O_NOFOLLOW, 0);
  if (fd < 0) {
    if (errno != ELOOP && errno != ENOTDIR) return -1;
    const int link = OpenAt(parent, name, O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
    if (link < 0) return -1;
    struct stat info {};
    std::string target(PATH_MAX, '\0');
    ssize_t length = -1;
    if (::fstat(link, &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid == ::geteuid()) {
      length = ::readlinkat(link, "", target.data(), target.size());
    }
    ::close(link);
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return -1;
    target.resize(static_cast<std::size_t>(length));
    // A relative target is read from the link's own directory.
    fd = OpenAt(parent, target.c_str(), kDirectoryFlags, 0);
    if (fd < 0) return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

OutputDirectory::~OutputDirectory() { Close(); }

OutputDirectory::OutputDirectory(OutputDirectory&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      open_(std::exchange(other.open_, false)),
      path_(std::move(other.path_)),
      utf8From_(std::exchange(other.utf8From_, std::string::npos)) {}

OutputDirectory& OutputDirectory::operator=(OutputDirectory&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    open_ = std::exchange(other.open_, false);
    path_ = std::move(other.path_);
    utf8From_ = std::exchange(other.utf8From_, std::string::npos);
  }
  return *this;
}

void OutputDirectory::Close() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
  handle_ = -1;
  open_ = false;
  path_.clear();
  utf8From_ = std::string::npos;
}

bool OutputDirectory::Open(const std::string& path) {
  Close();
  const int fd = OpenAt(AT_FDCWD, path.empty() ? "." : path.c_str(), kDirectoryFlags, 0);
  if (fd < 0) return false;
  handle_ = fd;
  open_ = true;
  path_ = path;
  if (!path_.empty() && path_.back() != '/') path_ += '/';
  return true;
}

bool OutputDirectory::OpenChild(const std::string& name, OutputDirectory& child) const {
  child.Close();
  if (!open_ || name.empty() || name.find('/') != std::string::npos) return false;
  const int fd = OpenOwnDirectory(static_cast<int>(handle_), name.c_str());
  if (fd < 0) return false;
  child.handle_ = fd;
  child.open_ = true;
  child.path_ = path_ + name + '/';
  child.utf8From_ = utf8From_;
  return true;
}

bool OutputDirectory::MakeChild(const std::string& name, OutputDirectory& child) const {
  child.Close();
  if (!open_ || name.empty() || name.find('/') != std::string::npos) return false;
  // Whatever is there already is checked as any directory found.
  if (::mkdirat(static_cast<int>(handle_), name.c_str(), 0777) != 0 && errno != EEXIST) {
    return false;
  }
  return OpenChild(name, child);
}

bool OutputFile::Create(const OutputDirectory& directory, const std::string& name) {
  Abandon();
  directory_ = nullptr;
  failed_ = true;
  if (!directory.open_ || name.empty() || name.find('/') != std::string::npos) return false;
  const std::string path = directory.path_ + name;
  if (internal::WriteFailsForTesting(path)) return false;
  const int dir = static_cast<int>(directory.handle_);
  // Removed and created anew: an existing file, its other hard links and
  // whatever a link names stay as they were. Another run may create the
  // name between the two steps; then its file goes the same way.
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    fd = OpenAt(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (errno != EEXIST) return false;
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return false;
  }
  if (fd < 0) return false;
  file_.handle_ = fd;
  file_.path_ = path;
  directory_ = &directory;
  name_ = name;
  failed_ = false;
  return true;
}

void OutputFile::Remove() {
  if (directory_ != nullptr) ::unlinkat(static_cast<int>(directory_->handle_), name_.c_str(), 0);
  directory_ = nullptr;
  failed_ = true;
}

bool OutputDirectory::List(std::string_view pattern, const EntryVisitor& visit) const {
  if (!open_) return false;
  const int copy = ::fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return false;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  // The copy shares its position with the handle: start from the top.
  ::rewinddir(dir);
  const int at = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (!WildcardMatch(pattern, name, false)) continue;
    bool isDirectory = false;
    if (entry->d_type == DT_DIR) {
      isDirectory = true;
    } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      isDirectory = ::fstatat(at, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    visit(name, isDirectory);
  }
  return errno == 0;
}

}  // namespace scrivel::platform
