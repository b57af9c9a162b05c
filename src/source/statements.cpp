/*
 * Cuts one source line, or one declaration, into the pieces a scanner needs: statements, closing
 * keywords, a procedure's name and its parameters. Splitting is left to the syntax helpers, whose
 * parts land in one per-thread buffer that the functions here then trim and filter into the
 * caller's vector, cleared first. Quoted text is tracked separately by a cursor that moves only
 * forward.
 */
#include "source/statements.h"

#include <algorithm>

#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

using syntax::IsWordChar;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The white space of the patterns' "\s" that a line can hold.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The parts of one split, reused: the scanner splits every line it reads.
std::vector<syntax::Part>& Scratch() {
  // Each split overwrites the last one on the same thread, so a caller must finish with its parts
  // before anything else here splits.
  thread_local std::vector<syntax::Part> parts;
  return parts;
}

}  // namespace

std::string_view DescribedCodePart(std::string_view line) {
  return line.substr(0, std::min(line.find(';'), line.size()));
}

bool SplitStatements(std::string_view line, std::vector<std::string_view>& statements) {
  statements.clear();
  std::vector<syntax::Part>& parts = Scratch();
  syntax::SplitStatements(DescribedCodePart(line), parts);
  // With fewer than two parts the result is false and the vector stays empty, so the caller has to
  // handle the line as a whole.
  if (parts.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string_view statement = TrimSpaces(parts[i].text);
    if (!statement.empty()) statements.push_back(statement);
  }
  // The last statement is cut from the full line, so it keeps what follows the ';'. The offset
  // fits both texts because the code part starts at the line's first character.
  const std::string_view last = TrimSpaces(line.substr(parts.back().offset));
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
  if (rest.size() < 4 || !EqualsIgnoringAsciiCase(rest.substr(0, 3), "end")) return {};
  std::size_t end = 3;
  while (end < rest.size() && IsAsciiLetter(rest[end])) ++end;
  // A bare "End", as in "End If", is no closing keyword; "EndIf" is, since letters follow
  // directly.
  if (end == 3) return {};
  if (end < rest.size()) {
    const char next = rest[end];
    // A name goes on, or is accessed: "Endpoint.l", "EndTime$", "End_2".
    if (IsWordChar(next) || next == '.' || next == '$' || next == '\\') return {};
    // Only a doubled colon rejects the word; after a single one it still counts.
    if (next == ':' && end + 1 < rest.size() && rest[end + 1] == ':') return {};
  }
  return rest.substr(0, end);
}

}  // namespace

void FindClosingKeywords(std::string_view line, std::vector<ClosingKeyword>& closings) {
  closings.clear();
  constexpr auto kRule = syntax::UnclosedQuote::kOpensNoString;
  std::vector<syntax::Part>& parts = Scratch();
  syntax::SplitStatements(line.substr(0, syntax::CodeEnd(line, kRule)), parts, kRule);
  for (const syntax::Part& part : parts) {
    const std::string_view word = ClosingWordAt(part.text);
    // The recorded position is the end of the whole statement, not of the keyword.
    if (!word.empty()) closings.push_back(ClosingKeyword{word, part.offset + part.text.size()});
  }
}

// Ask for positions in ascending order, because only the latest string is remembered. The quotes
// themselves are outside: in `a "bc" d` the string spans 2 to 5, so 3 and 4 give true, 2 and 5
// false.
bool QuoteCursor::Inside(std::size_t at) {
  while (next_ < at && next_ < text_.size()) {
    if (!syntax::IsQuote(text_[next_])) {
      ++next_;
      continue;
    }
    open_ = next_;
    close_ = std::min(syntax::ClosingQuote(text_, next_), text_.size());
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
  // White space must precede the name, so "Procedure.i(x)" yields nothing rather than "i".
  if (begin == end || begin == 0 || !IsWhite(declaration[begin - 1])) return std::string_view();
  return declaration.substr(begin, end - begin);
}

void SplitParameters(std::string_view declaration, std::vector<std::string_view>& parameters) {
  parameters.clear();
  const std::size_t open = declaration.find('(');
  if (open == std::string_view::npos) return;
  const std::size_t close = syntax::ListEnd(declaration, open);
  std::vector<syntax::Part>& parts = Scratch();
  syntax::SplitList(declaration.substr(open + 1, close - open - 1), parts);
  for (const syntax::Part& part : parts) {
    const std::string_view parameter =
        TrimBytes(part.text.substr(0, syntax::DefaultAt(part.text)), " \t");
    // Blank pieces are dropped, so "()" gives no parameters.
    if (!parameter.empty()) parameters.push_back(parameter);
  }
}

}  // namespace scrivel
