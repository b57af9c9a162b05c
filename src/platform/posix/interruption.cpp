// Interruptions as POSIX signals caught by a handler that only notes them.
#include <signal.h>

#include "platform/internal.h"
#include "platform/platform.h"

namespace scrivel::platform {

namespace {

extern "C" void OnInterruption(int signal) { internal::NoteInterruption(signal); }

}  // namespace

void CatchInterruptions() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    // Calls under way finish as if nothing happened; the run looks at the
    // note at its next file boundary.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace scrivel::platform
