// Shared by the two builds' implementations; not part of the interface.
#pragma once

#include <string>

namespace scrivel::platform::internal {

// Whether the test seam makes writes to path fail.
bool WriteFailsForTesting(const std::string& path);

// Name of a new temporary file beside target (attempt counts the names
// already taken): target + "." + process id + "-" + attempt + ".tmp".
std::string TemporaryName(const std::string& target, int attempt);

}  // namespace scrivel::platform::internal
