// Open files as Win32 handles, shared for reading and writing so that a file
// can be read while another handle writes it (the log file, for instance).
#include <algorithm>

#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

HANDLE ToHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile take 32-bit sizes.
constexpr std::size_t kMaxTransfer = 1u << 30;

}  // namespace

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
  }
  // A directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it
  // fails here as the interface asks.
  HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (mode == OpenMode::kAppend) {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
      CloseHandle(handle);
      return false;
    }
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool File::Write(std::string_view bytes) {
  if (handle_ == -1) return false;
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

void File::Close() {
  if (handle_ != -1) {
    CloseHandle(ToHandle(handle_));
    handle_ = -1;
  }
}

}  // namespace scrivel::platform
