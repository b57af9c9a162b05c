// Texts for the wide (UTF-16) Win32 calls, which name any file whatever the
// ANSI code page holds: a path in the ANSI code page as the ANSI calls read
// it, a name in UTF-8 as its text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivel::platform::internal {

// text read in the ANSI code page (as the ANSI calls read it) appended to
// wide; false when the system cannot convert it.
bool AppendFromAnsi(std::string_view text, std::wstring& wide);
// text read as UTF-8 appended to wide; false when it is no valid UTF-8.
bool AppendFromUtf8(std::string_view text, std::wstring& wide);
// The UTF-8 of wide; false when it holds half a surrogate pair.
bool Utf8Of(std::wstring_view wide, std::string& text);

// The UTF-16 path of path, whose bytes before utf8From are in the ANSI code
// page and the rest UTF-8 (npos: all in the ANSI code page); false when a
// part cannot be converted.
bool WidePath(std::string_view path, std::size_t utf8From, std::wstring& wide);

}  // namespace scrivel::platform::internal
