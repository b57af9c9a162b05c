#include <malloc.h>

#include "platform/platform.h"

namespace scrivel::platform {

void UseOneHeap() {
#if defined(__GLIBC__)
  // One arena: the pages' buffers are reused whatever thread frees them.
  static_cast<void>(mallopt(M_ARENA_MAX, 1));
#endif
}

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  static_cast<void>(malloc_trim(0));
#endif
}

}  // namespace scrivel::platform
