// The system message box; the 8-bit texts go to it unchanged (ANSI code page).
#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

void ShowMessage(const std::string& title, const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK);
}

}  // namespace scrivel::platform
