/*
 * Measures and cuts source text in single passes from left to right. ClosingQuote alone decides
 * where a string ends, and SkipString turns its answer into the position where a scan goes on.
 * CodeEnd, SplitStatements, ListEnd and TopLevel jump over strings that way, and SplitList and
 * DefaultAt rest on TopLevel. Words is separate: a cursor that moves forward over one statement
 * and knows nothing of strings.
 */
#include "syntax/lexis.h"

#include "platform/text.h"

namespace scrivel::syntax {

namespace {

constexpr std::string_view kBlanks = " \t\n\r";

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

// The first sep at or after from that stands outside strings and brackets
// (from itself outside both), or npos. A closing bracket with none open is
// passed over.
std::size_t TopLevel(std::string_view text, std::size_t from, char sep) {
  // One count serves all three kinds of bracket, so "(a]" leaves nothing open.
  int depth = 0;
  for (std::size_t i = from; i < text.size();) {
    const char c = text[i];
    if (IsQuote(c)) {
      i = SkipString(text, i);
      continue;
    }
    if (IsOpening(c)) ++depth;
    if (IsClosing(c) && depth > 0) --depth;
    if (c == sep && depth == 0) return i;
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t ClosingQuote(std::string_view text, std::size_t at) {
  const char quote = text[at];
  // The "~" must touch the quote. The test for at > 0 keeps text[at - 1] inside the text when the
  // quote comes first.
  const bool escapes = quote == '"' && at > 0 && text[at - 1] == '~';
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') return std::string_view::npos;
    if (escapes && c == '\\') {
      // Not even a backslash takes a string past the line end.
      if (i + 1 < text.size() && text[i + 1] == '\n') return std::string_view::npos;
      // Together with the loop's own step this passes the escaped character: in ~"a\" x" the
      // backslash at 3 hides the quote at 4, and the string closes at 7.
      ++i;
    } else if (c == quote) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::size_t SkipString(std::string_view text, std::size_t at, UnclosedQuote unclosed) {
  const std::size_t close = ClosingQuote(text, at);
  if (close != std::string_view::npos) return close + 1;
  // One past the quote, so a scanning loop still moves on.
  if (unclosed == UnclosedQuote::kOpensNoString) return at + 1;
  // The line end itself is not skipped: the caller's scan meets it next, outside the string.
  const std::size_t lineEnd = text.find('\n', at);
  return lineEnd == std::string_view::npos ? text.size() : lineEnd;
}

std::size_t CodeEnd(std::string_view line, UnclosedQuote unclosed) {
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (IsQuote(c)) {
      i = SkipString(line, i, unclosed);
    } else if (c == ';') {
      return i;
    } else {
      ++i;
    }
  }
  return line.size();
}

void SplitStatements(std::string_view text, std::vector<Part>& parts, UnclosedQuote unclosed) {
  parts.clear();
  std::size_t begin = 0;
  if (text.find(':') != std::string_view::npos) {
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (IsQuote(c)) {
        i = SkipString(text, i, unclosed);
        continue;
      }
      if (c != ':') {
        ++i;
        continue;
      }
      // The whole run of colons is measured before deciding. Taken in pairs, "a:::b" would leave a
      // single ":" that splits.
      std::size_t run = i;
      while (run < text.size() && text[run] == ':') ++run;
      if (run - i == 1) {
        parts.push_back({text.substr(begin, i - begin), begin});
        begin = run;
      }
      i = run;
    }
  }
  parts.push_back({text.substr(begin), begin});
}

void SplitList(std::string_view text, std::vector<Part>& parts) {
  parts.clear();
  std::size_t begin = 0;
  if (text.find(',') != std::string_view::npos) {
    // Each search starts again at depth 0. That loses nothing, since the comma before it was found
    // with no bracket open. After a last comma begin equals the size, which gives an empty last
    // part.
    for (std::size_t at = TopLevel(text, 0, ','); at != std::string_view::npos;
         at = TopLevel(text, begin, ',')) {
      parts.push_back({text.substr(begin, at - begin), begin});
      begin = at + 1;
    }
  }
  parts.push_back({text.substr(begin), begin});
}

std::size_t ListEnd(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open + 1; i < text.size();) {
    const char c = text[i];
    if (IsQuote(c)) {
      i = SkipString(text, i);
      continue;
    }
    if (IsOpening(c)) {
      ++depth;
    } else if (IsClosing(c)) {
      // The bracket at open is not counted, so a closing one met at depth 0 is its partner,
      // whatever its kind.
      if (depth == 0) return i;
      --depth;
    }
    ++i;
  }
  return text.size();
}

std::size_t DefaultAt(std::string_view text) { return TopLevel(text, 0, '='); }

bool ContinuesOnNextLine(std::string_view code) {
  if (code.empty()) return false;
  const char last = code.back();
  // Code that ends in a string ends in its quote, so a comma inside the string does not count.
  if (std::string_view(",+-*/|&=<>!~(\\").find(last) != std::string_view::npos) return true;
  if (!IsWordChar(last)) return false;
  std::size_t start = code.size();
  while (start > 0 && IsWordChar(code[start - 1])) --start;
  const std::string_view word = code.substr(start);
  // The blank keeps names apart from operators: "#And" and ".or" do not continue the line, nor
  // does "And" standing alone.
  return start > 0 && (code[start - 1] == ' ' || code[start - 1] == '\t') &&
         (EqualsIgnoringAsciiCase(word, "and") || EqualsIgnoringAsciiCase(word, "or") ||
          EqualsIgnoringAsciiCase(word, "xor"));
}

void Words::SkipBlanks() {
  while (at_ < text_.size() && kBlanks.find(text_[at_]) != std::string_view::npos) ++at_;
}

std::string_view Words::Word() {
  SkipBlanks();
  const std::size_t begin = at_;
  while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
  return text_.substr(begin, at_ - begin);
}

std::string_view Words::Suffix() {
  // Blanks are not skipped here, so "a .l" has no suffix after "a".
  if (at_ >= text_.size() || text_[at_] != '.') return {};
  const std::size_t begin = ++at_;
  while (at_ < text_.size() && (IsWordChar(text_[at_]) || text_[at_] == ':')) ++at_;
  return text_.substr(begin, at_ - begin);
}

std::string_view Words::Name() {
  SkipBlanks();
  const std::size_t begin = at_;
  while (at_ < text_.size() && (IsWordChar(text_[at_]) || text_[at_] == '$')) ++at_;
  return text_.substr(begin, at_ - begin);
}

std::string_view Words::QualifiedName() {
  SkipBlanks();
  const std::size_t begin = at_;
  while (at_ < text_.size() && (IsWordChar(text_[at_]) || text_[at_] == ':')) ++at_;
  return text_.substr(begin, at_ - begin);
}

bool Words::Next(char c) {
  SkipBlanks();
  // The character is looked at but not passed; only the blanks before it are.
  return at_ < text_.size() && text_[at_] == c;
}

// The cursor stays where it is, so Rest can be followed by further reads.
std::string_view Words::Rest() { return TrimBytes(text_.substr(at_), kBlanks); }

}  // namespace scrivel::syntax
