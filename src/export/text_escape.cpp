/*
 * The conversions share one left-to-right scan that appends to a string; the public functions
 * choose whether brackets are escaped, what replaces a line end and how much room is reserved.
 */
#include "export/text_escape.h"

namespace scrivel {

namespace {

// One pass for all: no replacement brings in a character that another one
// would then replace.
void Convert(std::string& result, std::string_view text, bool escapeBrackets,
             std::string_view lineEnd) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (escapeBrackets && c == '&') {
      result += "&amp;";
    } else if (escapeBrackets && c == '>') {
      result += "&gt;";
    } else if (escapeBrackets && c == '<') {
      result += "&lt;";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The pair counts as one line end: skipping the LF here keeps "a\r\nb" from getting two
      // breaks.
      result += lineEnd;
      ++i;
    } else if (c == '\n') {
      result += lineEnd;
    } else {
      result += c;
    }
  }
}

std::string Convert(std::string_view text, bool escapeBrackets, std::string_view lineEnd,
                    std::size_t reserve) {
  std::string result;
  result.reserve(reserve);
  Convert(result, text, escapeBrackets, lineEnd);
  return result;
}

}  // namespace

std::string LineEndsToBreaks(std::string_view text) {
  return Convert(text, false, "<br />", text.size());
}

std::string WithoutLineEnds(std::string_view text) { return Convert(text, false, "", text.size()); }

std::string EscapeCode(std::string_view text) {
  // The extra eighth leaves room for longer replacements: 800 characters reserve 900. It is only a
  // starting size, and the string still grows past it.
  return Convert(text, true, "<br />", text.size() + text.size() / 8);
}

void AppendEscapedCode(std::string& out, std::string_view text) {
  Convert(out, text, true, "<br />");
}

}  // namespace scrivel
