#include "platform/platform.h"

namespace scrivel::platform {

// The process heap is shared by every thread already.
void UseOneHeap() {}
void GiveBackFreeMemory() {}

}  // namespace scrivel::platform
