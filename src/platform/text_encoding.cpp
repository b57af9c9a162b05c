#include "platform/text_encoding.h"

#include <cstdint>

namespace scrivel {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

namespace {

bool IsContinuation(unsigned char u) { return (u & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char u) {
  if (u < 0x80) return 1;
  if (u >= 0xC2 && u <= 0xDF) return 2;
  if (u >= 0xE0 && u <= 0xEF) return 3;
  if (u >= 0xF0 && u <= 0xF4) return 4;
  return 0;  // stray continuation byte, overlong lead C0/C1, or F5-FF
}

}  // namespace

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0) return {};
    if (length == 1) {
      out.push_back(utf8[i]);
      ++i;
      continue;
    }
    const std::size_t available = utf8.size() - i;
    const std::size_t present = available < length ? available : length;
    for (std::size_t k = 1; k < present; ++k) {
      if (!IsContinuation(static_cast<unsigned char>(utf8[i + k]))) return {};
    }
    if (present < length) break;  // cut off at the end: that sequence is lost
    // Only C2 and C3 lead to characters up to U+00FF; anything longer lies
    // beyond Latin-1, and C0/C1 (overlong) were refused above.
    if (length != 2 || lead > 0xC3) return {};
    out.push_back(
        static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
    i += 2;
  }
  return out;
}

std::optional<std::string> Utf8ToLatin1Whole(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return std::nullopt;
  std::string latin1 = Utf8ToLatin1(utf8);
  // Valid UTF-8 converts to the empty text only when it is empty or holds a
  // character beyond U+00FF.
  if (latin1.empty() && !utf8.empty()) return std::nullopt;
  return latin1;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string SourceTextUtf8(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (IsValidUtf8(text)) return std::string(text);
  return Latin1ToUtf8(text);
}

std::string Latin9ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&out](unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  for (const char ch : text) {
    const unsigned byte = static_cast<unsigned char>(ch);
    // The eight places where ISO-8859-15 differs from ISO-8859-1.
    switch (byte) {
      case 0xA4:
        put(0x20AC);
        break;
      case 0xA6:
        put(0x0160);
        break;
      case 0xA8:
        put(0x0161);
        break;
      case 0xB4:
        put(0x017D);
        break;
      case 0xB8:
        put(0x017E);
        break;
      case 0xBC:
        put(0x0152);
        break;
      case 0xBD:
        put(0x0153);
        break;
      case 0xBE:
        put(0x0178);
        break;
      default:
        put(byte);
        break;
    }
  }
  return out;
}

}  // namespace scrivel
