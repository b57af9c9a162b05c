/*
 * Scans a line or declaration character by character and cuts it into views of the caller's text,
 * so a result lasts only as long as that text. Every public scan except ProcedureName finds the
 * end of quoted text through ClosingQuote, which keeps them agreed on where a string closes. The
 * two line scans treat a lone ":" as a boundary and step over longer runs. The functions that fill
 * a vector clear it first, while QuoteCursor alone keeps its place between calls.
 */
#include "source/statements.h"

#include <algorithm>

#include "platform/text.h"

namespace scrivel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The white space of the patterns' "\s" that a line can hold.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// At a quote that opens a string or a character constant: the position of
// its closing quote, or the end of the text when it is not closed. In a
// string written ~"..." a backslash escapes the next character.
std::size_t ClosingQuote(std::string_view text, std::size_t at) {
  const char quote = text[at];
  // The "~" is looked up before the quote, so callers must pass the text from before the quote,
  // not cut at it.
  const bool escapes = quote == '"' && at > 0 && text[at - 1] == '~';
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (escapes && text[i] == '\\') {
      // In ~"a\"b" this steps over the middle quote, so the last one closes. A backslash at the
      // very end moves i past the text, which counts as not closed.
      ++i;
    } else if (text[i] == quote) {
      return i;
    }
  }
  return text.size();
}

// The position after the quoted text that begins at at.
std::size_t SkipQuoted(std::string_view text, std::size_t at) {
  // For an unclosed quote ClosingQuote already gives the size, and one more would lie outside the
  // text.
  return std::min(ClosingQuote(text, at) + 1, text.size());
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

bool SplitStatements(std::string_view line, std::vector<std::string_view>& statements) {
  statements.clear();
  const std::size_t codeEnd = std::min(line.find(';'), line.size());
  std::size_t start = 0;
  std::size_t i = 0;
  // Records that a separator was seen, not that a statement was stored: " : " returns true with an
  // empty list.
  bool split = false;
  while (i < codeEnd) {
    const char c = line[i];
    if (IsQuote(c)) {
      i = SkipQuoted(line.substr(0, codeEnd), i);
      continue;
    }
    if (c != ':') {
      ++i;
      continue;
    }
    // The whole run of colons is measured before deciding. In "a : b::c" the first run has length
    // 1 and splits, the second has length 2 and stays inside "b::c".
    std::size_t run = i;
    while (run < codeEnd && line[run] == ':') ++run;
    if (run - i == 1) {
      split = true;
      const std::string_view statement = TrimSpaces(line.substr(start, i - start));
      if (!statement.empty()) statements.push_back(statement);
      start = run;
    }
    i = run;
  }
  if (!split) return false;
  const std::string_view last = TrimSpaces(line.substr(start));
  if (!last.empty()) statements.push_back(last);
  return true;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The closing keyword at the start of statement (after blanks), or the
// empty text.
std::string_view ClosingWordAt(std::string_view statement) {
  std::size_t at = 0;
  while (at < statement.size() && IsBlank(statement[at])) ++at;
  const std::string_view rest = statement.substr(at);
  // At least one letter must follow, so a bare "End" is not a closing keyword.
  if (rest.size() < 4 || !EqualsIgnoringAsciiCase(rest.substr(0, 3), "end")) return {};
  std::size_t end = 3;
  while (end < rest.size() && IsAsciiLetter(rest[end])) ++end;
  if (end == 3) return {};
  if (end < rest.size()) {
    const char next = rest[end];
    // A name goes on, or is accessed: "Endpoint.l", "EndTime$", "End_2".
    if (IsWordChar(next) || next == '.' || next == '$' || next == '\\') return {};
    if (next == ':' && end + 1 < rest.size() && rest[end + 1] == ':') return {};
  }
  return rest.substr(0, end);
}

}  // namespace

void FindClosingKeywords(std::string_view line, std::vector<ClosingKeyword>& closings) {
  closings.clear();
  std::size_t start = 0;
  std::size_t i = 0;
  // Reads start, so it must run before start moves on to the next statement.
  auto statementEnds = [&](std::size_t end) {
    const std::string_view word = ClosingWordAt(line.substr(start, end - start));
    if (!word.empty()) closings.push_back(ClosingKeyword{word, end});
  };
  while (i < line.size()) {
    const char c = line[i];
    if (IsQuote(c)) {
      const std::size_t close = ClosingQuote(line, i);
      // Only the unclosed quote itself is passed. In "' : EndIf" the colon still splits and EndIf
      // is found.
      i = close < line.size() ? close + 1 : i + 1;
      continue;
    }
    if (c == ';') break;
    if (c != ':') {
      ++i;
      continue;
    }
    std::size_t run = i;
    while (run < line.size() && line[run] == ':') ++run;
    if (run - i == 1) {
      statementEnds(i);
      start = run;
    }
    i = run;
  }
  // No ":" ends the last statement, so it is handled here. For "x : EndIf ; y" i is 10, the
  // position of the ";".
  statementEnds(i);
}

bool QuoteCursor::Inside(std::size_t at) {
  // Stops at the first unquoted position not below at, or beyond at when a quoted text spans it.
  // Only the last quoted text is remembered, hence the ascending order.
  while (next_ < at && next_ < text_.size()) {
    if (!IsQuote(text_[next_])) {
      ++next_;
      continue;
    }
    open_ = next_;
    close_ = ClosingQuote(text_, next_);
    next_ = close_ + 1;
  }
  return open_ != std::string_view::npos && open_ < at && at < close_;
}

std::string_view ProcedureName(std::string_view declaration) {
  std::size_t end = declaration.find('(');
  if (end == std::string_view::npos) return std::string_view();
  while (end > 0 && IsBlank(declaration[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && IsWordChar(declaration[begin - 1])) --begin;
  // The test for begin == 0 must precede the look at the character before the word.
  if (begin == end || begin == 0 || !IsWhite(declaration[begin - 1])) return std::string_view();
  return declaration.substr(begin, end - begin);
}

void SplitParameters(std::string_view declaration, std::vector<std::string_view>& parameters) {
  parameters.clear();
  const std::size_t open = declaration.find('(');
  if (open == std::string_view::npos) return;
  int depth = 0;
  std::size_t start = open + 1;
  std::size_t valueAt = std::string_view::npos;  // "=" of the current parameter
  auto take = [&](std::size_t end) {
    // Without a default valueAt is npos, larger than any end, so the parameter runs to end. For "b
    // = 5" it stops at the "=".
    const std::size_t stop = valueAt < end ? valueAt : end;
    const std::string_view parameter = TrimBytes(declaration.substr(start, stop - start), " \t");
    if (!parameter.empty()) parameters.push_back(parameter);
    start = end + 1;
    // A position kept from the previous parameter would lie before the new start and make stop -
    // start wrap around.
    valueAt = std::string_view::npos;
  };
  std::size_t i = start;
  while (i < declaration.size()) {
    const char c = declaration[i];
    if (IsQuote(c)) {
      i = SkipQuoted(declaration, i);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // The opening bracket was never counted, so depth 0 here means the list itself closes. In
      // "(a = Max(1, 2), b)" the inner comma is at depth 1, giving "a" and "b".
      if (depth == 0) {
        take(i);
        return;
      }
      --depth;
    } else if (depth == 0 && c == ',') {
      take(i);
    } else if (depth == 0 && c == '=' && valueAt == std::string_view::npos) {
      valueAt = i;
    }
    ++i;
  }
  take(declaration.size());
}

}  // namespace scrivel
