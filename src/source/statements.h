// Splitting that the patterns cannot do, because it must see strings and
// brackets: a code line into its statements, and a procedure declaration
// into its name and parameters. The scanner's own splits on top of
// PureBasic's lexical rules (syntax/lexis.h), with its two described
// variants named: DescribedCodePart, and closing keywords after a quote
// that opens no string. Every result points into the text given.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace scrivel {

// The scanner's code part of a line: the text before its first ";", inside
// a string or not, as the described code-part pattern takes it.
std::string_view DescribedCodePart(std::string_view line);

// Fills statements with the statements of line, each trimmed of spaces, and
// returns true, when DescribedCodePart(line) holds a statement separator: a ":" outside strings
// that is not part of a module access "::". The last statement runs to the end of the line, so it
// carries the line's comment. Statements without text are left out. Returns
// false, with statements cleared, for a line of one statement.
bool SplitStatements(std::string_view line, std::vector<std::string_view>& statements);

// A statement that begins with a closing keyword: "End" and one or more
// ASCII letters in any case, as a word of its own (no digit, "_", ".", "$",
// "\\" or "::" after it).
struct ClosingKeyword {
  std::string_view word;     // the keyword as written
  std::size_t statementEnd;  // the ":" that ends its statement, or the end of the code part
};

// Fills closings, in order, with the closing keywords that begin a statement
// of line's code part, after blanks. Statements are split at ":" outside
// strings and "::"; the code part ends at the first ";" outside strings. A
// quote that is not closed on the line opens no string (a macro may stand
// for a lone quote), so what follows it still counts
// (syntax::UnclosedQuote::kOpensNoString).
void FindClosingKeywords(std::string_view line, std::vector<ClosingKeyword>& closings);

// Whether characters of text stand inside a string or character constant:
// after its opening quote and before its closing one, or after an opening
// quote that is not closed (syntax::ClosingQuote). Positions are asked for in ascending order, so
// all the answers for one text cost one pass over it.
class QuoteCursor {
 public:
  explicit QuoteCursor(std::string_view text) : text_(text) {}
  bool Inside(std::size_t at);

 private:
  std::string_view text_;
  std::size_t next_ = 0;  // where the pass goes on, outside quotes
  // The last quoted text found: its opening and its closing quote.
  std::size_t open_ = std::string_view::npos;
  std::size_t close_ = 0;
};

// The word directly before the first "(" of a procedure declaration text
// (blanks may stand between them); the word must follow white space. The
// empty text when there is none.
std::string_view ProcedureName(std::string_view declaration);

// Fills parameters with the parameters of the list that the first "(" of a
// declaration text opens, up to its matching ")" or the end of the text:
// split at the commas outside brackets and strings, each without its default
// value (from a "=" outside brackets and strings on) and trimmed of blanks.
// Empty parameters are left out.
void SplitParameters(std::string_view declaration, std::vector<std::string_view>& parameters);

}  // namespace scrivel
