// Interruptions caught as signals: noted, the first one kept, and a signal
// the process was started with ignored left ignored.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/platform.h"

namespace scrivel::platform {
namespace {

// Gives the three signals back their default action and forgets the note.
struct DefaultActionsAfter {
  ~DefaultActionsAfter() {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
#if defined(SIGHUP)
    std::signal(SIGHUP, SIG_DFL);
#endif
    SetInterruptionForTesting(0);
  }
};

TEST(Interruption, SignalsAreNotedAndOnlyTheFirstCounts) {
  if constexpr (kIsWindows) GTEST_SKIP() << "Windows interrupts through console events";
#if defined(SIGHUP)
  DefaultActionsAfter restore;
  SetInterruptionForTesting(0);
  std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
  CatchInterruptions();
  std::raise(SIGHUP);
  EXPECT_FALSE(Interrupted()) << "an ignored signal stays ignored";

  std::raise(SIGTERM);
  std::raise(SIGINT);
  EXPECT_TRUE(Interrupted());
  EXPECT_EQ(InterruptionSignal(), SIGTERM);
#endif
}

}  // namespace
}  // namespace scrivel::platform
