// Gives this test process a /tmp of its own when it runs as root (as CI
// does): a mount namespace of its own with a fresh tmpfs on /tmp, entered
// before any test starts. The programs the tests start inherit it, so the
// fixed log file /tmp/Scrivel/LogFile.log of their runs, and every temporary
// directory of the tests, is nobody else's: another Scrivel run or test
// process on the machine cannot meet them. Not root (or no namespace to be
// had): the machine's /tmp, as before, with the tests that run the program
// kept apart by their CTest resource lock. Linux builds only.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool EnterPrivateTmp() {
  if (::geteuid() != 0) return false;
  // Before main, so no other thread shares the file system context, which
  // unshare would refuse.
  if (::unshare(CLONE_NEWNS) != 0) {
    std::fputs("scrivel_tests: no mount namespace of its own; the machine's /tmp is used\n",
               stderr);
    return false;
  }
  // Mounts made here (the tmpfs below, those of the tests) stay here.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("scrivel-tests", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
    std::fputs("scrivel_tests: no private /tmp could be mounted; the machine's /tmp is used\n",
               stderr);
    return false;
  }
  return true;
}

[[maybe_unused]] const bool privateTmp = EnterPrivateTmp();

}  // namespace
