// A child program whose standard output is an anonymous pipe that we read.
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

constexpr std::size_t kReadSize = 4096;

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
  std::vector<char> buffer;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool ended = false;   // the pipe has ended: every writer closed it
  bool skipLf = false;  // the last line ended with CR: a LF right after it belongs to it

  ~State() {
    CloseIfOpen(output);
    CloseIfOpen(process);
  }

  // Waits for more output after the unread bytes; false once the pipe ended.
  bool Fill() {
    if (ended) return false;
    if (begin > 0) {
      std::memmove(buffer.data(), buffer.data() + begin, end - begin);
      end -= begin;
      begin = 0;
    }
    if (buffer.size() - end < kReadSize) buffer.resize(end + kReadSize);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(output, buffer.data() + end, static_cast<DWORD>(buffer.size() - end), &got,
                    nullptr)) {
        // ERROR_BROKEN_PIPE when the child (and every copy of the write end)
        // is gone; any other failure ends the output as well.
        ended = true;
        return false;
      }
      // A zero-byte write by the child reads as success with nothing.
      if (got == 0) continue;
      end += got;
      return true;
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
  line.clear();
  if (!state_) return false;
  State& s = *state_;
  if (s.skipLf) {
    if (s.begin == s.end) s.Fill();
    if (s.begin < s.end && s.buffer[s.begin] == '\n') ++s.begin;
    s.skipLf = false;
  }
  std::size_t scanned = s.begin;
  for (;;) {
    while (scanned < s.end) {
      const char c = s.buffer[scanned];
      if (c == '\n' || c == '\r') {
        line.assign(s.buffer.data() + s.begin, scanned - s.begin);
        s.begin = scanned + 1;
        s.skipLf = c == '\r';
        return true;
      }
      ++scanned;
    }
    const std::size_t offset = scanned - s.begin;
    if (!s.Fill()) break;
    scanned = s.begin + offset;
  }
  if (s.begin == s.end) return false;
  line.assign(s.buffer.data() + s.begin, s.end - s.begin);
  s.begin = s.end;
  return true;
}

void ChildProcess::Wait() {
  if (state_ && state_->process != nullptr) WaitForSingleObject(state_->process, INFINITE);
}

}  // namespace scrivel::platform
