// Only the Windows build runs a child program; here every call fails or does
// nothing.
#include "platform/platform.h"

namespace scrivel::platform {

struct ChildProcess::State {};

ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;

bool ChildProcess::Start(const std::string& /*commandLine*/) { return false; }

bool ChildProcess::ReadLine(std::string& line) {
  line.clear();
  return false;
}

void ChildProcess::Wait() {}

}  // namespace scrivel::platform
