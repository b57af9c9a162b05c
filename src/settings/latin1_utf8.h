// Conversions between ISO-8859-1 texts and UTF-8, used by the settings store
// for files that begin with a UTF-8 byte order mark.
//
// Thread safety: both calls only read their arguments; any threads may call
// at once.
#pragma once

#include <string>
#include <string_view>

namespace scrivel {

// Every byte taken as the ISO-8859-1 character of the same number, encoded
// as UTF-8 (bytes 80-FF become two bytes, the rest stay as they are).
std::string Latin1ToUtf8(std::string_view latin1);

// Decodes UTF-8 back to ISO-8859-1. Returns the empty text when the input
// holds a character beyond U+00FF or bytes that are not valid UTF-8; a
// multi-byte sequence cut off by the end of the input is dropped.
[[nodiscard]] std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace scrivel
