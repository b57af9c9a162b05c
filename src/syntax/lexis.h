// PureBasic's lexical rules, in one place for every reader of sources: the
// scanner, the declaration reader and the site's highlighting and type
// links. Strings are "..." without escapes, ~"..." where a backslash escapes
// the next character, and '...' character constants; none goes past a line
// end. Every result points into the text given, or is a position in it.
//
// Thread safety: pure functions and a cursor over a caller's text; any
// threads may call at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace scrivel::syntax {

constexpr bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsWordChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
constexpr bool IsQuote(char c) { return c == '"' || c == '\''; }

// The end of the name that starts at i (word characters), with one
// "::Name" part when one follows ("Module::Name").
constexpr std::size_t QualifiedNameEnd(std::string_view text, std::size_t i) {
  std::size_t end = i;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  if (end + 2 < text.size() && text[end] == ':' && text[end + 1] == ':' &&
      IsNameStart(text[end + 2])) {
    end += 2;
    while (end < text.size() && IsWordChar(text[end])) ++end;
  }
  return end;
}

// What a quote that is not closed before the line end does.
enum class UnclosedQuote : std::uint8_t {
  kRunsToLineEnd,  // the language: the string takes the rest of the line
  kOpensNoString,  // the quote is a character like any other
};

// At a quote (text[at] is '"' or '\''): the position of its closing quote,
// or npos when none comes before a line end ("\n") or the end of the text.
std::size_t ClosingQuote(std::string_view text, std::size_t at);

// The position after the string that opens at the quote text[at]: after its
// closing quote; for one not closed, the line end or the end of the text,
// or (kOpensNoString) at + 1.
std::size_t SkipString(std::string_view text, std::size_t at,
                       UnclosedQuote unclosed = UnclosedQuote::kRunsToLineEnd);

// The end of a line's code part: its first ";" outside strings, or its size.
std::size_t CodeEnd(std::string_view line, UnclosedQuote unclosed = UnclosedQuote::kRunsToLineEnd);

// A piece of a split text and where it begins in it.
struct Part {
  std::string_view text;
  std::size_t offset;
};

// The statements of text: split at each ":" outside strings that is not
// part of a run of colons (the "::" of a module access). Parts are not
// trimmed; empty ones are kept, so a text gives one part more than it has
// separators.
void SplitStatements(std::string_view text, std::vector<Part>& parts,
                     UnclosedQuote unclosed = UnclosedQuote::kRunsToLineEnd);

// The items of a list: text split at each "," outside strings and brackets
// ((), [], {}). Parts as for SplitStatements.
void SplitList(std::string_view text, std::vector<Part>& parts);

// The bracket that closes the one at text[open]: the first closing bracket
// outside strings and inner brackets, or the size of text when none does.
std::size_t ListEnd(std::string_view text, std::size_t open);

// Where a parameter's or member's default begins: its first "=" outside
// strings and brackets, or npos.
std::size_t DefaultAt(std::string_view text);

// Whether the compiler reads the next line as part of this one: code (a
// code part, trimmed at its end) ends with "," or an operator, or with the
// word And, Or or XOr after a blank.
bool ContinuesOnNextLine(std::string_view code);

// A statement read word by word; blanks are spaces, tabs and line ends.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  void SkipBlanks();
  // Word characters after the blanks (the empty text for none).
  std::string_view Word();
  // A type right after the keyword or name (".l", ".Node::Object"), without
  // its "."; the empty text when no "." stands there.
  std::string_view Suffix();
  // A variable's name: word characters and "$".
  std::string_view Name();
  // A name that may be a module's ("Module::Name").
  std::string_view QualifiedName();
  // Whether c stands after the blanks.
  bool Next(char c);
  // What is left, trimmed of blanks.
  std::string_view Rest();
  std::size_t at() const { return at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace scrivel::syntax
