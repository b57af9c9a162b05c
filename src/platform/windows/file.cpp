// Open files as Win32 handles, shared for reading and writing so that a file
// can be read while another handle writes it (the log file, for instance).
#include <algorithm>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

HANDLE ToHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile take 32-bit sizes.
constexpr std::size_t kMaxTransfer = 1u << 30;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The longest file name: 255 UTF-16 units, and no name has more of those
// than bytes.
constexpr std::size_t kNameLimit = 255;

}  // namespace

namespace internal {

std::string TemporaryName(const std::string& target, int attempt, std::size_t nameLimit) {
  return NameWithin(
      target, "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp",
      nameLimit);
}

}  // namespace internal

// noFollow is not needed here: the fixed log path lies in the user's own
// temporary directory on Windows.
bool File::Open(const std::string& path, OpenMode mode, bool /*noFollow*/) {
  Close();
  if (path.empty()) return false;
  DWORD access = GENERIC_WRITE;
  DWORD disposition = CREATE_ALWAYS;
  switch (mode) {
    case OpenMode::kRead:
      access = GENERIC_READ;
      disposition = OPEN_EXISTING;
      break;
    case OpenMode::kAppend:
      disposition = OPEN_ALWAYS;
      break;
    case OpenMode::kTruncate:
      disposition = CREATE_ALWAYS;
      break;
    case OpenMode::kCreateNew:
      disposition = CREATE_NEW;
      break;
  }
  // A directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it
  // fails here as the interface asks. Sharing deletion lets another run
  // replace the log while this one has it open.
  HANDLE handle = CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Devices (CON, a pipe) are no files: reading them could wait for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  if (mode == OpenMode::kAppend) {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
      CloseHandle(handle);
      return false;
    }
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  path_ = path;
  return true;
}

bool File::Write(std::string_view bytes) {
  if (handle_ == -1) return false;
  if (internal::WriteFailsForTesting(path_)) return false;
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
    DWORD written = 0;
    if (!WriteFile(ToHandle(handle_), bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

std::int64_t File::SystemRead(char* data, std::size_t size) {
  const DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
  DWORD got = 0;
  if (!ReadFile(ToHandle(handle_), data, chunk, &got, nullptr)) return -1;
  return got;
}

// No lock: a handle held open would keep the file from being replaced, and
// the replacement alone keeps each log whole.
std::int64_t File::Size() const {
  LARGE_INTEGER size{};
  if (handle_ == -1 || !GetFileSizeEx(ToHandle(handle_), &size)) return -1;
  return static_cast<std::int64_t>(size.QuadPart);
}

bool File::Lock() { return false; }

bool File::Close() {
  if (handle_ == -1) return true;
  const bool closed = CloseHandle(ToHandle(handle_)) != 0;
  handle_ = -1;
  path_.clear();
  return closed;
}

bool IsSymbolicLink(const std::string& /*path*/) { return false; }

std::string UserIdText() { return std::string(); }

PrivateDirectory::~PrivateDirectory() = default;

// The per-user temporary directory is private already.
bool PrivateDirectory::Open(const std::string& path, std::string& problem) {
  path_.clear();
  problem.clear();
  if (path.empty()) {
    problem = "has no name";
    return false;
  }
  if (FileSize(path) != -2 && !MakeDirectory(path)) {
    problem = FileSize(path) == -1 ? "cannot be created" : "is not a directory";
    return false;
  }
  path_ = path;
  return true;
}

bool PrivateDirectory::OpenFile(const std::string& name, OpenMode mode, File& file) const {
  file.Close();
  if (path_.empty() || name.empty()) return false;
  return file.Open(path_ + name, mode);
}

bool ReplacingFile::Begin(const std::string& path) {
  Abandon();
  if (path.empty()) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = internal::TemporaryName(path, attempt, kNameLimit);
    HANDLE handle = CreateFileA(name.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file_.handle_ = reinterpret_cast<std::intptr_t>(handle);
      file_.path_ = name;
      temporaryName_ = temporaryPath_ = name;
      targetName_ = path;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return false;
}

bool ReplacingFile::Begin(const PrivateDirectory& directory, const std::string& name) {
  if (!directory.IsOpen() || name.empty()) {
    Abandon();
    return false;
  }
  return Begin(directory.Path() + name);
}

bool ReplacingFile::Commit() {
  if (temporaryName_.empty()) return false;
  const bool closed = file_.Close();
  if (failed_ || !closed ||
      !MoveFileExA(temporaryName_.c_str(), targetName_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Abandon();
    return false;
  }
  temporaryName_.clear();
  temporaryPath_.clear();
  targetName_.clear();
  failed_ = false;
  return true;
}

void ReplacingFile::Abandon() {
  file_.Close();
  if (!temporaryName_.empty()) DeleteFileA(temporaryName_.c_str());
  temporaryName_.clear();
  temporaryPath_.clear();
  targetName_.clear();
  directory_ = nullptr;
  failed_ = false;
}

}  // namespace scrivel::platform
