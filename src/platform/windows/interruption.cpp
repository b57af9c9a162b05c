// Interruptions as console control events: Ctrl+C, Ctrl+Break and closing
// the console window, each noted with SIGINT's number.
#include <csignal>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

namespace {

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      internal::NoteInterruption(SIGINT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      internal::NoteInterruption(SIGINT);
      // The process ends when this handler returns; holding it lets the run
      // reach its next boundary and end itself (the system still ends it
      // after its own grace period).
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchInterruptions() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }

}  // namespace scrivel::platform
