// Shared by the two builds' implementations; not part of the interface.
//
// Thread safety: every call may be made from several threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace scrivel::platform::internal {

// Notes an interruption by signal unless one was noted before. Async-signal-
// safe: the build's handlers call it and nothing else.
void NoteInterruption(int signal) noexcept;

// Whether the test seam makes writes to path fail.
bool WriteFailsForTesting(const std::string& path);

// Name of a new temporary file beside target (attempt counts the names
// already taken): target + "." + process id + "-" + attempt + ".tmp", with
// the target's own name cut so that the temporary file's name stays within
// nameLimit bytes, the longest name its directory takes.
std::string TemporaryName(const std::string& target, int attempt, std::size_t nameLimit);

// The build-independent part of TemporaryName: target + suffix, the last
// path component cut at a character boundary to fit nameLimit bytes.
std::string NameWithin(const std::string& target, std::string_view suffix, std::size_t nameLimit);

// Windows: lists directory as ListDirectory does, handing each entry to
// visit as found (see OutputDirectory::List).
bool VisitDirectory(const std::string& directory, std::string_view pattern,
                    const EntryVisitor& visit);

}  // namespace scrivel::platform::internal
