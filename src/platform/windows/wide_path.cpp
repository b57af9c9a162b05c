/*
 * Converts path and name texts between byte encodings and UTF-16 through the system's conversion
 * calls. A conversion runs twice, first to measure and then to fill a string of that length.
 * WidePath chains the two append functions, which differ only in code page and flags.
 */
#include "platform/windows/wide_path.h"

#include <climits>

#include "platform/windows/windows_api.h"

namespace scrivel::platform::internal {

namespace {

bool Append(std::string_view text, UINT codePage, DWORD flags, std::wstring& wide) {
  // Empty input succeeds here because MultiByteToWideChar rejects a length of 0, which would look
  // like a failed conversion.
  if (text.empty()) return true;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (needed <= 0) return false;
  // Text already in wide stays in front: with 4 units there and 3 needed, wide grows to 7 and the
  // conversion writes from index 4.
  const std::size_t at = wide.size();
  wide.resize(at + static_cast<std::size_t>(needed));
  return MultiByteToWideChar(codePage, flags, text.data(), size, wide.data() + at, needed) ==
         needed;
}

}  // namespace

// No MB_ERR_INVALID_CHARS here: the ANSI calls take every byte, and so do we.
bool AppendFromAnsi(std::string_view text, std::wstring& wide) {
  return Append(text, CP_ACP, 0, wide);
}

bool AppendFromUtf8(std::string_view text, std::wstring& wide) {
  return Append(text, CP_UTF8, MB_ERR_INVALID_CHARS, wide);
}

bool Utf8Of(std::wstring_view wide, std::string& text) {
  text.clear();
  if (wide.empty()) return true;
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, nullptr);
  if (needed <= 0) return false;
  text.resize(static_cast<std::size_t>(needed));
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, text.data(), needed,
                             nullptr, nullptr) == needed;
}

bool WidePath(std::string_view path, std::size_t utf8From, std::wstring& wide) {
  wide.clear();
  // Covers npos, and keeps substr from throwing when utf8From lies past the end.
  if (utf8From >= path.size()) return AppendFromAnsi(path, wide);
  // When the second part fails, wide still holds the converted first part.
  return AppendFromAnsi(path.substr(0, utf8From), wide) &&
         AppendFromUtf8(path.substr(utf8From), wide);
}

}  // namespace scrivel::platform::internal
