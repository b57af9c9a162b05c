/*
 * Turns the code part of a line into an IncludeStatement. ReadIncludeStatement matches the
 * keyword, cuts out the argument and hands it to NameExpression, a recursive-descent reader that
 * builds the name as it moves over the text. The result is written back only when the whole
 * argument was understood. The argument and written views point into the caller's code, so that
 * text must outlive the statement, while name is a string of its own.
 */
#include "source/include_line.h"

#include "platform/text.h"
#include "syntax/lexis.h"

namespace scrivel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The escapes of a ~"..." string.
char Unescaped(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return c;  // '\\' and '"' among them
  }
}

// Terms joined by "+": Sum := Term { "+" Term }, Term := "(" Sum ")" |
// string | place constant. Fails on anything else, so that nothing the run
// cannot know is taken for a name.
class NameExpression {
 public:
  NameExpression(std::string_view text, std::string_view holdingFileName)
      : text_(text), holdingFileName_(holdingFileName) {}

  // Good for one call, since the position and term count are not reset and name_ is moved out.
  // Text left after the sum fails the read, as in "a" "b" without a "+", and out is then
  // untouched.
  bool Read(IncludeStatement& out) {
    if (!Sum()) return false;
    SkipBlanks();
    if (at_ != text_.size()) return false;
    out.name = std::move(name_);
    out.fromHoldingFile = fromHoldingFile_;
    return true;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }
  bool At(char c) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  bool Sum() {
    // A depth no real line reaches: a line of a million "(" stays off the
    // stack.
    if (++depth_ > kMaxDepth) return false;
    if (!Term()) return false;
    while (At('+')) {
      if (!Term()) return false;
    }
    // Lowered on success only: a failed Sum ends the whole read. The outermost Sum counts as 1, so
    // 63 nested brackets are read and the 64th fails.
    --depth_;
    return true;
  }

  bool Term() {
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      return Sum() && At(')');
    }
    // Brackets are not counted, only what stands inside them, so in (#PB_Compiler_FilePath) +
    // "x.pbi" the constant is still the first term.
    const bool first = terms_++ == 0;
    if (c == '"' || (c == '~' && at_ + 1 < text_.size() && text_[at_ + 1] == '"')) {
      const std::size_t open = c == '"' ? at_ : at_ + 1;
      const std::size_t close = syntax::ClosingQuote(text_, open);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = text_.substr(open + 1, close - open - 1);
      if (c == '"') {
        name_.append(inside);
      } else {
        for (std::size_t i = 0; i < inside.size(); ++i) {
          name_.push_back(inside[i] == '\\' && i + 1 < inside.size() ? Unescaped(inside[++i])
                                                                     : inside[i]);
        }
      }
      at_ = close + 1;
      return true;
    }
    // A directory can only begin a name: the result has one flag for it and no place for it after
    // other text.
    if (c != '#' || !first) return false;
    std::size_t end = at_ + 1;
    while (end < text_.size() && syntax::IsWordChar(text_[end])) ++end;
    // The "$" belongs to the constant's name, so #Dir$ is compared as a whole and refused.
    if (end < text_.size() && text_[end] == '$') ++end;
    const std::string_view constant = text_.substr(at_ + 1, end - at_ - 1);
    // Adds no text, only the flag. The other constant also adds the file's name, so with main.pb,
    // #PB_Compiler_File + ".inc" gives main.pb.inc.
    if (EqualsIgnoringAsciiCase(constant, "PB_Compiler_FilePath")) {
      fromHoldingFile_ = true;
    } else if (EqualsIgnoringAsciiCase(constant, "PB_Compiler_File")) {
      fromHoldingFile_ = true;
      name_.append(holdingFileName_);
    } else {
      return false;
    }
    at_ = end;
    return true;
  }

  static constexpr int kMaxDepth = 64;
  std::string_view text_;
  std::string_view holdingFileName_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int terms_ = 0;
  bool fromHoldingFile_ = false;
  std::string name_;
};

}  // namespace

IncludeStatement ReadIncludeStatement(std::string_view code, std::string_view holdingFileName) {
  IncludeStatement statement;
  // Removed first, as the mark is no blank and would hide a keyword on a file's first line.
  if (code.starts_with(kByteOrderMark)) code.remove_prefix(kByteOrderMark.size());
  std::size_t at = 0;
  while (at < code.size() && IsBlank(code[at])) ++at;
  std::size_t end = at;
  while (end < code.size() && syntax::IsWordChar(code[end])) ++end;
  const std::string_view word = code.substr(at, end - at);
  if (EqualsIgnoringAsciiCase(word, "IncludeFile") ||
      EqualsIgnoringAsciiCase(word, "XIncludeFile")) {
    statement.keyword = IncludeStatement::Keyword::kFile;
  } else if (EqualsIgnoringAsciiCase(word, "IncludePath")) {
    statement.keyword = IncludeStatement::Keyword::kPath;
  } else {
    return statement;
  }
  statement.argument = TrimBytes(code.substr(end), " \t");
  // Runs from the keyword to the end of the trimmed argument, whose offset comes from its pointer
  // into code. With two blanks before IncludeFile "a", at is 2 and the argument starts at 14 with
  // size 3, so the length is 14 + 3 - 2 = 15.
  statement.written =
      code.substr(at, statement.argument.empty()
                          ? end - at
                          : static_cast<std::size_t>(statement.argument.data() - code.data()) +
                                statement.argument.size() - at);
  if (statement.argument.empty()) return statement;
  NameExpression expression(statement.argument, holdingFileName);
  // The keyword, argument and written text stay set on failure, so a caller can still report the
  // statement.
  if (!expression.Read(statement)) {
    statement.form = IncludeStatement::Form::kUnknown;
    statement.name.clear();
    statement.fromHoldingFile = false;
  } else if (!statement.name.empty() ||
             (statement.fromHoldingFile && statement.keyword == IncludeStatement::Keyword::kPath)) {
    // An empty file name names nothing; an empty path is the holding
    // file's directory.
    statement.form = IncludeStatement::Form::kNamed;
  }
  return statement;
}

}  // namespace scrivel
