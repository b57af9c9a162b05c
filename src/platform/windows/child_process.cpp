// A child program whose standard output is an anonymous pipe that we read.
#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

constexpr std::size_t kReadSize = 4096;
// ReadFile takes a 32-bit size.
constexpr std::size_t kMaxRead = 1u << 30;

void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// The child gets only inheritable handles; our own standard handles may not
// be, so it is given inheritable copies of them (closed after the start).
HANDLE InheritableCopy(DWORD which) {
  HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

}  // namespace

struct ChildProcess::State {
  HANDLE process = nullptr;
  HANDLE output = nullptr;  // our read end of the child's standard output
  LineSplitter lines{kReadSize, false};

  ~State() {
    CloseIfOpen(output);
    CloseIfOpen(process);
  }

  // Waits for more output; 0 once the pipe has ended.
  std::size_t Read(char* data, std::size_t size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, kMaxRead));
    for (;;) {
      DWORD got = 0;
      // ERROR_BROKEN_PIPE when the child (and every copy of the write end)
      // is gone; any other failure ends the output as well.
      if (!ReadFile(output, data, chunk, &got, nullptr)) return 0;
      // A zero-byte write by the child reads as success with nothing.
      if (got != 0) return got;
    }
  }
};

ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;

bool ChildProcess::Start(const std::string& commandLine) {
  state_.reset();
  if (commandLine.empty()) return false;

  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  // Our end must stay ours: a child holding it would keep the pipe open.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  HANDLE input = InheritableCopy(STD_INPUT_HANDLE);
  HANDLE error = InheritableCopy(STD_ERROR_HANDLE);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = input;
  startup.hStdOutput = writeEnd;
  startup.hStdError = error;

  PROCESS_INFORMATION info{};
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &info);
  // Only the child may hold the write end now, so the pipe ends when it does.
  CloseIfOpen(writeEnd);
  CloseIfOpen(input);
  CloseIfOpen(error);
  if (!started) {
    CloseIfOpen(readEnd);
    return false;
  }
  CloseHandle(info.hThread);

  state_ = std::make_unique<State>();
  state_->process = info.hProcess;
  state_->output = readEnd;
  return true;
}

bool ChildProcess::ReadLine(std::string& line) {
  if (!state_) {
    line.clear();
    return false;
  }
  State& s = *state_;
  return s.lines.ReadLine(line, [&s](char* data, std::size_t size) { return s.Read(data, size); });
}

void ChildProcess::Wait() {
  if (state_ && state_->process != nullptr) WaitForSingleObject(state_->process, INFINITE);
}

}  // namespace scrivel::platform
