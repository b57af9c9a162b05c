// Splitting that the patterns cannot do, because it must see strings and
// brackets: a code line into its statements, and a procedure declaration
// into its name and parameters. Every result points into the text given.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace scrivel {

// Fills statements with the statements of line, each trimmed of spaces, and
// returns true, when the code part of line (the text before its first ";")
// holds a statement separator: a ":" outside strings that is not part of a
// module access "::". The last statement runs to the end of the line, so it
// carries the line's comment. Statements without text are left out. Returns
// false, with statements cleared, for a line of one statement.
bool SplitStatements(std::string_view line, std::vector<std::string_view>& statements);

// True when the character at position at of text stands inside a string or
// character constant: after its opening quote and before its closing one, or
// after an opening quote that is not closed. Quotes are found as when
// splitting statements: "..." without escapes, ~"..." where a backslash
// escapes the next character, '...'.
bool InsideQuotes(std::string_view text, std::size_t at);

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
