#include "platform/platform.h"

namespace scrivel::platform {

// The process heap is shared by every thread already.
void UseOneHeap() {}

}  // namespace scrivel::platform
