// Field parts: the pieces of a record's text between the occurrences of a
// separator, as item pages and page names take them apart.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace scrivel {

// Parts of a text split at every separator; the empty text has one part, "".
std::vector<std::string_view> SplitParts(std::string_view text, char separator);
// Part n (from 1) of text by separator; "" beyond the last part.
std::string_view FieldPart(std::string_view text, char separator, std::size_t n);
// The file-name part of a path: after its last "/" or "\", whichever build
// wrote it.
std::string_view FileNamePart(std::string_view path);

}  // namespace scrivel
