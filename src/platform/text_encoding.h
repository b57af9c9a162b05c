// Text encodings: conversions between ISO-8859-1 and UTF-8 (the settings
// store's UTF-8 files), ISO-8859-15 to UTF-8 (the message box) and the one policy the new outputs
// read source texts by, so that the JSON document and the site never disagree on a text.
//
// Thread safety: pure functions; any threads may call at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scrivel {

// Every byte taken as the ISO-8859-1 character of the same number, encoded
// as UTF-8 (bytes 80-FF become two bytes, the rest stay as they are).
std::string Latin1ToUtf8(std::string_view latin1);

// ISO-8859-15 text (the message box's) as UTF-8: every byte one character.
std::string Latin9ToUtf8(std::string_view text);

// Decodes UTF-8 back to ISO-8859-1. Returns the empty text when the input
// holds a character beyond U+00FF or bytes that are not valid UTF-8; a
// multi-byte sequence cut off by the end of the input is dropped.
[[nodiscard]] std::string Utf8ToLatin1(std::string_view utf8);
// The same, but nullopt unless every byte of the input is converted: well-formed
// UTF-8 whose characters all lie within U+00FF.
[[nodiscard]] std::optional<std::string> Utf8ToLatin1Whole(std::string_view utf8);

// Well-formed UTF-8: no overlong forms, surrogates, code points beyond
// U+10FFFF or sequences cut short.
bool IsValidUtf8(std::string_view text);

// A text of the sources as UTF-8: kept as it is when it is valid UTF-8 (a
// byte order mark at its start dropped), else each byte read as ISO-8859-1.
// Sources carry no declared encoding; a Latin-1 text is almost never valid
// UTF-8, so the guess is safe both ways. Applying it twice changes nothing.
std::string SourceTextUtf8(std::string_view text);

}  // namespace scrivel
