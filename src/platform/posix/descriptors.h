// Descriptor helpers the POSIX files share; not part of the interface.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace scrivel::platform::internal {

// Opens relative to directory (AT_FDCWD for plain paths), retrying on EINTR.
int OpenAt(int directory, const char* name, int flags, mode_t permissions);

// False only when the system says data may be lost on closing.
bool CloseDescriptor(int fd);

// The longest file name the directory takes (directory: a descriptor, or -1
// to ask by the name of the directory holding path).
std::size_t NameLimit(int directory, const std::string& path);

// A new temporary file beside name (relative to directory), never through
// a link; its name goes to temporary. -1 when none can be made.
int CreateTemporary(int directory, const std::string& name, std::size_t nameLimit,
                    mode_t permissions, std::string& temporary);

}  // namespace scrivel::platform::internal
