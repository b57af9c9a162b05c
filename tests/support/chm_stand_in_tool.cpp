// Stands in for a CHM compiler in tests. Given files that exist, it copies
// their bytes verbatim to standard output, one file after another, pausing
// briefly between files so that a reader sees each file's bytes in a read of
// their own. Otherwise it prints "ARGC=" and the number of its parameters,
// then each parameter on a line of its own, so a test can see how its
// command line was split.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Text mode would turn each LF into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  bool allFiles = argc > 1;
  for (int i = 1; i < argc; ++i) {
    if (scrivel::platform::FileSize(argv[i]) < 0) allFiles = false;
  }
  if (!allFiles) {
    std::printf("ARGC=%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    if (i > 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string bytes;
    if (!scrivel::platform::ReadWholeFile(argv[i], bytes)) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}
