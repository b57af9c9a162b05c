// Open files as POSIX descriptors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/posix/descriptors.h"

namespace scrivel::platform {

namespace {

// Opens, reads, writes, locks and replaces regular files through POSIX descriptors; handle_ is -1
// while nothing is open. PrivateDirectory::OpenFile and both ReplacingFile::Begin methods open a
// descriptor themselves and hand it to a File by setting its handle_ and path_, and that File then
// closes it. A replacement runs from Begin through the writes to Commit, which renames a temporary
// file over the target, or to Abandon, which deletes it. ReplacingFile keeps only a pointer to its
// PrivateDirectory, so the directory must stay open and in place until then.
int OpenFlags(OpenMode mode) {
  // Never wait in open: a FIFO or device would block the run for ever.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    // O_APPEND moves each write to the current end of the file, even when another process has made
    // it longer since the open.
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case OpenMode::kTruncate:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::kCreateNew:
      // O_EXCL also refuses a link at the path, even a dangling one.
      flags |= O_WRONLY | O_CREAT | O_EXCL;
      break;
  }
  return flags;
}

}  // namespace

namespace internal {

bool CloseDescriptor(int fd) {
  // After EINTR the descriptor is gone on Linux; only EIO and the like mean
  // the data may be lost.
  return ::close(fd) == 0 || errno == EINTR;
}

int OpenAt(int directory, const char* name, int flags, mode_t permissions) {
  int fd;
  do {
    fd = ::openat(directory, name, flags, permissions);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::size_t NameLimit(int directory, const std::string& path) {
  long limit;
  if (directory >= 0) {
    limit = ::fpathconf(directory, _PC_NAME_MAX);
  } else {
    const std::size_t slash = path.find_last_of('/');
    // The parent of "a/b.txt" is "a", of "/b.txt" is "/", and of "b.txt" is ".".
    const std::string parent = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    limit = ::pathconf(parent.c_str(), _PC_NAME_MAX);
  }
  // -1 stands for both an error and "no fixed limit"; either way NAME_MAX is used.
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// O_EXCL makes the open itself the test for a free name, so two processes cannot get the same
// file. Only a name already taken leads to the next attempt; another error, such as a missing
// directory, would recur and ends the loop at once.
int CreateTemporary(int directory, const std::string& name, std::size_t nameLimit,
                    mode_t permissions, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = internal::TemporaryName(name, attempt, nameLimit);
    const int fd =
        OpenAt(directory, temporary.c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Process 812 on attempt 3 passes the suffix ".812-3.tmp"; the process id keeps programs running
// side by side from trying the same names.
std::string TemporaryName(const std::string& target, int attempt, std::size_t nameLimit) {
  return NameWithin(
      target, "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp", nameLimit);
}

}  // namespace internal

using internal::CloseDescriptor;
using internal::CreateTemporary;
using internal::NameLimit;
using internal::OpenAt;

// The old file is closed first, so a failed Open leaves the object closed rather than on its
// former file. noFollow covers only the last part of the path; links in the directories before it
// are still followed.
bool File::Open(const std::string& path, OpenMode mode, bool noFollow) {
  Close();
  if (path.empty()) return false;
  int flags = OpenFlags(mode);
  if (noFollow) flags |= O_NOFOLLOW;
  const int fd = OpenAt(AT_FDCWD, path.c_str(), flags, 0666);
  if (fd < 0) return false;
  // Only regular files: a directory opens for reading on POSIX, and a FIFO
  // or device would hang or never end.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  path_ = path;
  return true;
}

// One write may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the other
// 6. After a false result some of the bytes may already be in the file.
bool File::Write(std::string_view bytes) {
  if (handle_ == -1) return false;
  if (internal::WriteFailsForTesting(path_)) return false;
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this, a write that takes nothing would repeat for ever.
    if (written == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Returns 0 at the end of the file and -1 on an error, so callers must tell the two apart.
std::int64_t File::SystemRead(char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), data, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::int64_t File::Size() const {
  struct stat info {};
  if (handle_ == -1 || ::fstat(static_cast<int>(handle_), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

// Waits until the lock is free. The lock is advisory, holding back only programs that also call
// flock, and it goes when the descriptor is closed.
bool File::Lock() {
  if (handle_ == -1) return false;
  for (;;) {
    if (::flock(static_cast<int>(handle_), LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool File::Close() {
  if (handle_ == -1) return true;
  const bool closed = CloseDescriptor(static_cast<int>(handle_));
  // Reset even when closing reports an error, because the number may soon belong to another open
  // file and must not be closed twice.
  handle_ = -1;
  path_.clear();
  return closed;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string UserIdText() { return std::to_string(::geteuid()); }

PrivateDirectory::~PrivateDirectory() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
}

bool PrivateDirectory::Open(const std::string& path, std::string& problem) {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
  handle_ = -1;
  path_.clear();
  problem.clear();
  if (path.empty()) {
    problem = "has no name";
    return false;
  }
  // A trailing "/" would make lstat and O_NOFOLLOW look through a link.
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    // Only the last directory is made, not its parents. EEXIST is accepted because another process
    // may have made it since lstat; the checks below still judge what is there.
    if (errno != ENOENT || (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)) {
      problem = "cannot be created";
      return false;
    }
  } else if (S_ISLNK(info.st_mode)) {
    problem = "is a symbolic link";
    return false;
  }
  // The checks are made on what was opened, not on the name, so the
  // directory cannot be swapped between check and use.
  const int fd = OpenAt(AT_FDCWD, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) {
    problem = errno == ENOTDIR ? "is not a directory"
              : errno == ELOOP ? "is a symbolic link"
                               : "cannot be opened";
    return false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
    problem = "is not a directory";
  } else if (info.st_uid != ::geteuid()) {
    problem = "belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    // The mask 077 covers all group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0
    // and passes.
    problem = "is open to other users";
  }
  if (!problem.empty()) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  // Kept as given, not as trimmed, because OpenFile puts the file name straight after it: "/a/b/"
  // and "c" give "/a/b/c".
  path_ = path;
  return true;
}

bool PrivateDirectory::OpenFile(const std::string& name, OpenMode mode, File& file) const {
  file.Close();
  if (handle_ == -1 || name.empty()) return false;
  const int fd =
      OpenAt(static_cast<int>(handle_), name.c_str(), OpenFlags(mode) | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // A hard link would let the file be written through another name.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      info.st_nlink != 1) {
    ::close(fd);
    return false;
  }
  file.handle_ = fd;
  file.path_ = path_ + name;
  return true;
}

bool ReplacingFile::Begin(const std::string& path) {
  Abandon();
  if (path.empty() || path.back() == '/') return false;
  directory_ = nullptr;
  targetName_ = path;
  std::string name;
  // The temporary lies in the target's own directory because a rename cannot cross file systems. A
  // relative path is resolved again in Commit, so the working directory must not change in
  // between.
  const int fd = CreateTemporary(AT_FDCWD, path, NameLimit(-1, path), 0666, name);
  if (fd < 0) {
    targetName_.clear();
    return false;
  }
  file_.handle_ = fd;
  file_.path_ = name;
  temporaryName_ = temporaryPath_ = name;
  return true;
}

bool ReplacingFile::Begin(const PrivateDirectory& directory, const std::string& name) {
  Abandon();
  if (directory.handle_ == -1 || name.empty()) return false;
  directory_ = &directory;
  targetName_ = name;
  const int dirFd = static_cast<int>(directory.handle_);
  std::string temporary;
  const int fd = CreateTemporary(dirFd, name, NameLimit(dirFd, name), 0600, temporary);
  if (fd < 0) {
    directory_ = nullptr;
    targetName_.clear();
    return false;
  }
  file_.handle_ = fd;
  file_.path_ = directory.Path() + temporary;
  // This name is relative to the directory, as renameat and unlinkat need it; temporaryPath_ holds
  // the joined path.
  temporaryName_ = temporary;
  temporaryPath_ = file_.path_;
  return true;
}

bool ReplacingFile::Commit() {
  if (temporaryName_.empty()) return false;
  // Closed before the rename, since closing can still report lost data; the target is then left as
  // it was.
  const bool closed = file_.Close();
  const int dirFd = directory_ != nullptr ? static_cast<int>(directory_->handle_) : AT_FDCWD;
  if (failed_ || !closed ||
      ::renameat(dirFd, temporaryName_.c_str(), dirFd, targetName_.c_str()) != 0) {
    Abandon();
    return false;
  }
  // The temporary name no longer exists after the rename; clearing it keeps a later Abandon from
  // unlinking whatever has that name by then.
  temporaryName_.clear();
  temporaryPath_.clear();
  targetName_.clear();
  directory_ = nullptr;
  failed_ = false;
  return true;
}

// Does no harm when nothing was begun. The unlink must come before directory_ is cleared, or the
// name would be looked up in the working directory.
void ReplacingFile::Abandon() {
  file_.Close();
  if (!temporaryName_.empty()) {
    const int dirFd = directory_ != nullptr ? static_cast<int>(directory_->handle_) : AT_FDCWD;
    ::unlinkat(dirFd, temporaryName_.c_str(), 0);
  }
  temporaryName_.clear();
  temporaryPath_.clear();
  targetName_.clear();
  directory_ = nullptr;
  failed_ = false;
}

}  // namespace scrivel::platform
