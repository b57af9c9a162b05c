// Gives this test process a /tmp of its own when it runs as root (as CI
// does): a mount namespace of its own with a fresh tmpfs on /tmp, entered
// before any test starts. The programs the tests start inherit it, so the
// fixed log file /tmp/Scrivel/LogFile.log of their runs, and every temporary
// directory of the tests, is nobody else's: another Scrivel run or test
// process on the machine cannot meet them. A checkout or a build under /tmp
// (where many CI systems clone) is mounted back at its own path in the new
// /tmp, so the fixtures and the programs stay where the tests look for them.
// Not root (or no namespace to be had): the machine's /tmp, as before, with
// the tests that run the program kept apart by their CTest resource lock.
// Linux builds only.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A directory of the machine's /tmp that must stay visible, held open so
// that it can still be reached once the new /tmp covers it.
struct KeptDirectory {
  std::string path;
  int descriptor = -1;
};

bool Below(const std::string& path, const std::string& tree) {
  return path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 &&
         path[tree.size()] == '/';
}

// The checkout and the build directory, as real paths, when they lie in /tmp;
// one that lies inside the other is kept with it.
std::vector<KeptDirectory> DirectoriesToKeep() {
  std::vector<std::string> found;
  for (const char* given : {SCRIVEL_SOURCE_DIR, SCRIVEL_BINARY_DIR}) {
    char real[PATH_MAX];
    if (::realpath(given, real) == nullptr || !Below(real, "/tmp")) continue;
    found.emplace_back(real);
  }
  std::vector<KeptDirectory> kept;
  for (const std::string& path : found) {
    bool covered = false;
    for (const std::string& other : found) covered = covered || Below(path, other);
    for (const KeptDirectory& other : kept) covered = covered || other.path == path;
    if (covered) continue;
    kept.push_back({path, ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)});
  }
  return kept;
}

// Makes path and its parents in the new /tmp.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool MountBack(const KeptDirectory& directory) {
  if (directory.descriptor < 0 || !MakeDirectories(directory.path)) return false;
  const std::string held = "/proc/self/fd/" + std::to_string(directory.descriptor);
  return ::mount(held.c_str(), directory.path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

bool EnterPrivateTmp() {
  if (::geteuid() != 0) return false;
  // Before main, so no other thread shares the file system context, which
  // unshare would refuse.
  if (::unshare(CLONE_NEWNS) != 0) {
    std::fputs("scrivel_tests: no mount namespace of its own; the machine's /tmp is used\n",
               stderr);
    return false;
  }
  const std::vector<KeptDirectory> kept = DirectoriesToKeep();
  // Mounts made here (the tmpfs below, those of the tests) stay here.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("scrivel-tests", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
    std::fputs("scrivel_tests: no private /tmp could be mounted; the machine's /tmp is used\n",
               stderr);
    return false;
  }
  bool whole = true;
  for (const KeptDirectory& directory : kept) whole = MountBack(directory) && whole;
  for (const KeptDirectory& directory : kept) {
    if (directory.descriptor >= 0) ::close(directory.descriptor);
  }
  if (!whole) {
    // Without the checkout the tests would fail for no fault of the program.
    static_cast<void>(::umount2("/tmp", MNT_DETACH));
    std::fputs(
        "scrivel_tests: the checkout could not be kept in a private /tmp; the machine's "
        "/tmp is used\n",
        stderr);
    return false;
  }
  // The working directory (under the build directory, say) is taken again
  // by its path, so that it is the one the tests' own paths reach.
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) != nullptr) static_cast<void>(::chdir(here));
  return true;
}

[[maybe_unused]] const bool privateTmp = EnterPrivateTmp();

}  // namespace
